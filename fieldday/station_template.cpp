// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/station.h"

namespace qx::fd {

std::string StationTemplate() {
    return R"(# station.toml: what quorvex-fd needs beyond the log. Edit the values, keep the keys.
# Required: call, class, section, power_watts, power_source.

call = "W1AW"                   # the Field Day station's call sign
class = "3A"                    # transmitters (1 and up) + category letter A-F
section = "CT"                  # ARRL/RAC section
operators = ["W1AW", "K1ABC"]   # every operator's call sign
club = "Example Radio Club"
name = "A. Operator"            # who sends the entry
address = ["1 Main St", "Newington, CT 06111"]
email = "w1aw@example.org"
power_watts = 100               # the highest output power of any transmitter, in watts
power_source = "generator"      # commercial | generator | battery | solar | other
time_zone = "America/New_York"  # the logging laptops' clocks: "UTC" or an IANA zone name;
                                # without this key: this machine's zone
phone_mode = "SSB"              # the ADIF mode written for VOICE and SSB contacts: SSB AM FM DIGITALVOICE
data_mode = "FT8"               # the ADIF mode written for DATA contacts: FT8 MFSK RTTY PSK ...
# soapbox = ["Our first Field Day on solar power."]   # SOAPBOX lines of the Cabrillo log

# The Field Day period in UTC, both given or neither. Without them: 18:00 UTC on the
# Saturday of the fourth full weekend of June of the log's year to 20:59 UTC on the Sunday.
# period_start = "2026-06-27T18:00:00Z"
# period_end = "2026-06-28T20:59:00Z"

# One [[bonus]] table for each bonus claimed.
[[bonus]]
name = "100% emergency power"
points = 300
)";
}

}  // namespace qx::fd
