// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worked_contact.h"

#include "core/band_modes.h"
#include "core/contact_line.h"
#include "platform/text/cp850.h"
#include "platform/text/text.h"

namespace qx {
namespace {

constexpr std::size_t kModesPerBand = 4;  // VOICE, CW, SSB, DATA
constexpr std::size_t kStampColumn = kCallSignWidth + kExchangeWidth;
constexpr std::size_t kStampLength = 19;
constexpr std::size_t kBandModeColumn = kStampColumn + kStampLength + 2;

std::string_view Trimmed(std::string_view text) {
    return TrimLeadingSpaces(TrimTrailingSpaces(text));
}

std::string_view Columns(std::string_view line, std::size_t from, std::size_t count) {
    return from < line.size() ? line.substr(from, count) : std::string_view();
}

}  // namespace

std::string CallKey(std::string_view callSign) {
    return UpperCase850(Trimmed(Trimmed(callSign).substr(0, kCallSignCut)));
}

std::optional<std::uint8_t> BandModeIndex(std::string_view bandModeName) {
    const std::string_view name = Trimmed(bandModeName);
    const auto& table = BandModeTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == name) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

std::optional<BandAndMode> BandAndModeOf(std::string_view bandModeName) {
    const auto index = BandModeIndex(bandModeName);
    if (!index) return std::nullopt;
    static constexpr FieldDayMode kModes[kModesPerBand] = {
        FieldDayMode::phone, FieldDayMode::cw, FieldDayMode::phone, FieldDayMode::digital};
    return BandAndMode{static_cast<std::uint8_t>(*index / kModesPerBand),
                       kModes[*index % kModesPerBand]};
}

std::optional<WorkedContact> ReadWorkedContact(std::string_view line) {
    WorkedContact worked{CallKey(Columns(line, 0, kCallSignWidth)), std::nullopt, {}};
    if (worked.call.empty()) return std::nullopt;
    worked.bandMode = BandModeIndex(Columns(line, kBandModeColumn, kBandModeWidth));
    std::size_t stampEnd = kStampColumn + kStampLength;
    if (!worked.bandMode) {
        // A stamp of another length: the first band/mode name after the exchange.
        const auto& table = BandModeTable();
        std::size_t first = std::string_view::npos;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::size_t at = line.find(table[i], kStampColumn);
            if (at < first) {
                first = at;
                worked.bandMode = static_cast<std::uint8_t>(i);
            }
        }
        if (worked.bandMode) stampEnd = first;
    }
    worked.stamp = std::string(
        Trimmed(Columns(line, kStampColumn, std::min(stampEnd, line.size()) - kStampColumn))
            .substr(0, kStampLength));
    return worked;
}

}  // namespace qx
