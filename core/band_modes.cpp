// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/band_modes.h"

namespace qx {

const std::vector<std::string>& BandModeTable() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> t;
        for (const char* band :
             {"160m", "80m", "40m", "30m", "20m", "15m", "10m", "6m", "2m", "1.25m", "70cm"})
            for (const char* mode : {"VOICE", "CW", "SSB", "DATA"})
                t.push_back(std::string(band) + " " + mode);
        return t;
    }();
    return table;
}

}  // namespace qx
