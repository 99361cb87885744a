// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qx {
namespace {

// The bytes arrive in the reads given; `timeout` says whether the escape
// delay then passes with nothing more.
struct Case {
    std::vector<std::string> reads;
    bool timeout;
    std::vector<Event> expected;
};

Event K(Key key) { return Event::Of(key); }
Event C(int byte) { return Event::Char(static_cast<std::uint8_t>(byte)); }

std::string Show(const std::vector<std::string>& reads) {
    std::string out;
    for (const auto& read : reads) {
        out += out.empty() ? "\"" : " | \"";
        for (unsigned char c : read) {
            if (c >= 0x20 && c < 0x7F && c != '\\') {
                out += static_cast<char>(c);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            }
        }
        out += '"';
    }
    return out;
}

std::string Show(const std::vector<Event>& events) {
    std::string out;
    for (const auto& e : events) {
        if (!out.empty()) out += ", ";
        out += Describe(e);
        if (e.key == Key::Char) out += " (" + std::to_string(e.ch) + ")";
    }
    return "[" + out + "]";
}

std::vector<Event> Run(KeyDecoder& decoder, const Case& c) {
    std::vector<Event> got;
    for (const auto& read : c.reads) {
        decoder.Feed(read);
        while (auto e = decoder.Next()) got.push_back(*e);
    }
    if (c.timeout) decoder.Timeout();
    while (auto e = decoder.Next()) got.push_back(*e);
    return got;
}

void Check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        KeyDecoder decoder;
        const auto got = Run(decoder, c);
        EXPECT_EQ(Show(got), Show(c.expected))
            << "input " << Show(c.reads) << (c.timeout ? " then time-out" : "");
        if (c.timeout) {
            EXPECT_FALSE(decoder.Holding()) << "input " << Show(c.reads);
        }
    }
}

TEST(KeyDecoder, PlainBytesAndUtf8BecomeCodePageCharacters) {
    Check({
        {{"aZ ~"}, false, {C('a'), C('Z'), C(' '), C('~')}},
        {{"\r\n"}, false, {K(Key::Enter), K(Key::Enter)}},
        {{"\x7f\b\t"}, false, {K(Key::Backspace), K(Key::Backspace), K(Key::Tab)}},
        {{"\x03"}, false, {K(Key::Quit)}},
        {{std::string("\x01\x1a\x00", 3) + "x"}, false, {C('x')}},
        {{"\xc3\xa9\xc3\xbc\xc3\x91"}, false, {C(0x82), C(0x81), C(0xA5)}},              // é ü Ñ
        {{"\xe2\x94\x80\xe2\x94\x82\xe2\x94\x8c"}, false, {C(0xC4), C(0xB3), C(0xDA)}},  // ─ │ ┌
        {{"\xc2\xa3"}, false, {C(0x9C)}},                                                // £
        {{"\xe2\x82\xac"}, false, {K(Key::Refused)}},               // € is not in the code page
        {{"\xf0\x9f\x98\x80x"}, false, {K(Key::Refused), C('x')}},  // an emoji
        {{"\xc3", "\xa9"}, false, {C(0x82)}},                       // split across reads
        {{"\xe2\x94"}, true, {K(Key::Refused)}},                    // cut short
        {{"\xc3"
          "a"},
         false,
         {K(Key::Refused), C('a')}},  // lead without continuation
        {{"\xff\x80"}, false, {K(Key::Refused), K(Key::Refused)}},
        {{"\xc0\xaf"}, false, {K(Key::Refused), K(Key::Refused)}},  // overlong '/'
        {{"\xed\xa0\x80"}, false, {K(Key::Refused)}},               // a surrogate
    });
}

