// SPDX-License-Identifier: GPL-3.0-or-later
// Signing operators on: Alt+O's boxes, the operators' file they append to,
// the window's title naming who is at the key, and the file read at start.
#include "app/sign_on.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/testing/faulty_file_ops.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

// Members are destroyed in reverse order, so signOn_ goes before the log and the program it was
// built from.
class SignOnTest : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, because the tests differ in the station and in
    // the file operations. Only the operators' log gets ops; the program itself starts with its
    // defaults. Load must succeed with no operators' file there yet.
    void Start(bool gota = false, FileOps& ops = DefaultFileOps()) {
        program_.Start();
        log_ = std::make_unique<OperatorsLog>(program_.Dir().Path(), ops);
        ASSERT_TRUE(log_->Load().ok());
        signOn_ = std::make_unique<OperatorSignOn>(program_.Kit(), program_.Form(), *log_,
                                                   program_.Clock(), [gota] { return gota; });
    }
    // A missing file reads as empty, so a test can check that nothing was appended whether or not
    // the file was created.
    std::string File() {
        return std::filesystem::exists(program_.Dir().File("quorvex.ops"))
                   ? program_.Dir().Read("quorvex.ops")
                   : std::string();
    }
    std::string TitleRow() { return program_.Screen().RowText(0); }

    testing::ProgramFixture program_;
    std::unique_ptr<OperatorsLog> log_;
    std::unique_ptr<OperatorSignOn> signOn_;
};

TEST_F(SignOnTest, EachSignOnIsAppendedAndTheTitleNamesWhoIsAtTheKey) {
    Start();
    program_.Clock().Set({2025, 6, 28}, {18, 2, 11, 0});
    // Each return closes one box: the call, the logger left empty, then n to the youth question.
    // The call is typed in lower case and stored in upper case.
    program_.Backend().Alt('o').Type("k1abc\r\rn\r");
    program_.Run();
    EXPECT_EQ(File(), "18:02:11 06-28-2025 K1ABC\n");
    EXPECT_NE(TitleRow().find("Tevrin's Quorvex System - operator K1ABC"), std::string::npos)
        << TitleRow();

    // Only the time moves on; the date stays 06-28-2025 in the lines below.
    program_.Clock().SetTime({18, 40, 0, 0});
    // The logger's call and the youth question; the call typed as the logger's is none.
    program_.Backend().Alt('o').Type(" kd2yth \rk1abc\ry\r");
    program_.Run();
    program_.Clock().SetTime({19, 0, 0, 0});
    program_.Backend().Alt('o').Type("n2xyz\rN2XYZ\rno\r");
    program_.Run();
    EXPECT_EQ(File(),
              "18:02:11 06-28-2025 K1ABC\n"
              "18:40:00 06-28-2025 KD2YTH logger=K1ABC youth\n"
              "19:00:00 06-28-2025 N2XYZ\n");
    EXPECT_EQ(log_->CurrentCall(), "N2XYZ");

    // A dash signs the operator off: one box, no further questions. The file gets a line of its
    // own for it, so earlier lines stay as they were.
    program_.Clock().SetTime({20, 0, 0, 0});
    program_.Backend().Alt('o').Type("-\r");
    program_.Run();
    EXPECT_TRUE(File().ends_with("20:00:00 06-28-2025 -\n"));
    EXPECT_EQ(log_->CurrentCall(), "");
    EXPECT_EQ(TitleRow().find("operator"), std::string::npos) << TitleRow();

    // The next start finds who was signed on last.
    OperatorsLog again(program_.Dir().Path());
    ASSERT_TRUE(again.Load().ok());
    // The last line is the sign-off, so a fresh load must end with nobody signed on and not fall
    // back to N2XYZ.
    EXPECT_EQ(again.Current(), log_->Current());
}

// All cases share one log and one file, so a line left by an earlier case would fail the later
// ones too. In the last case K1ABC is a good call, yet nothing is written because the logger's
// call after it is bad.
TEST_F(SignOnTest, CancelOrABadCallChangesNothing) {
    Start();
    const char* const typed[] = {
        "",                // Cancel
        "K1 ABC\r\r",      // no call sign; the box that says so is closed
        "K1ABC\rW1/\r\r",  // a bad logger's call
    };
    for (const char* keys : typed) {
        // The empty string stands for Escape pressed in the first box.
        if (*keys)
            program_.Backend().Alt('o').Type(keys);
        else
            program_.Backend().Alt('o').Press(Key::Escape);
        program_.Run();
        EXPECT_EQ(File(), "") << keys;
        EXPECT_EQ(log_->CurrentCall(), "") << keys;
    }
}

TEST_F(SignOnTest, TheCoachIsAskedAtTheGotaStationOnly) {
    Start(true);
    // The coach's box comes last, after the call, the empty logger and the youth answer. No time
    // is set here, so only the end of the line is compared.
    program_.Backend().Alt('o').Type("KD2YTH\r\ry\rw1xyz\r");
    program_.Run();
    EXPECT_TRUE(File().ends_with(" KD2YTH youth coach=W1XYZ\n")) << File();
    EXPECT_NE(TitleRow().find("operator KD2YTH (youth), coach W1XYZ"), std::string::npos)
        << TitleRow();
}

TEST_F(SignOnTest, AFileThatCannotBeWrittenKeepsTheOperatorAndSaysSo) {
    FaultyFileOps ops;
    Start(false, ops);
    // No value means success. This first sign-on gives the failing one below an operator to keep.
    ASSERT_FALSE(signOn_->SignOnAtStart("K1ABC").has_value());
    ops.FailEvery(FileOp::Fsync, EIO);
    const auto fault = signOn_->SignOnAtStart("KD2YTH");
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->find("the operator is still K1ABC"), std::string::npos) << *fault;
    ops.Disarm();
    // KD2YTH must leave no line behind, even though the failure comes at the sync and not at the
    // write. The stamp is the fixture clock's starting time, as this test sets none.
    EXPECT_EQ(File(), "14:05:07 06-27-2026 K1ABC\n");
    EXPECT_EQ(log_->CurrentCall(), "K1ABC");
    EXPECT_TRUE(signOn_->SignOnAtStart("K1 ABC")->find("no call sign") != std::string::npos);
}

}  // namespace
}  // namespace qx
