// SPDX-License-Identifier: GPL-3.0-or-later
// The log changed on disk by another program while the program runs (an
// editor, a sync, a restored copy): Record and Delete read it again first, so
// nothing they did not read is overwritten, say so, and a Delete acts on the
// log as it is on disk then.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/contact_line.h"
#include "platform/forms/list_box.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

std::string Entry(const char* call) {
    return LogEntry(ContactLine(call, "1A", "14:05:07 06-27-2026", "20m CW", "Y"));
}

void AppendByAnotherProgram(const ProgramFixture& f, const std::string& bytes) {
    std::ofstream out(f.Dir().File("quorvex.log"), std::ios::binary | std::ios::app);
    out << bytes;
}

bool Holds(const std::string& log, const char* call) { return log.find(call) != std::string::npos; }

TEST(LogChanged, ARecordAfterAnotherProgramsAppendKeepsBothAndSaysSo) {
    ProgramFixture f;
    f.Dir().Write("quorvex.log", Entry("W1AW"));
    f.Start();
    AppendByAnotherProgram(f, Entry("N0EXT"));
    f.Get<TextBox>("Text4").SetText("20m CW");
    f.Backend().Type("K1ABC\r2B\r").Press(Key::Enter).Type("y\r");
    f.Run();
    const std::string log = f.Dir().Read("quorvex.log");
    EXPECT_TRUE(Holds(log, "W1AW") && Holds(log, "N0EXT") && Holds(log, "K1ABC")) << log;
    EXPECT_EQ(f.Prog().Contacts().Count(), 3);
    EXPECT_EQ(f.Prog().Notice().Text(), "log changed on disk: read again");
}

TEST(LogChanged, ADeleteActsOnTheLogAsItIsOnDiskNow) {
    ProgramFixture f;
    f.Dir().Write("quorvex.log", Entry("W1AW") + Entry("K1ABC"));
    f.Start();
    AppendByAnotherProgram(f, Entry("N0EXT"));
    // Yes to the question, then OK to the word that the log was read again.
    f.Backend().Alt('s').Type("k1abc").Alt('f').Alt('d').Type("y").Press(Key::Enter);
    f.Run();
    const std::string log = f.Dir().Read("quorvex.log");
    EXPECT_EQ(log, Entry("N0EXT") + Entry("W1AW"));
    EXPECT_EQ(f.Get<ListBox>("List1").ListCount(), 2);
}

TEST(LogChanged, AContactTheOtherProgramRemovedIsNotDeletedAgain) {
    ProgramFixture f;
    f.Dir().Write("quorvex.log", Entry("W1AW") + Entry("K1ABC"));
    f.Start();
    // A restored older copy, without K1ABC but with another contact.
    f.Dir().Write("quorvex.log", Entry("W1AW") + Entry("VE3XYZ"));
    // Yes to the question, then OK to "THE CONTACT WAS NOT DELETED."
    f.Backend().Alt('s').Type("k1abc").Alt('f').Alt('d').Type("y").Press(Key::Enter);
    f.Run();
    EXPECT_EQ(f.Dir().Read("quorvex.log"), Entry("W1AW") + Entry("VE3XYZ"));
    EXPECT_EQ(f.Prog().Contacts().Count(), 2);
}

}  // namespace
}  // namespace qx
