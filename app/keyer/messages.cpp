// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyer/messages.h"

#include <cstdio>

#include "app/keyer/morse.h"
#include "platform/text/text.h"

namespace qx {
namespace {

// Checks message texts as they are written and turns them into what goes on the air. MessageFault
// and FilledMessage walk a text the same way and look up what stands in braces through this one
// table, so a field the check accepts is one the filling knows. Names match exactly, in capitals.
// Null means an unknown name, while a known field without a value gives a pointer to an empty
// string that lives as long as the caller's fields.
const std::string* FieldValue(std::string_view name, const MessageFields& fields) {
    if (name == "MYCALL") return &fields.myCall;
    if (name == "CALL") return &fields.call;
    if (name == "CLASS") return &fields.stationClass;
    if (name == "SECTION") return &fields.section;
    if (name == "OPERATOR") return &fields.operatorCall;
    return nullptr;
}

char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The byte goes through unsigned char so that one above 0x7F is not sign-extended and fits two
// digits: Escape shows as 0x1B.
std::string Shown(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", byte);
    return code;
}

// A field's name as the refusal shows it: what is not printable ASCII as
// \xNN, so that nothing the settings file holds reaches the terminal raw.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            shown += code;
        }
    }
    return shown;
}

}  // namespace

std::optional<std::string> MessageFault(std::string_view text) {
    // Only whether a name is known counts here, so empty fields will do.
    const MessageFields none;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '{') {
            const std::size_t close = text.find('}', at);
            if (close == std::string_view::npos)
                return "a field's { is not closed; the fields are " + std::string(kFieldWords);
            const std::string_view name = text.substr(at + 1, close - at - 1);
            if (!FieldValue(name, none))
                return "unknown field {" + Printable(name) + "}; the fields are " +
                       std::string(kFieldWords);
            // Goes on behind the field: in "{CALL} TU" the close is at 5 and the space at 6 comes
            // next. A } without its { has no Morse sign and is refused below.
            at = close;
        } else if (!HasMorseSign(c)) {
            return "Morse has no sign for " + Shown(c) + " (character " + std::to_string(at + 1) +
                   "); a message holds " + std::string(kMorseWords) + " and the fields " +
                   std::string(kFieldWords);
        }
    }
    return std::nullopt;
}

std::string FilledMessage(std::string_view text, const MessageFields& fields) {
    std::string sent;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t close = text[at] == '{' ? text.find('}', at) : std::string_view::npos;
        const std::string* value = close == std::string_view::npos
                                       ? nullptr
                                       : FieldValue(text.substr(at + 1, close - at - 1), fields);
        // Without a known field the { itself drops out, having no sign, and what follows is taken
        // as plain text.
        if (!value) {
            if (HasMorseSign(text[at])) sent += Capital(text[at]);
            continue;
        }
        // Spaces inside a value are dropped, those of the text stay: "k1abc " in "{CALL} 3A" gives
        // "K1ABC 3A".
        for (const char c : *value)
            if (c != ' ' && HasMorseSign(c)) sent += Capital(c);
        at = close;
    }
    return sent;
}

std::optional<std::string> VoiceFileFault(std::string_view name) {
    const std::string allowed =
        "; a voice message is a WAV file's name below the station folder (\"cq.wav\", "
        "\"voice/cq.wav\")";
    if (name.empty()) return "an empty name" + allowed;
    // front() needs at least one character, so the empty name is refused first.
    if (name.front() == '/') return "an absolute path" + allowed;
    if (HasControlCharacter(name)) return "a control character" + allowed;
    // Only a whole path part of two dots is refused: "a..b" passes, "a/../b" does not. The step of
    // two misses none, as the slash before such a part ends an earlier run of dots.
    for (std::size_t at = 0; (at = name.find("..", at)) != std::string_view::npos; at += 2)
        if ((at == 0 || name[at - 1] == '/') && (at + 2 == name.size() || name[at + 2] == '/'))
            return "a \"..\" that leaves the folder" + allowed;
    return std::nullopt;
}

}  // namespace qx
