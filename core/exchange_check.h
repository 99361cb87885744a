// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exchange and the call sign read as they are typed, before the contact
// is recorded: whether what is in the box so far can still become a Field
// Day exchange (the transmitter count and class, the ARRL/RAC section of the
// year or DX) or a call sign, and, for a section that cannot be, the
// sections nearest to it. Pure; nothing here blocks a contact.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx::fd {

struct TypedExchange {
    enum class Verdict {
        fine,        // a whole exchange, or nothing typed
        incomplete,  // can still become one: "3", "3A", "3A C"
        badClass,    // no class starts so: "0A", "3G", "CT 3A"
        badSection,  // no section starts so: "3A ONT"
    };
    Verdict verdict = Verdict::fine;
    std::string fieldDayClass;  // as typed, upper case, spaces dropped
    std::string section;        // the same
};

// Letter case and spaces do not count ("3a ct", " 3A  CT ", "3ACT").
TypedExchange ReadTypedExchange(std::string_view typed);

// Up to `most` sections (or DX) nearest to `typed`, upper case: first the
// sections that replaced a retired one it names ("ON" and "ONT" give ONE ONN
// ONS GH), then the nearest by edits (a letter changed, added, dropped or two
// swapped), nearer first; among equals the same letters in another order, then
// the same first letter, then the list's order. Two edits away only when none
// is one edit away, and none farther.
std::vector<std::string_view> NearestSections(std::string_view typed, std::size_t most);

struct TypedCall {
    enum class Verdict {
        fine,          // can be a call sign, or nothing typed
        noDigit,       // a whole call without a digit
        badCharacter,  // a character no call sign has
    };
    Verdict verdict = Verdict::fine;
    char character = 0;  // the first bad character
};

// A call sign holds letters, digits and '/' (W1AW/4, VE3/K1ABC), and a digit;
// `whole` says the operator has left the box, so a missing digit counts.
TypedCall ReadTypedCall(std::string_view typed, bool whole);

}  // namespace qx::fd
