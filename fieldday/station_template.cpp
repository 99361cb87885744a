// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/station.h"

namespace qx::fd {

// Every value is an example, commented out: a file left as init wrote it is
// refused for its missing keys, and one whose examples were uncommented but
// not changed gets a warning from check and score.
std::string StationTemplate() {
    return R"(# station.toml: what quorvex-fd needs beyond the logs. Every line below is an
# example, commented out: remove the "# " in front of a key and put in your own value.
# Required: call, class, section, power_watts, power_source.

# call = "W1AW"                   # the Field Day station's call sign
# class = "3A"                    # transmitters (1 and up) + category letter A-F
# section = "CT"                  # ARRL/RAC section
# operators = ["W1AW", "K1ABC"]   # every operator's call sign
# participants = 12               # everyone who took part, for the entry form
# club = "Example Radio Club"
# name = "A. Operator"            # who sends the entry
# address = ["1 Main St", "Newington, CT 06111"]
# email = "w1aw@example.org"
# power_watts = 100               # the highest output power of any transmitter, in watts PEP
# power_source = ["generator", "solar"]   # commercial | generator | battery | solar | other,
                                  # one, or a list of every source used
# time_zone = "America/New_York"  # the logging laptops' clocks: "UTC" or an IANA zone name;
                                  # without this key: this machine's zone
# phone_mode = "SSB"              # the ADIF mode written for VOICE and SSB contacts: SSB AM FM DIGITALVOICE
# data_mode = "FT8"               # the ADIF mode written for DATA contacts: FT8 MFSK RTTY PSK ...
# soapbox = ["Our first Field Day on solar power."]   # SOAPBOX lines of the Cabrillo log

# The Field Day period in UTC, both given or neither. Without them: 18:00 UTC on the
# Saturday of the fourth full weekend of June of the log's year to 20:59 UTC on the Sunday.
# period_start = "2026-06-27T18:00:00Z"
# period_end = "2026-06-28T20:59:00Z"
# setup_before_start = true       # setting up began before 18:00 UTC Saturday: 24 hours
                                  # from the first contact count (rule 3.2)

# One table for each station (laptop) whose log needs its own setting, named as the
# station's folder (or the log's file name without .log).
# [stations.c]
# time_zone = "UTC"               # this laptop's clock ran on UTC
# clock_offset = "-1h02m"         # its clock was 1 h 2 min behind ("+176d" for a lost date)
# [stations.gota]
# gota = true                     # the GOTA station: its contacts score the GOTA bonus
# call = "W1AW/GOTA"              # the GOTA station's own call sign

# The bonuses of the rules: true, or a count where the rules count.
# [bonuses]
# emergency_power = 3             # transmitters on emergency power (true: the class's)
# media_publicity = true
# public_location = true
# information_table = true
# section_manager_message = true
# messages = 4                    # formal messages handled
# satellite = true
# alternate_power = true          # needs a source neither the mains nor a generator
# w1aw_bulletin = true
# educational = true
# elected_official = true
# agency = true
# gota_coach = true
# web_submission = true
# youth = 2                       # participants 18 or younger who made a contact
# social_media = true
# safety_officer = true
# site_responsibilities = true    # from 2025, classes B-F; each bonus says in the manual which classes may claim it

# A bonus the ledger lacks; its points are not checked.
# [[bonus]]
# name = "Something the rules added"
# points = 100
)";
}

}  // namespace qx::fd
