// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The station file (station.toml): what the log does not hold. Every key is
// checked; an unknown key, a value of the wrong kind or out of range, or a
// missing required key is a `StationError` naming the file, the line and what
// is allowed. The file is UTF-8; its texts are held in code page 850 like the
// log's, and a text with a character the code page has no byte for is a
// `StationError` too.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fieldday/period.h"

namespace qx::fd {

inline constexpr std::string_view kStationFileName = "station.toml";

class StationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PowerSource { commercial, generator, battery, solar, other };

struct Bonus {
    std::string name;
    int points = 0;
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
    PowerSource powerSource = PowerSource::other;
    std::optional<std::string> timeZone;  // none: this machine's zone
    std::string phoneMode = "SSB";
    std::string dataMode = "FT8";
    std::optional<Period> period;
    std::vector<Bonus> bonuses;
    std::vector<std::string> soapbox;
};

// The ADIF modes a station file may name for phone and for data contacts.
const std::vector<std::string_view>& AdifPhoneModes();
const std::vector<std::string_view>& AdifDataModes();

// Parses the text of a station file; `file` names it in messages.
Station ParseStation(std::string_view text, const std::string& file);

// The commented station file `quorvex-fd init` writes.
std::string StationTemplate();

int PowerMultiplier(const FieldDayRules& rules, const Station& station);
std::string_view PowerSourceName(PowerSource source);

}  // namespace qx::fd
