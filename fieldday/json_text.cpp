// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/json_text.h"

#include <cstdio>

#include "platform/text/cp850.h"

namespace qx::fd {

std::string JsonString(std::string_view cp850) {
    std::string json = "\"";
    for (char c : Cp850ToUtf8(cp850)) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

}  // namespace qx::fd
