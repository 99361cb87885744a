// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/log_procedures.h"

#include <string>

#include "core/contact_line.h"
#include "platform/text/text.h"

namespace qx {

std::string ComposeContactLine(const EntryBoxes& b) {
    b.Text1.SetText(std::string(CutCallSign(b.Text1.Text())));
    b.Text4.SetText(std::string(CutBandMode(b.Text4.Text())));
    b.Text2.SetText(std::string(CutExchange(b.Text2.Text())));
    return ContactLine(b.Text1.Text(), b.Text2.Text(), b.Text3.Text(), b.Text4.Text(),
                       b.Text5.Text());
}

std::optional<EntryTexts> SplitContactLine(std::string_view line) {
    const std::size_t gapEnd = kBandModeColumn;
    if (line.size() < gapEnd || line.substr(kStampColumn + kStampLength, kStampGap) != "  ")
        return std::nullopt;
    const auto trimmed = [&](std::size_t at, std::size_t width) {
        return std::string(TrimTrailingSpaces(line.substr(at, width)));
    };
    EntryTexts texts;
    texts.callSign = trimmed(0, kCallSignWidth);
    texts.exchange = trimmed(kExchangeColumn, kExchangeWidth);
    texts.stamp = std::string(line.substr(kStampColumn, kStampLength));
    texts.bandMode = trimmed(kBandModeColumn, kBandModeWidth);
    if (line.size() > kQslColumn) texts.qsl = std::string(line.substr(kQslColumn));
    return texts;
}

}  // namespace qx
