// SPDX-License-Identifier: GPL-3.0-or-later
// Message and input boxes: their answers to keys and clicks, and how they look.
#include "platform/forms/modal_box.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

struct AnswerCase {
    Buttons buttons;
    Event event;
    Answer answer;
};

TEST(MessageBox, AnswersKeysAsAYesNoOrOkBoxShould) {
    const std::vector<AnswerCase> cases = {
        {Buttons::YesNo, Event::Of(Key::Enter), Answer::Yes},  // Yes is the default
        {Buttons::YesNo, Event::Char('y'), Answer::Yes},
        {Buttons::YesNo, Event::Char('Y'), Answer::Yes},
        {Buttons::YesNo, Event::Char('n'), Answer::No},
        {Buttons::YesNo, Event::Char('N'), Answer::No},
        {Buttons::YesNo, Event::Of(Key::Escape), Answer::No},
        {Buttons::YesNo, Event::AltF4(), Answer::No},
        {Buttons::YesNo, Event::AltKey('y'), Answer::Yes},
        {Buttons::OK, Event::Of(Key::Enter), Answer::OK},
        {Buttons::OK, Event::Of(Key::Escape), Answer::OK},
        {Buttons::OK, Event::Char(' '), Answer::OK},
    };
    for (const auto& c : cases) {
        MessageBoxView box("T", "text", c.buttons);
        box.HandleEvent(c.event, true);
        EXPECT_TRUE(box.Done()) << Describe(c.event);
        EXPECT_EQ(box.Result(), c.answer) << Describe(c.event);
    }
    MessageBoxView box("T", "text", Buttons::YesNo);
    box.HandleEvent(Event::Char('x'), true);
    EXPECT_FALSE(box.Done());
    box.HandleEvent(Event::Of(Key::Right), true);
    box.HandleEvent(Event::Of(Key::Enter), true);
    EXPECT_EQ(box.Result(), Answer::No);
}

TEST(MessageBox, IsDrawnCentredWithItsLinesAndButtonsWithinRow23) {
    MessageBoxView box("Delete Advisory:",
                       "YOU MUST FIRST FIND AN ENTRY\r\nBEFORE YOU CAN DELETE IT.", Buttons::OK);
    Screen s;
    box.Draw(s);
    EXPECT_LE(box.Top() + box.Height(), 24);
    const int left = box.Left();
    EXPECT_EQ(s.RowText(box.Top(), left, 3), "[\xFE]");
    EXPECT_NE(s.RowText(box.Top()).find("Delete Advisory:"), std::string::npos);
    EXPECT_EQ(s.RowText(box.Top() + 2, left + 2, 28), "YOU MUST FIRST FIND AN ENTRY");
    EXPECT_EQ(s.RowText(box.Top() + 3, left + 2, 25), "BEFORE YOU CAN DELETE IT.");
    EXPECT_NE(s.RowText(box.Top() + box.Height() - 2).find("[ OK ]"), std::string::npos);
    EXPECT_EQ(s.At(box.Top() + 2, left + 2).attr, Attr(7, 0));
}

TEST(MessageBox, ClicksOnButtonsAndTheControlBox) {
    MessageBoxView yes("T", "text", Buttons::YesNo);
    Screen s;
    yes.Draw(s);
    const int row = yes.Top() + yes.Height() - 2;
    const int col = static_cast<int>(s.RowText(row).find("[ No ]"));
    yes.HandleEvent(Event::ClickAt(row, col + 2), true);
    EXPECT_EQ(yes.Result(), Answer::No);
    MessageBoxView closed("T", "text", Buttons::YesNo);
    closed.HandleEvent(Event::ClickAt(closed.Top(), closed.Left() + 1), true);
    EXPECT_TRUE(closed.Done());
    EXPECT_EQ(closed.Result(), Answer::No);
}

TEST(InputBox, OkGivesTheTextAndCancelTheEmptyText) {
    InputBoxView ok("Quorvex", "PLEASE ENTER THE FIELD DAY STATION'S CALLSIGN:");
    for (char c : std::string("w1aw"))
        ok.HandleEvent(Event::Char(static_cast<std::uint8_t>(c)), true);
    ok.HandleEvent(Event::Of(Key::Backspace), true);
    ok.HandleEvent(Event::Of(Key::Enter), true);
    EXPECT_EQ(ok.Result(), "w1a");
    InputBoxView cancel("", "prompt");
    cancel.HandleEvent(Event::Char('x'), true);
    cancel.HandleEvent(Event::Of(Key::Escape), true);
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(cancel.Result(), "");
    Screen s;
    ok.Draw(s);
    EXPECT_NE(s.RowText(ok.Top()).find("Quorvex"), std::string::npos);
    EXPECT_NE(s.RowText(ok.Top() + 2).find("PLEASE ENTER THE FIELD DAY STATION'S CALLSIGN:"),
              std::string::npos);
}

}  // namespace
}  // namespace qx
