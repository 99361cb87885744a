// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/log_procedures.h"

#include <string>

#include "core/contact_line.h"

namespace qx {

std::string ComposeContactLine(const EntryBoxes& b) {
    b.Text1.SetText(std::string(CutCallSign(b.Text1.Text())));
    b.Text4.SetText(std::string(CutBandMode(b.Text4.Text())));
    b.Text2.SetText(std::string(CutExchange(b.Text2.Text())));
    return ContactLine(b.Text1.Text(), b.Text2.Text(), b.Text3.Text(), b.Text4.Text(),
                       b.Text5.Text());
}

}  // namespace qx
