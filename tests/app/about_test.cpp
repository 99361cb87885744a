// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its place and texts, Exit, and the focus going back.
#include <gtest/gtest.h>

#include "platform/forms/command_button.h"
#include "platform/forms/label.h"
#include "platform/forms/label_wrap.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

TEST(AboutWindow, LabelsKeepTheirLengthsAndWrapping) {
    ProgramFixture f;
    f.Start();
    f.Prog().ctlabout_Click();
    Window& about = *f.Prog().About();
    struct Case {
        const char* name;
        std::size_t length;
        std::size_t rows;
        int width;
    };
    for (const Case& c :
         {Case{"Label1", 44, 1, 44}, Case{"Label2", 187, 4, 49}, Case{"Label3", 167, 5, 34}}) {
        const auto& label = about.Get<Label>(c.name);
        EXPECT_EQ(label.Caption().size(), c.length) << c.name;
        EXPECT_EQ(label.Width(), c.width) << c.name;
        EXPECT_EQ(WrapLabel(label.Caption(), label.Width(), label.Height()).size(), c.rows)
            << c.name;
    }
    EXPECT_NE(about.Get<Label>("Label1").Caption().find("Tevrin's Quorvex System"),
              std::string::npos);
    EXPECT_NE(about.Get<Label>("Label2").Caption().find("Quorvex project"), std::string::npos);
    EXPECT_NE(about.Get<Label>("Label3").Caption().find("quorvex.log"), std::string::npos);
}

TEST(AboutWindow, OpensAtItsPlaceWithTheFocusOnExitAndGivesItBackToTheCallSign) {
    ProgramFixture f;
    f.Start();
    f.Backend().Type("W1AW\r3A\r");  // the focus ends in Text4
    f.Backend().Alt('a');
    f.Run();
    Window* about = f.Prog().About();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(f.Kit().ActiveWindow(), about);
    EXPECT_TRUE(about->Get<CommandButton>("Command1").HasFocus());
    const Screen& s = f.Screen();
    EXPECT_NE(s.RowText(3, 13, 53).find("About Quorvex..."), std::string::npos);
    EXPECT_EQ(s.At(3 + 15, 13).ch, box::kBottomLeft);
    EXPECT_EQ(s.RowText(4 + 1, 14 + 4, 44), about->Get<Label>("Label1").Caption());
    EXPECT_NE(s.RowText(4 + 10, 14 + 39, 10).find("Exit"), std::string::npos);

    f.Backend().Alt('e');  // the About window's own Exit button
    f.Run();
    EXPECT_FALSE(about->IsShown());
    EXPECT_FALSE(f.Kit().Ended());
    EXPECT_TRUE(f.Get<TextBox>("Text1").HasFocus());

    f.Backend().Alt('a');
    f.Run();
    EXPECT_EQ(f.Prog().About(), about);  // the same window again
    EXPECT_TRUE(about->IsShown());
}

TEST(AboutWindow, TheMainWindowStaysUsableAndClosingItEndsTheProgram) {
    ProgramFixture f;
    f.Start();
    f.Backend().Alt('a');
    f.Backend().Click(1, f.Main().MenuItemColumn(*f.Main().MenuItems()[0]));  // Search, under About
    f.Run();
    EXPECT_TRUE(f.Get<ListBox>("List1").Shown());
    EXPECT_EQ(f.Kit().ActiveWindow(), &f.Main());
    f.Backend().Alt('a');  // About again: activated, not created twice
    f.Run();
    EXPECT_EQ(f.Kit().ActiveWindow(), f.Prog().About());
    f.Prog().Command1_Click();
    f.Backend().Click(0, 3);
    f.Run();
    EXPECT_TRUE(f.Kit().Ended());
}

}  // namespace
}  // namespace qx
