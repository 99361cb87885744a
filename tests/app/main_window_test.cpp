// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: what start-up shows, the two modes, the band/mode table,
// loading the log, and the ways the program ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/quorvex_form.h"
#include "log/log_procedures.h"
#include "platform/forms/command_button.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/testing/faulty_file_ops.h"
#include "tests/support/program_fixture.h"

namespace qx {
namespace {

using testing::ProgramFixture;

// Screen rows of the client area: client row r is screen row r + 2, client
// column c is screen column c + 3.
constexpr int kRow = 2, kCol = 3;

std::vector<std::string> ShownControls(Window& w) {
    std::vector<std::string> names;
    for (const auto& c : w.Controls())
        if (c->Shown() && c->Kind() != ControlKind::MenuItem) names.push_back(c->Name());
    return names;
}

TEST(MainWindowDefinition, ColumnHeadsAndHintHaveTheirLengths) {
    EXPECT_EQ(ColumnHeadCaption().size(), 134u);
    EXPECT_EQ(PickListHint().size(), 78u);
    EXPECT_EQ(WrapLabel(PickListHint(), 21, 4),
              (std::vector<std::string>{"Press the \"Enter\" key", "to accept the current",
                                        "mode or the \"Space\" ", "key to change."}));
}

TEST(MainWindow, StartUpShowsLogEntryModeWithTheFocusInTheCallSignBox) {
    ProgramFixture f;
    f.Start();
    EXPECT_EQ(ShownControls(f.Main()),
              (std::vector<std::string>{"Text1", "Text2", "Text3", "Cmdrec", "Label2", "Text4",
                                        "Text5"}));
    EXPECT_TRUE(f.Get<TextBox>("Text1").HasFocus());
    const Screen& s = f.Screen();
    EXPECT_NE(s.RowText(0).find("Tevrin's Quorvex System"), std::string::npos);
    EXPECT_EQ(s.RowText(1, 3, 47), " Search  Log entry  Print reports  About  Exit ");
    EXPECT_EQ(s.RowText(kRow + 0, kCol + 1, 69), "Contact" + std::string(62, ' '));
    EXPECT_EQ(s.RowText(kRow + 1, kCol + 1, 68),
              "Call        Exchange  Time/Date            Frequency/Mode       QSL?");
    // The heads stand over the first text cell of each box.
    for (int col : {13, 23, 44, 65}) {
        EXPECT_EQ(s.At(kRow + 2, kCol + col - 1).ch, box::kTopLeft) << col;
        EXPECT_NE(s.At(kRow + 1, kCol + col).ch, ' ') << col;
    }
    EXPECT_EQ(s.At(kRow + 1, kCol + 1).attr, Attr(3, 0));
    EXPECT_NE(s.RowText(kRow + 6, kCol + 29, 11).find("Record"), std::string::npos);
    EXPECT_EQ(s.CursorRow(), kRow + 3);
    EXPECT_EQ(s.CursorCol(), kCol + 2);
    // The contact list stays hidden: its rows show the window's background.
    EXPECT_EQ(s.RowText(kRow + 12, kCol, 72), std::string(72, ' '));
    EXPECT_EQ(s.At(kRow + 12, kCol).attr, Attr(3, 3));
    EXPECT_EQ(s.At(24, 2).ch, box::kBottomLeft);
}

TEST(MainWindow, HiddenHelpersStartAsDefined) {
    ProgramFixture f;
    f.Start();
    EXPECT_EQ(f.Get<TextBox>("txtpage").Text(), "0");
    EXPECT_EQ(f.Get<TextBox>("Text6").Text(), "Text6");
    EXPECT_EQ(f.Get<Label>("Label1").Caption(), ColumnHeadCaption());
    const auto& list2 = f.Get<ListBox>("List2");
    ASSERT_EQ(list2.ListCount(), 44);
    EXPECT_EQ(list2.List(0), "160m VOICE");
    EXPECT_EQ(list2.List(17), "20m CW");
    EXPECT_EQ(list2.List(36), "1.25m VOICE");
    EXPECT_EQ(list2.List(43), "70cm DATA");
    EXPECT_EQ(list2.ListIndex(), -1);
    for (int i = 0; i < 44; ++i)
        for (int j = 0; j < 44; ++j) {
            if (i != j) {
                EXPECT_EQ(list2.List(i).find(list2.List(j)), std::string::npos) << i << " " << j;
            }
        }
}

TEST(MainWindow, SearchModeShowsTheContactListUnderItsHeads) {
    ProgramFixture f;
    f.Dir().Write("quorvex.log",
                  "\"K1ABC      5A EMA    10:00:00 06-27-2026  20m CW                Y\"\r\n"
                  "\"AA1AA      2B CT     10:01:00 06-27-2026  40m SSB               N\"\r\n");
    f.Start();
    f.Get<TextBox>("Text1").SetText("w1aw");
    f.Get<TextBox>("Text2").SetText("3A");
    f.Backend().Alt('s');
    f.Run();
    EXPECT_EQ(
        ShownControls(f.Main()),
        (std::vector<std::string>{"List1", "Label1", "Text1", "Label2", "Cmdfind", "cmddelentry"}));
    EXPECT_TRUE(f.Get<TextBox>("Text1").HasFocus());
    EXPECT_EQ(f.Get<TextBox>("Text1").Text(), "w1aw");
    const Screen& s = f.Screen();
    EXPECT_EQ(s.RowText(kRow + 0, kCol + 1, 8), "Contact ");
    EXPECT_EQ(s.RowText(kRow + 1, kCol + 1, 8), "Call    ");
    EXPECT_EQ(s.RowText(kRow + 1, kCol + 9, 4), "    ");  // the rest of the old heads is gone
    EXPECT_EQ(s.RowText(kRow + 9, kCol + 1, 7), "Contact");
    EXPECT_EQ(s.RowText(kRow + 10, kCol + 1, 68),
              "Call        Exchange  Time/Date            Frequency/Mode       QSL?");
    EXPECT_EQ(s.RowText(kRow + 11, kCol, 11), "AA1AA      ");
    EXPECT_EQ(s.RowText(kRow + 12, kCol, 11), "K1ABC      ");
    EXPECT_NE(s.RowText(kRow + 6, kCol + 1, 12).find("Find"), std::string::npos);
    EXPECT_NE(s.RowText(kRow + 6, kCol + 15, 12).find("Delete"), std::string::npos);

    f.Backend().Alt('l');
    f.Run();
    EXPECT_EQ(ShownControls(f.Main()),
              (std::vector<std::string>{"Text1", "Text2", "Text3", "Cmdrec", "Label2", "Text4",
                                        "Text5"}));
    EXPECT_EQ(f.Get<TextBox>("Text2").Text(), "3A");
    EXPECT_EQ(f.Get<Label>("Label2").Width(), 69);
    EXPECT_EQ(f.Screen().RowText(kRow + 1, kCol + 1, 4), "Call");
    EXPECT_EQ(f.Screen().RowText(kRow + 1, kCol + 13, 8), "Exchange");
}

TEST(MainWindow, ChoosingTheModeInForceOnlyMovesTheFocus) {
    ProgramFixture f;
    f.Start();
    f.Get<TextBox>("Text4").SetFocus();
    const Screen before = f.Screen();
    f.Backend().Alt('l');
    f.Run();
    EXPECT_TRUE(f.Get<TextBox>("Text1").HasFocus());
    Screen after = f.Screen();
    EXPECT_EQ(after.RowText(kRow + 3), before.RowText(kRow + 3));
}

TEST(MainWindow, ThePickListStaysShownAcrossAModeSwitch) {
    ProgramFixture f;
    f.Start();
    f.Backend().Type("W1AW\r3A\r");
    f.Backend().Alt('s');
    f.Run();
    EXPECT_TRUE(f.Get<ListBox>("List2").Shown());
    EXPECT_TRUE(f.Get<Label>("Label3").Shown());
}

TEST(MainWindow, LoadingALogFillsTheContactListInSortedOrder) {
    ProgramFixture f;
    std::string log;
    for (const char* call : {"N2XYZ", "aa1aa", "K1ABC", "AA1AA"})
        log += std::string("\"") + call + "\"\r\n";
    f.Dir().Write("quorvex.log", log);
    f.Start();
    EXPECT_EQ(f.Get<ListBox>("List1").Items(),
              (std::vector<std::string>{"AA1AA", "aa1aa", "K1ABC", "N2XYZ"}));
}

TEST(MainWindow, AnUpperCaseLogIsTheLogAndADirectoryIsNone) {
    {
        ProgramFixture f;
        f.Dir().Write("QUORVEX.LOG", "\"K1ABC\"\r\n");
        f.Start();
        EXPECT_EQ(f.Get<FileListBox>("File1").ListCount(), 1);
        EXPECT_EQ(f.Get<ListBox>("List1").ListCount(), 1);
    }
    {
        ProgramFixture f;
        std::filesystem::create_directory(f.Dir().File("QUORVEX.LOG"));
        f.Start();
        EXPECT_EQ(f.Get<FileListBox>("File1").ListCount(), 0);
        EXPECT_EQ(f.Get<ListBox>("List1").ListCount(), 0);
    }
}

TEST(MainWindow, ALogCreatedWhileRunningDoesNotChangeTheFileList) {
    ProgramFixture f;
    f.Start();
    f.Get<TextBox>("Text4").SetText("20m CW");
    f.Backend().Type("W1AW\r3A\r\ry\r");
    f.Run();
    EXPECT_FALSE(f.Dir().Read("quorvex.log").empty());
    EXPECT_EQ(f.Get<FileListBox>("File1").ListCount(), 0);
}

// The file list box and the log's name both come from the file operations
// the program was given, in the log's directory, whatever the current one.
class ListsALogThatIsNotThere : public PosixFileOps {
public:
    Result<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory) override {
        listed.push_back(directory);
        return std::vector<DirectoryEntry>{{"QUORVEX.LOG", true}, {".hidden.log", true}};
    }
    std::vector<std::string> listed;
};

TEST(MainWindow, TheFileListAndTheLogNameComeFromTheFileOperations) {
    ProgramFixture f;
    ListsALogThatIsNotThere ops;
    f.Start(ops);
    EXPECT_EQ(f.Get<FileListBox>("File1").Files(), (std::vector<std::string>{"QUORVEX.LOG"}));
    ASSERT_FALSE(ops.listed.empty());
    for (const std::string& directory : ops.listed) EXPECT_EQ(directory, f.Dir().Path());
    // The listed file is not on the disk: there is no log to load.
    EXPECT_EQ(f.Get<ListBox>("List1").ListCount(), 0);
}

TEST(MainWindow, ALogThatCannotBeReadStopsTheStartBeforeTheWindowIsShown) {
    ProgramFixture f;
    f.Dir().Write("quorvex.log", "\"K1ABC\"\r\n");
    FaultyFileOps ops;
    ops.FailEvery(FileOp::Read, EIO);
    try {
        f.Start(ops);
        ADD_FAILURE() << "the start went on";
    } catch (const LogUnreadable& e) {
        EXPECT_EQ(e.Error().error, EIO);
        EXPECT_NE(std::string(e.what()).find("quorvex.log"), std::string::npos) << e.what();
    }
    EXPECT_EQ(f.Dir().Read("quorvex.log"), "\"K1ABC\"\r\n");
}

TEST(MainWindow, ExitEndsTheProgramWithoutRecordingAHalfTypedContact) {
    ProgramFixture f;
    f.Start();
    f.Backend().Type("W1AW\r3A").Alt('e').Type("more");
    f.Run();
    EXPECT_TRUE(f.Kit().Ended());
    EXPECT_FALSE(std::filesystem::exists(f.Dir().File("quorvex.log")));
}

TEST(MainWindow, TheMenuWorksFromF10AndTheMouse) {
    ProgramFixture f;
    f.Start();
    f.Backend().Press(Key::F10).Press(Key::Enter);  // the first item: Search
    f.Run();
    EXPECT_TRUE(f.Get<ListBox>("List1").Shown());
    const int logCol = f.Main().MenuItemColumn(*f.Main().MenuItems()[1]);
    f.Backend().Click(1, logCol);
    f.Run();
    EXPECT_FALSE(f.Get<ListBox>("List1").Shown());
    f.Backend().Click(0, 3);  // the control box
    f.Run();
    EXPECT_TRUE(f.Kit().Ended());
}

}  // namespace
}  // namespace qx
