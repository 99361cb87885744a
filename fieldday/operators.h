// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who made each contact: the operator signed on at the contact's time in the
// operators' file beside its log. Both files are stamped by the one laptop
// clock, so the join is made on that clock: the zone and clock offset of the
// log's [stations.NAME] move a contact and the sign-ons around it alike. A
// contact at the very second of a change is the new operator's; one before
// the first sign-on, or after a sign-off, has none. Pure.
#include <string>
#include <vector>

#include "core/station.h"
#include "fieldday/entry.h"
#include "fieldday/score.h"

namespace qx::fd {

// The sign-on in force at `contact`, or nullptr.
const SignOn* OperatorOf(const FieldDayEntry& entry, const Contact& contact);

OperatorsScore TallyOperators(const FieldDayEntry& entry);

// For check: each bad line of an operators' file by its number, a file not
// read, for each log the UTC hours with contacts that count and nobody
// signed on, and a ledger's youth count the files do not bear out. Nothing
// when no log has an operators' file.
std::vector<std::string> OperatorWarnings(const FieldDayEntry& entry, const Station* station,
                                          const OperatorsScore& operators);

// "K1ABC W1XYZ": the operators of the contacts sent with `call`, the way
// Cabrillo's OPERATORS lists them; empty when no operator is known.
std::vector<std::string> OperatorsOfCall(const FieldDayEntry& entry, const Station& station,
                                         std::string_view call);

}  // namespace qx::fd
