// SPDX-License-Identifier: GPL-3.0-or-later
// Find and Delete on a window of the controls they use: which line Find
// selects, what it tells when nothing matches, the questions Delete asks,
// the log file after a deletion, and a deletion against a full or read-only
// disk.
#include "log/find_delete.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/contact_line.h"
#include "log/contact_list.h"
#include "log/logbook.h"
#include "platform/forms/command_button.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/toolkit.h"
#include "platform/testing/headless_backend.h"
#include "tests/log/log_fixtures.h"
#include "tests/log/log_window_fixture.h"
#include "tests/platform/temp_dir.h"

namespace qx {
namespace {

using testing::BoxRecorder;
using testing::Entries;
using testing::FocusName;
using testing::OnePageOfLines;
using testing::ShownBox;
using testing::TmpfsMount;
using Lines = std::vector<std::string>;

std::string Line(const std::string& call, const std::string& exchange = "2A",
                 const std::string& time = "10:00:00") {
    return ContactLine(call, exchange, time + " 06-27-2026", "20m CW", "Y");
}

const ShownBox kNotFound{"Search Advisory...",
                         {"This call entered was not ", "found in the contact list."}};
const ShownBox kNothingSelected{"Delete Advisory:",
                                {"YOU MUST FIRST FIND AN ENTRY", "BEFORE YOU CAN DELETE IT."}};

using Boxes = std::vector<ShownBox>;

ShownBox Question(const std::string& question) { return {"Delete Advisory:", {question}}; }

// The controls Find and Delete use, as search mode shows them.
WindowDef SearchWindow() {
    // clang-format off
    return WindowDef{
        .name = "Search",
        .controls = {
            {.index = 1, .name = "List1",       .kind = ControlKind::ListBox,       .top = 8, .height = 11, .width = 72, .tabIndex = 0, .sorted = true},
            {.index = 2, .name = "Text1",       .kind = ControlKind::TextBox,       .top = 0, .height = 3,  .width = 11, .tabIndex = 1, .borderStyle = 1},
            {.index = 3, .name = "Cmdfind",     .kind = ControlKind::CommandButton, .top = 4, .height = 3,  .width = 12, .tabIndex = 2, .caption = "&Find"},
            {.index = 4, .name = "cmddelentry", .kind = ControlKind::CommandButton, .top = 4, .left = 14, .height = 3, .width = 12, .tabIndex = 3, .caption = "&Delete"},
            {.index = 5, .name = "txtlptr",     .kind = ControlKind::TextBox,       .top = 20, .height = 2, .width = 10, .tabIndex = 4, .shown = false, .tabStop = false},
        },
    };
    // clang-format on
}

// Find and Delete over a log holding `lines` in file order, loaded into the
// contact list.
class Search {
public:
    explicit Search(const Lines& lines) { Open(Entries(lines)); }
    Search(const Lines& lines, TmpfsMount& mount, std::string& skip) {
        skip = mount.MountOver(dir.path());
        if (skip.empty()) Open(Entries(lines));
    }

    void Find(const std::string& call) {
        form.Get<TextBox>("Text1").SetText(call);
        backend.Alt('f');
        kit.Run();
    }
    void Delete(BoxRecorder::Choice choice) {
        boxes_.Answer(choice);
        backend.Alt('d');
        kit.Run();
    }
    // The boxes shown since the last call.
    std::vector<ShownBox> Boxes() {
        std::vector<ShownBox> shown = boxes_.Boxes();
        boxes_.Clear();
        return shown;
    }

    ListBox& List1() { return form.Get<ListBox>("List1"); }
    int Selected() { return List1().ListIndex(); }
    std::string Pointer() { return form.Get<TextBox>("txtlptr").Text(); }
    std::string Focus() { return FocusName(form); }
    std::string Log() { return testing::ReadFile(dir.File("quorvex.log")); }

