// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/key_decoder.h"

#include <algorithm>
#include <cstdint>

#include "platform/forms/key_table.h"
#include "platform/text/cp850.h"

namespace qx {

namespace {

constexpr char kEsc = 0x1b;
// A sequence longer than this is garbage; dropping it keeps the held bytes bounded.
constexpr std::size_t kMaxSequence = 64;

// One decoding step: how many bytes it used and the event they gave, if any.
// Using no bytes means the bytes end inside a sequence: wait for more.
struct Step {
    std::size_t used = 0;
    std::optional<Event> event{};
    // An overlong sequence was dropped before its end: the rest of it is to go.
    std::optional<SequenceKind> cutOff{};
};

Step Need() { return {}; }
Step Drop(std::size_t used) { return {used, std::nullopt}; }
Step Give(std::size_t used, Event event) { return {used, event}; }

std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

Step DecodeAt(std::string_view s, bool final);

Step DecodeUtf8(std::string_view s, bool final) {
    const std::uint8_t lead = Byte(s[0]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return Give(1, Event::Of(Key::Refused));
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return final ? Give(i, Event::Of(Key::Refused)) : Need();
        const std::uint8_t b = Byte(s[i]);
        // A byte that cannot continue the character starts the next one.
        if ((b & 0xC0) != 0x80) return Give(i, Event::Of(Key::Refused));
        codePoint = codePoint << 6 | (b & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate)
        return Give(length, Event::Of(Key::Refused));
    const int byte = UnicodeToCp850(codePoint);
    if (byte < 0x20) return Give(length, Event::Of(Key::Refused));
    return Give(length, Event::Char(static_cast<std::uint8_t>(byte)));
}

struct Params {
    int first = 0;
    int modifier = 1;  // xterm's 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8)
};

Params ReadParams(std::string_view text) {
    Params out;
    int index = 0;
    int value = 0;
    const auto store = [&] {
        if (index == 0) out.first = value;
        if (index == 1 && value > 0) out.modifier = value;
    };
    for (char c : text) {
        if (c == ';') {
            store();
            ++index, value = 0;
        } else if (IsDigit(c)) {
            value = std::min(value * 10 + (c - '0'), 9999);
        }
    }
    store();
    return out;
}

bool AltModifier(int modifier) { return modifier > 1 && ((modifier - 1) & (2 | 8)) != 0; }

// Mouse button codes carry Shift, Meta and Ctrl in bits 2-4; the left button
// pressed is 0 with nothing else (no release, motion or wheel bits).
bool IsLeftPress(int button) { return (button & ~0x1C) == 0; }

Event KeyEvent(Key key, bool alt) {
    return IsFunctionKey(key) ? Event::Function(key, alt) : Event::Of(key);
}

// The function keys by the sequences of the key table.
std::optional<Key> FunctionByLetter(std::uint8_t final) {
    for (const FunctionKey& f : kFunctionKeys)
        if (f.letter != 0 && Byte(f.letter) == final) return f.key;
    return std::nullopt;
}
std::optional<Key> FunctionByNumber(int number) {
    for (const FunctionKey& f : kFunctionKeys)
        if (f.number == number) return f.key;
    return std::nullopt;
}
std::optional<Key> FunctionOfConsole(std::uint8_t final) {
    for (const FunctionKey& f : kFunctionKeys)
        if (f.console != 0 && Byte(f.console) == final) return f.key;
    return std::nullopt;
}

std::optional<Key> LetterKey(std::uint8_t final) {
    switch (final) {
        case 'A': return Key::Up;
        case 'B': return Key::Down;
        case 'C': return Key::Right;
        case 'D': return Key::Left;
        case 'H': return Key::Home;
        case 'F': return Key::End;
        default: return FunctionByLetter(final);
    }
}

// ESC [ n ~ and rxvt's ESC [ n $ (Shift), ^ (Ctrl), @ (Ctrl+Shift).
std::optional<Key> NumberKey(int number) {
    switch (number) {
        case 1:
        case 7: return Key::Home;
        case 2: return Key::Insert;
        case 3: return Key::Delete;
        case 4:
        case 8: return Key::End;
        case 5: return Key::PageUp;
        case 6: return Key::PageDown;
        default: return FunctionByNumber(number);
    }
}

// Where a sequence's parameters (from p) end: the index of the byte after
// them, or s.size() when the bytes run out first.
std::size_t ScanToFinal(std::string_view s, std::size_t p, SequenceKind kind) {
    std::size_t i = p;
    while (i < s.size() && ClassifySequenceByte(Byte(s[i]), kind) == SequenceByte::kParameter) ++i;
    return i;
}

// The bytes ran out inside a sequence.
Step Unfinished(std::string_view s, std::size_t p, bool final, SequenceKind kind) {
    if (final) return Drop(s.size());
    if (s.size() - p <= kMaxSequence) return Need();
    Step cut = Drop(s.size());
    cut.cutOff = kind;
    return cut;
}

Step DecodeMouse(std::string_view params, std::uint8_t final, std::size_t used) {
    int numbers[3] = {-1, 0, 0};
    int index = 0;
    for (char c : params) {
        if (c == ';') {
            if (++index > 2) return Drop(used);
        } else if (IsDigit(c)) {
            numbers[index] = std::min(std::max(numbers[index], 0) * 10 + (c - '0'), 9999);
        }
    }
    const int button = numbers[0], col = numbers[1], row = numbers[2];
    if (final != 'M' || index != 2 || !IsLeftPress(button) || col < 1 || row < 1) return Drop(used);
    return Give(used, Event::ClickAt(row - 1, col - 1));
}

// s starts with ESC (or ESC ESC); p is just after the '['.
Step DecodeCsi(std::string_view s, std::size_t p, bool alt, bool final) {
    constexpr SequenceKind kCsi = SequenceKind::kCsi;
    if (p >= s.size()) return Unfinished(s, p, final, kCsi);
    if (s[p] == '[') {  // the Linux console's F1-F5: ESC [ [ A-E
        if (p + 1 >= s.size()) return Unfinished(s, p, final, kCsi);
        const auto key = FunctionOfConsole(Byte(s[p + 1]));
        return key ? Give(p + 2, KeyEvent(*key, alt)) : Drop(p + 2);
    }
    if (s[p] == 'M') {  // X10 mouse report: three bytes of button, column, row, each plus 32
        if (p + 3 >= s.size()) return Unfinished(s, p, final, kCsi);
        const int button = Byte(s[p + 1]) - 32, col = Byte(s[p + 2]) - 32,
                  row = Byte(s[p + 3]) - 32;
        if (!IsLeftPress(button) || col < 1 || row < 1) return Drop(p + 4);
        return Give(p + 4, Event::ClickAt(row - 1, col - 1));
    }
    const std::size_t end = ScanToFinal(s, p, kCsi);
    if (end >= s.size()) return Unfinished(s, p, final, kCsi);
    const std::uint8_t last = Byte(s[end]);
    // A control or 8-bit byte breaks the sequence off; it is decoded afresh.
    if (ClassifySequenceByte(last, kCsi) == SequenceByte::kBreak) return Drop(end);
    // Too long to be a key, as when its bytes come in several reads.
    if (end - p > kMaxSequence) return Drop(end + 1);
    const std::size_t used = end + 1;
    const std::string_view params = s.substr(p, end - p);
    if (!params.empty() && params[0] == '<') return DecodeMouse(params.substr(1), last, used);
    // Private parameters (?, >, =) mark the terminal's replies, never keys.
    if (!params.empty() && !IsDigit(params[0]) && params[0] != ';') return Drop(used);

    const Params values = ReadParams(params);
    alt = alt || AltModifier(values.modifier);
    if (last == 'Z') return Give(used, Event::Of(Key::BackTab));
    std::optional<Key> key;
    if (last == '~' || last == '$' || last == '^' || last == '@') {
        key = NumberKey(values.first);
    } else {
        key = LetterKey(last);
    }
    return key ? Give(used, KeyEvent(*key, alt)) : Drop(used);
}

// s starts with ESC O (or ESC ESC O); p is just after the 'O'.
Step DecodeSs3(std::string_view s, std::size_t p, bool alt, bool final) {
    constexpr SequenceKind kSs3 = SequenceKind::kSs3;
    const std::size_t end = ScanToFinal(s, p, kSs3);
    if (end >= s.size()) return Unfinished(s, p, final, kSs3);
    const std::uint8_t last = Byte(s[end]);
    if (ClassifySequenceByte(last, kSs3) == SequenceByte::kBreak) return Drop(end);
    if (end - p > kMaxSequence) return Drop(end + 1);
    const std::size_t used = end + 1;
    alt = alt || AltModifier(ReadParams(s.substr(p, end - p)).modifier);
    if (const auto key = LetterKey(last)) return Give(used, KeyEvent(*key, alt));
    if (last == 'M') return Give(used, Event::Of(Key::Enter));
    // The application keypad: ESC O j to ESC O y are * + , - . / 0-9.
    if (last >= 'j' && last <= 'y')
        return Give(used, Event::Char(static_cast<std::uint8_t>(last - 0x40)));
    return Drop(used);
}

Step DecodeEscape(std::string_view s, bool final) {
    if (s.size() < 2) return final ? Give(1, Event::Of(Key::Escape)) : Need();
    const char next = s[1];
    if (next == '[') return DecodeCsi(s, 2, false, final);
    if (next == 'O') {
        if (s.size() == 2 && final) return Give(2, Event::AltKey('o'));
        return DecodeSs3(s, 2, false, final);
    }
    if (next == kEsc) {  // Alt with a key that sends a sequence, or Escape pressed twice
        if (s.size() < 3) return final ? Give(1, Event::Of(Key::Escape)) : Need();
        if (s[2] == '[') return DecodeCsi(s, 3, true, final);
        if (s[2] == 'O') return DecodeSs3(s, 3, true, final);
        return Give(1, Event::Of(Key::Escape));
    }
    if (IsLetter(next)) return Give(2, Event::AltKey(next));
    // Alt with any other key: the key is used up and gives nothing.
    const Step key = DecodeAt(s.substr(1), final);
    return key.used == 0 ? Need() : Drop(1 + key.used);
}

Step DecodeAt(std::string_view s, bool final) {
    const std::uint8_t b = Byte(s[0]);
    if (b == Byte(kEsc)) return DecodeEscape(s, final);
    if (b >= 0x80) return DecodeUtf8(s, final);
    if (b >= 0x20 && b < 0x7F) return Give(1, Event::Char(b));
    switch (b) {
        case '\r':
        case '\n': return Give(1, Event::Of(Key::Enter));
        case 0x7F:
        case '\b': return Give(1, Event::Of(Key::Backspace));
        case '\t': return Give(1, Event::Of(Key::Tab));
        case 0x03: return Give(1, Event::Of(Key::Quit));  // Ctrl-C, as the raw terminal sends it
        default: return Drop(1);
    }
}

}  // namespace

SequenceByte ClassifySequenceByte(std::uint8_t b, SequenceKind kind) {
    // rxvt ends its shifted keys with '$' (ESC [ 2 $); SS3 keys have no such form.
    if (b == '$') return kind == SequenceKind::kCsi ? SequenceByte::kFinal : SequenceByte::kBreak;
    if (b >= 0x20 && b <= 0x3F) return SequenceByte::kParameter;
    if (b >= 0x40 && b <= 0x7E) return SequenceByte::kFinal;
    return SequenceByte::kBreak;
}

void KeyDecoder::Feed(std::string_view bytes) {
    held_.append(bytes);
    Decode(false);
}

void KeyDecoder::Timeout() { Decode(true); }

bool KeyDecoder::Queued(Key key) const {
    return std::any_of(events_.begin(), events_.end(),
                       [key](const Event& e) { return e.key == key; });
}

std::optional<Event> KeyDecoder::Next() {
    if (events_.empty()) return std::nullopt;
    Event e = events_.front();
    events_.pop_front();
    return e;
}

void KeyDecoder::Decode(bool final) {
    std::string_view rest = held_;
    while (!rest.empty()) {
        if (discarding_) {
            // The cut-off sequence ends where a whole one would: its final
            // byte goes with it, a byte that breaks it is decoded afresh.
            const SequenceByte kind = ClassifySequenceByte(Byte(rest[0]), *discarding_);
            if (kind != SequenceByte::kBreak) rest.remove_prefix(1);
            if (kind != SequenceByte::kParameter) discarding_.reset();
            continue;
        }
        const Step step = DecodeAt(rest, final);
        if (step.used == 0) break;
        if (step.event) events_.push_back(*step.event);
        if (step.cutOff) discarding_ = step.cutOff;
        rest.remove_prefix(step.used);
    }
    held_.erase(0, held_.size() - rest.size());
}

}  // namespace qx
