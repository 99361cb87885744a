// SPDX-License-Identifier: GPL-3.0-or-later
// The Print reports menu item runs the report on the main window.
#include <gtest/gtest.h>

#include "platform/forms/text_box.h"
#include "tests/report/report_fixture.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

namespace golden = testing::golden;

TEST(ReportMenuTest, PrintReportsRunsTheReport) {
    testing::ProgramFixture program;
    program.Start();
    program.Backend().Alt('p').Type("W1AW\ry");
    program.Run();
    EXPECT_EQ(program.PrinterDevice().Bytes(), golden::Totals(1, 0));
    EXPECT_EQ(program.Get<TextBox>("Text6").Text(), "W1AW");
}

}  // namespace
}  // namespace qx
