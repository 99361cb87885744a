// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The station file (station.toml): what the log does not hold. Every key is
// checked; an unknown key, a value of the wrong kind or out of range, or a
// missing required key is a `StationError` naming the file, the line and what
// is allowed. The file is UTF-8; its texts are held in code page 850 like the
// log's, and a text with a character the code page has no byte for is a
// `StationError` too. A file larger than `kMaxStationFileBytes`, or nested
// deeper than a station file ever is, is refused before it is parsed.
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/period.h"

namespace qx::fd {

inline constexpr std::string_view kStationFileName = "station.toml";
inline constexpr std::size_t kMaxStationFileBytes = 1 << 20;

class StationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PowerSource { commercial, generator, battery, solar, other };

// A bonus of [[bonus]]: any name, any points up to the rules' largest bonus;
// the points are not checked.
struct Bonus {
    std::string name;
    int points = 0;
};

// A bonus of the [bonuses] ledger as claimed: its key and how many (1 for a
// flag).
struct LedgerClaim {
    std::string key;
    int count = 0;
    int line = 0;  // where the station file claims it
};

// What [stations.NAME] says of one station (a laptop, or the GOTA station).
struct StationSettings {
    std::optional<std::string> timeZone;  // none: the entry's time_zone
    std::chrono::seconds clockOffset{0};  // the laptop clock's error: clock - true time
    bool gota = false;
    std::string call;  // the GOTA station's own call sign
};

struct Station {
    std::string file;  // the name messages use
    std::string call;
    std::string fieldDayClass;  // "3A"
    std::string section;
    std::vector<std::string> operators;
    std::string club;
    std::string name;
    std::vector<std::string> address;
    std::string email;
    double powerWatts = 0;
    // Every power source used (power_source is a text or a list), and the
    // one that sets the multiplier: mains or a generator when one is used.
    std::vector<PowerSource> powerSources;
    PowerSource powerSource = PowerSource::other;
    std::optional<std::string> timeZone;  // none: this machine's zone
    std::string phoneMode = "SSB";
    std::string dataMode = "FT8";
    std::optional<Period> period;
    // The group began setting up before the period: it works only the rules'
    // consecutive hours from its first contact.
    bool setupBeforeStart = false;
    int participants = 0;  // 0: not given
    std::vector<Bonus> bonuses;
    std::vector<LedgerClaim> ledger;
    std::map<std::string, StationSettings> stations;
    std::vector<std::string> soapbox;
    // "station.toml:1: warning: ..." for what is accepted but likely a mistake.
    std::vector<std::string> warnings;
};

// A call sign as the station file may give it: letters, digits and "/"
// between them, with at least one letter and one digit.
bool IsCallSign(std::string_view text);

// "-1h02m", "+3h", "176d", "-45s": a sign, then days, hours, minutes and
// seconds in that order, each at most once; nothing when the text is not that.
std::optional<std::chrono::seconds> ParseClockOffset(std::string_view text);
std::string ClockOffsetText(std::chrono::seconds offset);

// The ADIF modes a station file may name for phone and for data contacts.
const std::vector<std::string_view>& AdifPhoneModes();
const std::vector<std::string_view>& AdifDataModes();

// Parses the text of a station file; `file` names it in messages.
Station ParseStation(std::string_view text, const std::string& file);

// The commented station file `quorvex-fd init` writes.
std::string StationTemplate();

int PowerMultiplier(const FieldDayRules& rules, const Station& station);
// The category letter of the station's class: 'A' of "3A".
char CategoryOf(const Station& station);
// The transmitters of the station's class: 3 of "3A".
int TransmittersOf(const Station& station);
// Throws `StationError` when the station breaks `rules`: power above its
// class's limit, a power source its class excludes, a bonus of the ledger
// its class may not claim, that the rules of the year do not have, or that
// its power sources rule out, GOTA for a class without it.
void CheckStationAgainstRules(const Station& station, const FieldDayRules& rules);
std::string_view PowerSourceName(PowerSource source);

}  // namespace qx::fd
