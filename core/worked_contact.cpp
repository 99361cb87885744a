// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worked_contact.h"

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "platform/text/cp850.h"
#include "platform/text/text.h"

namespace qx {
namespace {

// Reduces a contact line, a call sign or a band/mode name to the values the dupe check compares.
// ReadWorkedContact splits the line into columns, makes the call's key through CallKey and looks
// the band/mode up through BandModeIndex; when that column holds no known name, it searches the
// rest of the line. BandAndModeOf goes on from the same index to the band and the Field Day mode.
constexpr std::size_t kModesPerBand = kLogModes.size();

std::string_view Trimmed(std::string_view text) {
    return TrimLeadingSpaces(TrimTrailingSpaces(text));
}

}  // namespace

std::string_view CallKeyInto(std::string& key, std::string_view callSign) {
    key.clear();
    // The cut comes before inner spaces are dropped, so a space inside the call uses up one of the
    // kCallSignCut places. " k1 abc" gives "K1ABC".
    for (char c : TrimLeadingSpaces(callSign).substr(0, kCallSignCut))
        if (c != ' ') key += static_cast<char>(UpperCase850(static_cast<std::uint8_t>(c)));
    // The view points into `key` and holds only until the key is next changed.
    return key;
}

std::string CallKey(std::string_view callSign) {
    std::string key;
    CallKeyInto(key, callSign);
    return key;
}

std::optional<std::uint8_t> BandModeIndex(std::string_view bandModeName) {
    const auto index = FindBandModeIndex(Trimmed(bandModeName));
    if (!index) return std::nullopt;
    return static_cast<std::uint8_t>(*index);
}

std::optional<BandAndMode> BandAndModeOf(std::string_view bandModeName) {
    const auto index = BandModeIndex(bandModeName);
    if (!index) return std::nullopt;
    // This relies on the table listing each band's modes together, in the order of kLogModes. With
    // 4 modes a band, index 6 would be band 1 and kLogModes[2].
    return BandAndMode{static_cast<std::uint8_t>(*index / kModesPerBand),
                       kLogModes[*index % kModesPerBand].fieldDayMode};
}

std::optional<WorkedContact> ReadWorkedContact(std::string_view line) {
    const ContactColumns columns = SplitContactColumns(line);
    WorkedContact worked{CallKey(columns.callSign), std::nullopt, {}, {}};
    if (worked.call.empty()) return std::nullopt;
    worked.bandMode = BandModeIndex(columns.bandMode);
    std::string_view stamp = columns.stamp;
    if (!worked.bandMode) {
        // A stamp of another length: the first band/mode name after the exchange.
        const auto& table = BandModeTable();
        std::size_t first = std::string_view::npos;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::size_t at = line.find(table[i], kStampColumn);
            // A name not found gives npos, which is never below `first`. Of two names found at the
            // same place, the one earlier in the table stays.
            if (at < first) {
                first = at;
                worked.bandMode = static_cast<std::uint8_t>(i);
            }
        }
        // A line that ends before kStampColumn finds no name, so this substr never starts past its
        // end.
        if (worked.bandMode) stamp = line.substr(kStampColumn, first - kStampColumn);
    }
    worked.stamp = std::string(Trimmed(stamp).substr(0, kStampLength));
    worked.exchange = std::string(Trimmed(columns.exchange));
    return worked;
}

}  // namespace qx