    testing::TempDir dir;
    HeadlessBackend backend;
    // Made before the window, whose list shows its store, and ended after it.
    std::unique_ptr<Logbook> book;
    Toolkit kit{backend, "Quorvex"};
    Window& form = kit.Create(SearchWindow());

private:
    void Open(const std::string& bytes) {
        testing::WriteFile(dir.File("quorvex.log"), bytes);
        book = std::make_unique<Logbook>(dir.path());
        ShowContacts(List1(), book->Contacts());
        findDelete_ = std::make_unique<FindDelete>(
            FindDelete::Controls{form, form.Get<TextBox>("Text1"), form.Get<TextBox>("txtlptr"),
                                 List1(), form.Get<CommandButton>("Cmdfind"),
                                 form.Get<CommandButton>("cmddelentry")},
            *book);
        findDelete_->Bind();
        book->Load();
        kit.SetMainWindow(form);
        kit.Show(form);
        form.Get<TextBox>("Text1").SetFocus();
    }
    std::unique_ptr<FindDelete> findDelete_;
    BoxRecorder boxes_{backend, kit};
};

TEST(Find, MatchesTheCallSignColumnsWhateverTheLetterCase) {
    struct Case {
        const char* recorded;  // a line of the log, or null: the typed key finds nothing
        const char* typed;
    };
    const Case cases[] = {
        {"W1AW", "w1aw"},          {"k1abc", "K1ABC"},
        {"Ve3xY", "vE3Xy"},        {"F\x82X", "f\x90x"},  // e acute typed in upper case
        {"\x90T1", "\x82t1"},                             // and the other way round
        {"G\x98Z", "gyz"},          // y diaeresis has no partner: it reads as Y
        {"N0CALL", "N0CALL   "},    // trailing spaces of the key do not count
        {" W1AW", " w1aw"},         // a leading space is part of the key
        {"ABCDEFGHI", "abcdefgh"},  // only the first eight characters of a call sign take part
        {nullptr, "ABCDEFGHI"},     // so a ninth never matches
    };
    Lines lines;
    for (const Case& c : cases)
        if (c.recorded) lines.push_back(Line(c.recorded));
    Search s(lines);
    for (const Case& c : cases) {
        s.Find(c.typed);
        if (!c.recorded) {
            EXPECT_EQ(s.Boxes(), Boxes{kNotFound}) << c.typed;
            continue;
        }
        EXPECT_EQ(s.List1().Text(), Line(c.recorded)) << c.typed;
        EXPECT_EQ(s.Pointer(), std::to_string(s.Selected())) << c.typed;
        EXPECT_EQ(s.Focus(), "Text1");
        EXPECT_TRUE(s.Boxes().empty()) << c.typed;
    }
}

TEST(FindKey, TheFirstEightCharactersTrimmedAndUpperCasedEqualTheKey) {
    struct Case {
        std::string line;
        const char* key;  // as Find passes it: trimmed and upper-cased
        bool matches;
    };
    const Case cases[] = {
        {Line("W1AW"), "W1AW", true},
        {Line("w1aw"), "W1AW", true},
        {Line("W1AW"), "W1A", false},
        {Line("W1A"), "W1AW", false},
        {Line(" W1AW"), " W1AW", true},
        {Line(" W1AW"), "W1AW", false},
        {Line("ABCDEFGHI"), "ABCDEFGH", true},
        {Line("ABCDEFGHI"), "ABCDEFGHI", false},
        {Line("\x82t1"), "\x90T1", true},
        {Line(""), "", true},
        {"   ", "", true},
        {"", "", true},
        {Line("\tW1AW"), "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineKeyMatches(c.line, c.key), c.matches)
            << '"' << c.line << "\" / \"" << c.key << '"';
}

TEST(DeleteQuestion, NamesTheCallSignColumnsOrAnEmptyEntry) {
    struct Case {
        std::string line;
        const char* question;
    };
    const Case cases[] = {
        {Line("W1AW"), "DELETE W1AW?"},
        {Line("ABCDEFGHI"), "DELETE ABCDEFGH?"},
        {Line(" W1AW"), "DELETE  W1AW?"},
        {Line("w1aw"), "DELETE w1aw?"},
        {Line(""), "DELETE EMPTY ENTRY?"},
        {"   ", "DELETE ?"},
        {"", "DELETE ?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeleteQuestion(c.line), c.question) << '"' << c.line << '"';
}

TEST(Find, AnEmptyKeyFindsALineWithoutCallSign) {
    // A tab sorts before a space, so the scan has to pass that line first.
    struct Case {
        Lines lines;
        std::string found;  // empty: nothing matches
    };
    const Case cases[] = {
        {{Line("W1AW"), Line(""), Line("\tW1AW")}, Line("")},
        {{Line("W1AW"), "   ", Line("\tW1AW")}, "   "},
        {{Line("W1AW"), Line("\tW1AW")}, ""},
    };
    for (const Case& c : cases) {
        Search s(c.lines);
        for (const char* typed : {"", "   "}) {
            s.List1().SetListIndex(-1);
            s.Find(typed);
            if (c.found.empty()) {
                EXPECT_EQ(s.Boxes(), Boxes{kNotFound});
            } else {
                EXPECT_EQ(s.List1().Text(), c.found) << '"' << typed << '"';
                EXPECT_EQ(s.Selected(), 1);
                EXPECT_TRUE(s.Boxes().empty());
            }
        }
    }
}

TEST(Find, OfTwoLinesWithOneCallSignTheFirstInTheListIsFound) {
    Search s({Line("W1AW", "3A", "11:00:00"), Line("K1ABC"), Line("W1AW", "3A", "09:30:00"),
              Line("AA1A")});
    ASSERT_EQ(s.List1().List(2), Line("W1AW", "3A", "09:30:00"));
    for (int click = 0; click < 2; ++click) {
        s.Find("W1AW");
        EXPECT_EQ(s.Selected(), 2);
        EXPECT_EQ(s.Pointer(), "2");
    }
}

TEST(Find, NoMatchTellsSoAndLeavesTheLastLineSelected) {
    Search s({Line("W1AW"), Line("K1ABC"), Line("AA1A")});
    s.Find("ZZ9ZZ");
    EXPECT_EQ(s.Boxes(), Boxes{kNotFound});
    EXPECT_EQ(s.Selected(), 2);
    EXPECT_EQ(s.Pointer(), "2");
    EXPECT_EQ(s.Focus(), "Text1");
    // Delete then offers the last line.
    s.Delete(BoxRecorder::No);
    EXPECT_EQ(s.Boxes(), Boxes{Question("DELETE W1AW?")});
}

TEST(Find, OnAnEmptyListNothingIsSelected) {
    Search s({});
    s.Find("W1AW");
    EXPECT_EQ(s.Boxes(), Boxes{kNotFound});
    EXPECT_EQ(s.Selected(), -1);
    EXPECT_EQ(s.Pointer(), "-1");
}

TEST(Delete, WithNothingSelectedAsksForAFindFirst) {
    const Lines lines{Line("W1AW"), Line("K1ABC")};
    Search s(lines);
    s.Delete(BoxRecorder::Yes);
    EXPECT_EQ(s.Boxes(), Boxes{kNothingSelected});
    EXPECT_EQ(s.List1().ListCount(), 2);
    EXPECT_EQ(s.Log(), Entries(lines));
    EXPECT_EQ(s.Focus(), "Text1");
}

TEST(Delete, AsksAboutTheCallSignColumnsAndNoChangesNothing) {
    struct Case {
        std::string line;
        std::string question;
    };
    const Case cases[] = {
        {Line("W1AW"), "DELETE W1AW?"},
        {Line("k1abc"), "DELETE k1abc?"},
        {Line(" W1AW"), "DELETE  W1AW?"},
        {Line("ABCDEFGHI"), "DELETE ABCDEFGH?"},
        {Line(""), "DELETE EMPTY ENTRY?"},
        {"", "DELETE ?"},
        {"    ", "DELETE ?"},
    };
    for (const Case& c : cases) {
        Search s({c.line, Line("ZZ9ZZ")});
        const std::string before = s.Log();
        s.List1().SetListIndex(0);
        s.Delete(BoxRecorder::No);
        EXPECT_EQ(s.Boxes(), Boxes{Question(c.question)}) << '"' << c.line << '"';
        EXPECT_EQ(s.List1().Items(), (Lines{c.line, Line("ZZ9ZZ")}));
        EXPECT_EQ(s.Selected(), 0);
        EXPECT_EQ(s.Log(), before);
        EXPECT_EQ(s.Focus(), "Text1");
    }
}

TEST(Delete, YesRewritesTheLogInListOrderAndSelectsTheLastLine) {
    Search s({Line("W1AW"), Line("K1ABC"), Line("AA1A"), Line("VE3XYZ")});
    s.Find("K1ABC");
    s.Delete(BoxRecorder::Yes);
    EXPECT_EQ(s.Boxes(), Boxes{Question("DELETE K1ABC?")});
    const Lines remaining{Line("AA1A"), Line("VE3XYZ"), Line("W1AW")};
    EXPECT_EQ(s.List1().Items(), remaining);
    EXPECT_EQ(s.Log(), Entries(remaining));
    EXPECT_EQ(s.Selected(), 2);
    EXPECT_EQ(s.Pointer(), "1") << "txtlptr keeps what Find wrote";
    EXPECT_EQ(s.Focus(), "Text1");
    EXPECT_EQ(testing::NamesIn(s.dir.path()), Lines{"quorvex.log"});

    s.Delete(BoxRecorder::No);
    EXPECT_EQ(s.Boxes(), Boxes{Question("DELETE W1AW?")});
}

TEST(Delete, YesOnTheOnlyLineLeavesAnEmptyLog) {
    Search s({Line("W1AW")});
    s.Find("W1AW");
    s.Delete(BoxRecorder::Yes);
    EXPECT_EQ(s.List1().ListCount(), 0);
    EXPECT_EQ(s.Selected(), -1);
    EXPECT_EQ(s.Log(), "");
    EXPECT_TRUE(std::filesystem::exists(s.dir.File("quorvex.log")));
}

TEST(DeleteFault, AFailedRewriteLeavesListAndLogAsTheyWere) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full disk" : "read-only disk");
        TmpfsMount mount;
        std::string skip;
        const Lines lines = OnePageOfLines();
        Search s(lines, mount, skip);
        if (!skip.empty()) GTEST_SKIP() << skip;
        const std::string before = s.Log();
        ASSERT_EQ(before.size(), 4096u);
        const Lines items = s.List1().Items();
        s.Find("K17");
        const int selected = s.Selected();
        ASSERT_EQ(s.List1().Text(), lines[17]);
        ASSERT_TRUE(full ? mount.Fill() : mount.MakeReadOnly());

        s.Delete(BoxRecorder::Yes);
        const std::vector<ShownBox> boxes = s.Boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].lines, Lines{"DELETE K17?"});
        EXPECT_EQ(boxes[1].title, "Log Error:");
        ASSERT_GE(boxes[1].lines.size(), 3u);
        EXPECT_EQ(boxes[1].lines[0], "THE CONTACT WAS NOT DELETED.");
        const std::string text = boxes[1].lines[1] + " " + boxes[1].lines[2];
        EXPECT_NE(text.find("quorvex.log"), std::string::npos) << text;
        EXPECT_NE(text.find(full ? "No space left on device" : "Read-only file system"),
                  std::string::npos)
            << text;

        EXPECT_FALSE(s.kit.Ended());
        EXPECT_EQ(s.List1().Items(), items);
        EXPECT_EQ(s.Selected(), selected);
        EXPECT_EQ(s.Log(), before);
        Lines names{"quorvex.log"};
        if (full) names.insert(names.begin(), ".filler");
        EXPECT_EQ(testing::NamesIn(s.dir.path()), names) << "no temporary file stays behind";
        EXPECT_EQ(s.Focus(), "Text1");

        // Once the disk is usable again the same Delete goes through.
        if (full)
            mount.Free();
        else
            ASSERT_TRUE(mount.MakeWritable());
        s.Delete(BoxRecorder::Yes);
        EXPECT_EQ(s.Boxes().size(), 1u);
        EXPECT_EQ(s.List1().ListCount(), 63);
        EXPECT_EQ(s.Log().size(), 4096u - 64u);
    }
}

}  // namespace
}  // namespace qx
