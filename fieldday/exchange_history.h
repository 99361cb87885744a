// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exchanges each call sent: a call that sent another exchange than at its
// first contact in the club's logs (in time order) is a warning, at the later
// contact, naming the first. The operator may have heard one of them wrong.
#include <vector>

#include "fieldday/entry.h"

namespace qx::fd {

std::vector<Problem> TwoExchangeWarnings(const FieldDayEntry& entry);

}  // namespace qx::fd
