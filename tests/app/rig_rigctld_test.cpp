// SPDX-License-Identifier: GPL-3.0-or-later
// A rigctld's answers as the radio module reads them, from bytes.
#include "app/rig/rig_rigctld.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

using State = RigctldAnswer::State;

// Each case gives the bytes received so far and how many value lines the command asks for. A
// report with a negative number settles the answer whatever that count is: "RPRT -5" is refused
// though two lines were asked for.
TEST(RigctldAnswer, TakesTheLinesAskedForAndNothingElse) {
    struct Case {
        std::string received;
        std::size_t lines;
        State state;
        std::vector<std::string> taken;
        // Nonzero only for a refused answer, where it is the report's own negative number.
        int code;
    };
    // Exactly kRigctldAnswerLimit bytes with no line end must be garbled, while a short unfinished
    // line such as the 30 after PKTUSB is only incomplete.
    const std::string endless(kRigctldAnswerLimit, '1');
    const Case cases[] = {
        {"14074000\n", 1, State::complete, {"14074000"}, 0},
        {"PKTUSB\n3000\n", 2, State::complete, {"PKTUSB", "3000"}, 0},
        {"PKTUSB\n30", 2, State::incomplete, {}, 0},
        {"", 1, State::incomplete, {}, 0},
        {"RPRT -5\n", 2, State::refused, {}, -5},
        {"RPRT -11\n", 1, State::refused, {}, -11},
        // Said more than asked: a second answer, or lines that do not end.
        {"14074000\n14074000\n", 1, State::garbled, {}, 0},
        {"FM\n15000\n15000\n", 2, State::garbled, {}, 0},
        {"RPRT -5\nRPRT -5\n", 1, State::garbled, {}, 0},
        {endless, 1, State::garbled, {}, 0},
        {endless + "\n", 1, State::garbled, {}, 0},
        // Bytes no daemon sends, and refusals that are no number.
        {"1407\r4000\n", 1, State::garbled, {}, 0},
        {std::string("14\0", 3), 1, State::garbled, {}, 0},
        {"\x1b[2J\n", 1, State::garbled, {}, 0},
        {"RPRT x\n", 1, State::garbled, {}, 0},
        {"RPRT 0\n", 1, State::garbled, {}, 0},
        {"RPRT \n", 1, State::garbled, {}, 0},
        // A command that sets: done on its report alone.
        {"RPRT 0\n", 0, State::complete, {}, 0},
        {"RPRT -4\n", 0, State::refused, {}, -4},
        {"RPRT", 0, State::incomplete, {}, 0},
        {"14074000\n", 0, State::garbled, {}, 0},
        {"RPRT 0\nRPRT 0\n", 0, State::garbled, {}, 0},
    };
    for (const Case& c : cases) {
        const RigctldAnswer answer = ReadRigctldAnswer(c.received, c.lines);
        EXPECT_EQ(answer.state, c.state) << c.received.substr(0, 40);
        // Lines are handed out only with a complete answer: a PKTUSB whose second line is
        // unfinished gives none.
        EXPECT_EQ(answer.lines, c.taken) << c.received.substr(0, 40);
        EXPECT_EQ(answer.code, c.code) << c.received.substr(0, 40);
    }
}

// A frequency is digits with at most one point after them; a sign, an exponent or a leading point
// refuses it, and so does a number of 26 digits.
TEST(RigctldAnswer, ReadsAFrequencyAndAModeOnlyInTheirOwnForms) {
    struct Case {
        const char* line;
        bool frequency;
        double hz;
    };
    for (const Case& c : {Case{"14074000", true, 14074000}, Case{"7030000.5", true, 7030000.5},
                          Case{"0", true, 0}, Case{"", false, 0}, Case{"-7030000", false, 0},
                          Case{"7e6", false, 0}, Case{"nan", false, 0}, Case{".5", false, 0},
                          Case{"1.2.3", false, 0}, Case{"99999999999999999999999999", false, 0}}) {
        // Starts at a value no case expects, so an accepted "0" that was never stored would show.
        double hz = -1;
        EXPECT_EQ(RigctldFrequency(c.line, hz), c.frequency) << c.line;
        if (c.frequency) {
            EXPECT_EQ(hz, c.hz) << c.line;
        }
    }
    // Hyphens are taken, but lower case, spaces and tabs are not.
    for (const char* mode : {"USB", "PKTUSB", "FM-D", "CWR", "AMS"}) EXPECT_TRUE(RigctldMode(mode));
    for (const char* mode : {"", "usb", "USB 2400", "MODE_THAT_IS_TOO_LONG", "FM\t"})
        EXPECT_FALSE(RigctldMode(mode)) << mode;
}

}  // namespace
}  // namespace qx