TEST(KeyDecoder, CursorAndFunctionKeysInTheirTerminalForms) {
    Check({
        {{"\x1b[A\x1b[B\x1b[C\x1b[D"},
         false,
         {K(Key::Up), K(Key::Down), K(Key::Right), K(Key::Left)}},
        {{"\x1bOA\x1bOB\x1bOC\x1bOD"},
         false,
         {K(Key::Up), K(Key::Down), K(Key::Right), K(Key::Left)}},
        {{"\x1b[H\x1bOH\x1b[1~\x1b[7~"},
         false,
         {K(Key::Home), K(Key::Home), K(Key::Home), K(Key::Home)}},
        {{"\x1b[F\x1bOF\x1b[4~\x1b[8~"},
         false,
         {K(Key::End), K(Key::End), K(Key::End), K(Key::End)}},
        {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
         false,
         {K(Key::Insert), K(Key::Delete), K(Key::PageUp), K(Key::PageDown)}},
        {{"\x1bOS\x1b[14~\x1b[[D\x1b[21~"},
         false,
         {K(Key::F4), K(Key::F4), K(Key::F4), K(Key::F10)}},
        {{"\x1b[Z\x1b[1;2Z"}, false, {K(Key::BackTab), K(Key::BackTab)}},
        {{"\x1bOM"}, false, {K(Key::Enter)}},
        {{"\x1bOp\x1bOy\x1bOk"}, false, {C('0'), C('9'), C('+')}},
        // Modifiers other than Alt are ignored.
        {{"\x1b[1;5A\x1b[3;2~\x1b[21;2~\x1b[1;2S"},
         false,
         {K(Key::Up), K(Key::Delete), K(Key::F10), K(Key::F4)}},
        {{"\x1b[3$\x1b[5^\x1b[6@"},
         false,
         {K(Key::Delete), K(Key::PageUp), K(Key::PageDown)}},  // rxvt
        {{"\x1b[", "1;", "5A"}, false, {K(Key::Up)}},
        // Keys and replies the toolkit has no use for.
        {{"\x1b[25~\x1b[[F\x1b[E\x1bOE"}, false, {}},
        {{"\x1b[?1;2c\x1b[>0;95;0c\x1b[200~x\x1b[201~"}, false, {C('x')}},
        // A control byte breaks a sequence off and is decoded afresh.
        {{"\x1b[1\r"}, false, {K(Key::Enter)}},
        {{"\x1b[1;"}, true, {}},
    });
}

// Every function key in the forms xterm, VT220/rxvt and the Linux console
// send, plain, with Alt by modifier and with Alt as a leading ESC.
TEST(KeyDecoder, FunctionKeysOneToTwelveInEveryForm) {
    using F = Key;
    const auto A = [](Key k) { return Event::Function(k, true); };
    Check({
        {{"\x1bOP\x1bOQ\x1bOR\x1bOS"}, false, {K(F::F1), K(F::F2), K(F::F3), K(F::F4)}},
        {{"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"}, false, {K(F::F1), K(F::F2), K(F::F3), K(F::F4)}},
        {{"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
         false,
         {K(F::F1), K(F::F2), K(F::F3), K(F::F4), K(F::F5)}},
        {{"\x1b[15~\x1b[17~\x1b[18~\x1b[19~"}, false, {K(F::F5), K(F::F6), K(F::F7), K(F::F8)}},
        {{"\x1b[20~\x1b[21~\x1b[23~\x1b[24~"}, false, {K(F::F9), K(F::F10), K(F::F11), K(F::F12)}},
        {{"\x1b[1;2P\x1b[1;5Q\x1b[24;2~"}, false, {K(F::F1), K(F::F2), K(F::F12)}},
        {{"\x1b[1;3P\x1b[1;3R\x1b[17;3~\x1b[24;9~"},
         false,
         {A(F::F1), A(F::F3), A(F::F6), A(F::F12)}},
        {{"\x1b\x1bOQ\x1b\x1b[20~\x1b\x1b[[E"}, false, {A(F::F2), A(F::F9), A(F::F5)}},
        {{"\x1b[2", "3~"}, false, {K(F::F11)}},
    });
}

TEST(KeyDecoder, AltKeysAndAltF4) {
    Check({
        {{"\x1bs\x1b"
          "E"},
         false,
         {Event::AltKey('s'), Event::AltKey('e')}},
        {{"\x1b", "x"}, false, {Event::AltKey('x')}},
        {{"\x1bO"}, true, {Event::AltKey('o')}},
        {{"\x1b[1;3S"}, false, {Event::AltF4()}},
        {{"\x1b[14;3~"}, false, {Event::AltF4()}},
        {{"\x1b[1;9S"}, false, {Event::AltF4()}},  // Meta
        {{"\x1b\x1bOS"}, false, {Event::AltF4()}},
        {{"\x1b\x1b[14~"}, false, {Event::AltF4()}},
        {{"\x1b\x1b[[D"}, false, {Event::AltF4()}},
        {{"\x1b\x1b[A"}, false, {K(Key::Up)}},
        {{"\x1b[1;3A\x1b[21;3~"}, false, {K(Key::Up), Event::Function(Key::F10, true)}},
        // Alt with a key that is not a letter gives nothing.
        {{"\x1b"
          "1\x1b\r\x1b\xc3\xa9"
          "a"},
         false,
         {C('a')}},
    });
}

TEST(KeyDecoder, LoneEscapeOnlyAfterTheTimeout) {
    Check({
        {{"\x1b"}, false, {}},
        {{"\x1b"}, true, {K(Key::Escape)}},
        {{"\x1b\x1b"}, true, {K(Key::Escape), K(Key::Escape)}},
        {{"\x1b\x1b"
          "a"},
         false,
         {K(Key::Escape), Event::AltKey('a')}},
        {{"\x1b", "[A"}, false, {K(Key::Up)}},
    });
    KeyDecoder decoder;
    decoder.Feed("a\x1b");
    EXPECT_TRUE(decoder.HasEvent());
    EXPECT_TRUE(decoder.Holding());
    EXPECT_EQ(decoder.Next(), C('a'));
    EXPECT_EQ(decoder.Next(), std::nullopt);
    decoder.Timeout();
    EXPECT_EQ(decoder.Next(), K(Key::Escape));
    EXPECT_FALSE(decoder.Holding());
}

TEST(KeyDecoder, LeftButtonPressesOnly) {
    const auto x10 = [](int button, int col, int row) {
        return std::string("\x1b[M") + static_cast<char>(32 + button) +
               static_cast<char>(32 + col) + static_cast<char>(32 + row);
    };
    Check({
        {{"\x1b[<0;5;3M"}, false, {Event::ClickAt(2, 4)}},
        {{"\x1b[<0;80;25M\x1b[<0;1;1M"}, false, {Event::ClickAt(24, 79), Event::ClickAt(0, 0)}},
        {{"\x1b[<4;2;2M"}, false, {Event::ClickAt(1, 1)}},  // with Shift
        {{"\x1b[<0;5;3m\x1b[<2;5;3M\x1b[<1;5;3M\x1b[<32;6;3M\x1b[<64;5;3M\x1b[<65;5;3M"},
         false,
         {}},
        {{"\x1b[<0;5M\x1b[<0;0;0M"}, false, {}},
        {{"\x1b[<0;1", "2;7M"}, false, {Event::ClickAt(6, 11)}},
        {{x10(0, 5, 3) + x10(3, 5, 3) + x10(2, 1, 1)}, false, {Event::ClickAt(2, 4)}},
    });
}

TEST(KeyDecoder, MixedStreamKeepsOrder) {
    Check({
        {{"ab\x1b[Ac\x1b[<0;3;4M\xc3\xa9\r"},
         false,
         {C('a'), C('b'), K(Key::Up), C('c'), Event::ClickAt(3, 2), C(0x82), K(Key::Enter)}},
    });
}

TEST(KeyDecoder, EndlessSequenceIsNotHeldForever) {
    KeyDecoder decoder;
    decoder.Feed("\x1b[" + std::string(200, '1'));
    decoder.Feed("x");
    EXPECT_FALSE(decoder.Holding());
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST(KeyDecoder, AnOverlongSequenceIsDroppedWholeHoweverTheReadsSplitIt) {
    // Home (ESC [ 1 ~) behind 70 zeros is too long to be a key in any split.
    for (const std::string& garbage :
         {"\x1b[" + std::string(70, '#') + "0~a", "\x1b[" + std::string(70, '0') + "1~a"})
        for (std::size_t chunk :
             {std::size_t{1}, std::size_t{3}, std::size_t{64}, garbage.size()}) {
            KeyDecoder decoder;
            for (std::size_t i = 0; i < garbage.size(); i += chunk)
                decoder.Feed(garbage.substr(i, chunk));
            decoder.Timeout();
            std::vector<Event> events;
            while (auto e = decoder.Next()) events.push_back(*e);
            EXPECT_EQ(events, std::vector<Event>{Event::Char('a')})
                << "reads of " << chunk << " bytes";
        }
}

// A cut-off sequence ends exactly where a whole one would: on '$' in CSI
// (rxvt's shifted keys), before '$' in SS3, before a control byte; the bytes
// after it come out the same in every split.
TEST(KeyDecoder, CutOffSequenceEndsWhereTheDecoderEndsOne) {
    const std::string longParams(70, '1');
    const std::string mouse = "\x01\x1b[<" + std::string(69, ';') + "M";
    struct Split {
        std::string bytes;
        std::vector<Event> expected;
    };
    const Split cases[] = {
        {"\x1b[" + longParams + "$abc", {C('a'), C('b'), C('c')}},
        {"\x1bO" + longParams + "$abc", {C('$'), C('a'), C('b'), C('c')}},
        {"\x1b[" + longParams + "\rab", {K(Key::Enter), C('a'), C('b')}},
        {"\x1b[" + longParams + "~\x1b[A", {K(Key::Up)}},
        {mouse + "xy", {C('x'), C('y')}},
    };
    for (const Split& c : cases) {
        for (std::size_t chunk = 1; chunk <= c.bytes.size(); ++chunk) {
            KeyDecoder decoder;
            for (std::size_t i = 0; i < c.bytes.size(); i += chunk)
                decoder.Feed(c.bytes.substr(i, chunk));
            decoder.Timeout();
            std::vector<Event> events;
            while (auto e = decoder.Next()) events.push_back(*e);
            ASSERT_EQ(Show(events), Show(c.expected))
                << "input " << Show({c.bytes}) << " in reads of " << chunk;
        }
    }
}

}  // namespace
}  // namespace qx
