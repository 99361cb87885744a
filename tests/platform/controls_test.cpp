// SPDX-License-Identifier: GPL-3.0-or-later
// Controls on the headless backend: label wrapping, text box editing and
// framing, list box ordering, selection and errors.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

#include "platform/forms/label.h"
#include "platform/forms/label_wrap.h"
#include "platform/forms/list_box.h"
#include "platform/forms/runtime_error.h"
#include "platform/forms/text_box.h"
#include "platform/forms/toolkit.h"
#include "platform/testing/headless_backend.h"

namespace qx {
namespace {

struct WrapCase {
    std::string text;
    int width, height;
    std::vector<std::string> rows;
};

TEST(LabelWrap, BreaksAfterTheLastBlankCutsLongWordsAndHonoursLineEnds) {
    const std::vector<WrapCase> cases = {
        {"Contact Call", 8, 2, {"Contact ", "Call"}},
        {"abc defgh ij", 5, 3, {"abc ", "defgh", "ij"}},
        {"abcdefghij klm", 4, 3, {"abcd", "klm"}},  // the rest of an overlong word is dropped
        {"one\r\ntwo\nthree\rfour", 10, 4, {"one", "two", "three", "four"}},
        {"a b c d e f", 3, 2, {"a b", "c d"}},  // rows beyond the height are not shown
        {"", 5, 2, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapLabel(c.text, c.width, c.height), c.rows) << c.text;
}

TEST(LabelWrap, AccessKeysAreMarkedAndNotShown) {
    const Caption c = ParseCaption("&Print reports");
    EXPECT_EQ(c.text, "Print reports");
    EXPECT_EQ(c.AccessKey(), 'p');
    EXPECT_EQ(ParseCaption("Fish && Chips").text, "Fish & Chips");
    EXPECT_EQ(ParseCaption("Fish && Chips").AccessKey(), 0);
}

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        WindowDef def;
        def.name = "W";
        def.top = 0, def.left = 0, def.height = 20, def.width = 60;
        // clang-format off
        def.controls = {
            {.index = 1, .name = "Sorted", .kind = ControlKind::ListBox, .top = 0,  .height = 4, .width = 20, .tabIndex = 0, .background = 3, .sorted = true},
            {.index = 2, .name = "Plain",  .kind = ControlKind::ListBox, .top = 5,  .height = 4, .width = 20, .tabIndex = 1, .background = 3},
            {.index = 3, .name = "Box",    .kind = ControlKind::TextBox, .top = 10, .height = 3, .width = 8,  .tabIndex = 2, .background = 3, .borderStyle = 1, .refused = "\""},
            {.index = 4, .name = "Hidden", .kind = ControlKind::TextBox, .top = 14, .height = 3, .width = 8,  .tabIndex = 3, .shown = false, .background = 3, .borderStyle = 1},
        };
        // clang-format on
        window = &kit.Create(def);
        kit.Show(*window);
    }
    HeadlessBackend backend;
    Toolkit kit{backend, "Quorvex"};
    Window* window;
    ListBox& Sorted() { return window->Get<ListBox>("Sorted"); }
    TextBox& Box() { return window->Get<TextBox>("Box"); }
};

TEST_F(ControlsTest, SortedListPutsANewItemBeforeItsEquals) {
    for (const char* s : {"beta", "Alpha", "ALPHA"}) Sorted().AddItem(s);
    EXPECT_EQ(Sorted().Items(), (std::vector<std::string>{"ALPHA", "Alpha", "beta"}));
    Sorted().AddItem("alpha");
    EXPECT_EQ(Sorted().List(0), "alpha");
    Sorted().AddItem("ALPH");  // a prefix sorts first
    EXPECT_EQ(Sorted().List(0), "ALPH");
}

TEST_F(ControlsTest, BulkAddGivesTheSameOrderAsAddingOneByOne) {
    const std::vector<std::string> items = {"b", "A", "a", "c", "B", "a ", "", "b"};
    ListBox& plain = window->Get<ListBox>("Plain");
    (void)plain;
    Sorted().AddItem("a");
    Sorted().AddItem("B");
    Sorted().SetListIndex(1);  // "B"
    std::vector<std::string> expected;
    {
        // Reference: one by one into a second sorted list.
        WindowDef def;
        def.name = "R";
        def.controls = {{.index = 1,
                         .name = "L",
                         .kind = ControlKind::ListBox,
                         .height = 4,
                         .width = 20,
                         .background = 3,
                         .sorted = true}};
        Window& ref = kit.Create(def);
        ListBox& l = ref.Get<ListBox>("L");
        l.AddItem("a");
        l.AddItem("B");
        l.SetListIndex(1);
        for (const auto& s : items) l.AddItem(s);
        expected = l.Items();
        Sorted().AddItems(items);
        EXPECT_EQ(Sorted().ListIndex(), l.ListIndex());
    }
    EXPECT_EQ(Sorted().Items(), expected);
    EXPECT_EQ(Sorted().Text(), "B");
}

TEST_F(ControlsTest, SelectionAndRemovalErrors) {
    Sorted().AddItem("x");
    Sorted().AddItem("y");
    EXPECT_EQ(Sorted().ListIndex(), -1);
    EXPECT_EQ(Sorted().Text(), "");
    Sorted().SetListIndex(1);
    EXPECT_EQ(Sorted().Text(), "y");
    for (int bad : {-2, 2, 100}) {
        try {
            Sorted().SetListIndex(bad);
            ADD_FAILURE() << "index " << bad << " was accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Code(), 381);
            EXPECT_STREQ(e.what(), "Invalid property array index");
        }
    }
    try {
        Sorted().RemoveItem(2);
        ADD_FAILURE() << "removing a missing item was accepted";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Code(), 5);
        EXPECT_STREQ(e.what(), "Illegal function call");
    }
    Sorted().RemoveItem(1);
    EXPECT_EQ(Sorted().ListIndex(), -1);  // the selected item went away
}

TEST_F(ControlsTest, FocusOnAHiddenControlIsError5) {
    try {
        window->Get<TextBox>("Hidden").SetFocus();
        ADD_FAILURE() << "a hidden control took the focus";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Code(), 5);
    }
}

TEST_F(ControlsTest, ListKeysMoveTheSelectionAndScrollIt) {
    for (int i = 0; i < 10; ++i) Sorted().AddItem("item" + std::to_string(i));
    Sorted().SetFocus();
    backend.Press(Key::Down);  // nothing selected: the first
    kit.Run();
    EXPECT_EQ(Sorted().ListIndex(), 0);
    backend.Press(Key::End).Press(Key::Up);
    kit.Run();
    EXPECT_EQ(Sorted().ListIndex(), 8);
    EXPECT_EQ(Sorted().TopIndex(), 6);  // 4 rows: items 6-9 in view
    const Screen& s = backend.LastScreen();
    EXPECT_EQ(s.RowText(window->ClientRow() + 2, 1, 5), "item8");
    EXPECT_EQ(s.At(window->ClientRow() + 2, 1).attr, Attr(1, 15));  // the selection, focused
    backend.Press(Key::Home).Press(Key::PageDown);
    kit.Run();
    EXPECT_EQ(Sorted().ListIndex(), 3);
}

TEST_F(ControlsTest, SpaceSelectsTheFirstItemOnlyWhenNoneIs) {
    Sorted().AddItem("a");
    Sorted().AddItem("b");
    Sorted().SetFocus();
    backend.Type(" ");
    kit.Run();
    EXPECT_EQ(Sorted().ListIndex(), 0);
    Sorted().SetListIndex(1);
    backend.Type(" ");
    kit.Run();
    EXPECT_EQ(Sorted().ListIndex(), 1);
}

TEST_F(ControlsTest, TextBoxEditsInInsertAndOvertypeMode) {
    Box().SetFocus();
    backend.Type("abc")
        .Press(Key::Home)
        .Type("X")
        .Press(Key::End)
        .Type("\b")
        .Press(Key::Left)
        .Press(Key::Delete);
    kit.Run();
    EXPECT_EQ(Box().Text(), "Xa");
    backend.Press(Key::Insert).Press(Key::Home).Type("YZW");
    kit.Run();
    EXPECT_EQ(Box().Text(), "YZW");  // overtype replaced "Xa" and then appended
    backend.Press(Key::Insert);
    kit.Run();
    EXPECT_TRUE(kit.InsertMode());
}

TEST_F(ControlsTest, SettingADifferentTextPutsTheInsertionPointAtTheStart) {
    Box().SetText("hello");
    EXPECT_EQ(Box().SelStart(), 0u);
    Box().SetFocus();
    backend.Press(Key::End);
    kit.Run();
    Box().SetText("hello");  // the same text: the point stays
    EXPECT_EQ(Box().SelStart(), 5u);
}

// The whole-text selection: drawn reversed, replaced by the next character
// typed, emptied by Backspace or Delete, dropped by a movement key.
TEST_F(ControlsTest, ASelectedTextIsReplacedByTheNextKeyOrKeptByAMovement) {
    struct Case {
        const char* name;
        std::function<void(HeadlessBackend&)> keys;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"typed", [](HeadlessBackend& b) { b.Type("3F"); }, "3F"},
        {"backspace", [](HeadlessBackend& b) { b.Type("\b"); }, ""},
        {"delete", [](HeadlessBackend& b) { b.Press(Key::Delete); }, ""},
        {"end", [](HeadlessBackend& b) { b.Press(Key::End).Type("X"); }, "2A CTX"},
        {"home", [](HeadlessBackend& b) { b.Press(Key::Home).Type("X"); }, "X2A CT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box().SetText("2A CT");
        Box().SetFocus();
        Box().SelectAll();
        EXPECT_TRUE(Box().Selected());
        const int row = window->ClientRow() + 11, col = window->ClientCol() + 1;
        EXPECT_EQ(kit.Render().RowAttrs(row, col, 5),
                  std::string(5, static_cast<char>(Attr(0, 3))));
        c.keys(backend);
        kit.Run();
        EXPECT_EQ(Box().Text(), c.text);
        EXPECT_FALSE(Box().Selected());
    }
    Box().SetText("");
    Box().SelectAll();  // nothing to select
    EXPECT_FALSE(Box().Selected());
}

TEST_F(ControlsTest, ChangeRunsAfterEveryChangeOfTheTextAndOnlyThen) {
    std::vector<std::string> seen;
    Box().Change.ListenForLife([&] { seen.push_back(Box().Text()); });
    Box().SetFocus();
    backend.Type("ab\"\r").Press(Key::Left).Press(Key::Left).Press(Key::Delete).Type("\b");
    kit.Run();
    Box().SetText("z");
    Box().SetText("z");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "b", "z"}));
}

// Two features listen to one box: neither replaces the other, a listener
// dropped (even by itself, while the event runs) hears no more, and a key
// press one listener cancels goes no further.
TEST_F(ControlsTest, EventsHaveAnyNumberOfListenersThatComeAndGo) {
    std::string heard;
    std::optional<Listening> first;
    first = Box().Change.Listen([&] {
        heard += "1" + Box().Text() + ";";
        if (Box().Text() == "ab") first.reset();
    });
    Listening second = Box().Change.Listen([&] { heard += "2" + Box().Text() + ";"; });
    Listening cancelX = Box().KeyPress.Listen([](std::int16_t& code) {
        if (code == 'x') code = 0;
    });
    std::string keys;
    Listening seesKeys =
        Box().KeyPress.Listen([&](std::int16_t& code) { keys += static_cast<char>(code); });
    Box().SetFocus();
    backend.Type("axb");
    kit.Run();
    Box().SetText("c");
    second.Stop();
    Box().SetText("d");
    // One listener removes a later one before its turn: that one is not called.
    Listening later;
    Listening earlier = Box().Change.Listen([&] {
        heard += "E;";
        later.Stop();
    });
    later = Box().Change.Listen([&] { heard += "L;"; });
    Box().SetText("e");
    Box().SetText("f");
    EXPECT_EQ(heard, "1a;2a;1ab;2ab;2c;E;E;");
    EXPECT_EQ(keys, "ab");
    EXPECT_EQ(Box().Text(), "f");
}

TEST_F(ControlsTest, EnterAndRefusedCharactersBeep) {
    Box().SetFocus();
    backend.Type("a\"b\r");
    kit.Run();
    EXPECT_EQ(Box().Text(), "ab");
    EXPECT_EQ(backend.Beeps(), 2);
}

TEST_F(ControlsTest, FramedTextBoxDrawsItsTextInsideTheFrame) {
    Box().SetText("W1AW");
    Box().SetFocus();
    kit.Run();
    const Screen& s = backend.LastScreen();
    const int r = window->ClientRow() + 10, c = window->ClientCol();
    EXPECT_EQ(s.RowText(r, c, 8), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(s.RowText(r + 1, c, 8), "\xB3W1AW  \xB3");
    EXPECT_EQ(s.RowText(r + 2, c, 8), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(s.RowAttrs(r + 1, c, 8), std::string(8, static_cast<char>(Attr(3, 0))));
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_EQ(s.CursorRow(), r + 1);
    EXPECT_EQ(s.CursorCol(), c + 1);  // a set text leaves the point at the start
}

TEST_F(ControlsTest, TextBoxHoldsAtMost32767Characters) {
    Box().SetText(std::string(40000, 'x'));
    EXPECT_EQ(Box().Text().size(), 32767u);
    Box().SetFocus();
    backend.Press(Key::End).Type("y");
    kit.Run();
    EXPECT_EQ(Box().Text().size(), 32767u);
    EXPECT_EQ(backend.Beeps(), 1);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// Adds random texts to two sorted lists, the first half one by one to both,
// then the rest in bulk to one and one by one to the other, a line selected
// in between; the lists must come out the same. Texts share long prefixes,
// differ only in letter case, hold NUL bytes or code page 850 letters, and
// are prefixes of one another; each begins with `lead`.
struct RandomTexts {
    unsigned seed;
    int rounds;
    int maxCount;
    unsigned maxPrefix;
    int maxAdded;
    std::string lead{};
};

void ExpectBulkMatchesOneByOne(const RandomTexts& t) {
    const std::string alphabet = std::string("aAbB \0\x82\x90z", 10);
    std::mt19937 random(t.seed);
    HeadlessBackend backend;
    Toolkit kit(backend, "Quorvex");
    WindowDef def;
    def.name = "W";
    def.controls = {{.index = 1,
                     .name = "Bulk",
                     .kind = ControlKind::ListBox,
                     .height = 4,
                     .width = 20,
                     .background = 3,
                     .sorted = true},
                    {.index = 2,
                     .name = "One",
                     .kind = ControlKind::ListBox,
                     .height = 4,
                     .width = 20,
                     .background = 3,
                     .sorted = true}};
    for (int round = 0; round < t.rounds; ++round) {
        Window& w = kit.Create(def);
        auto& bulk = w.Get<ListBox>("Bulk");
        auto& one = w.Get<ListBox>("One");
        std::vector<std::string> texts;
        const int count = static_cast<int>(random() % static_cast<unsigned>(t.maxCount));
        for (int i = 0; i < count; ++i) {
            std::string text = i > 0 && random() % 3 == 0 ? texts[random() % texts.size()].substr(
                                                                0, random() % t.maxPrefix)
                                                          : t.lead;
            for (int n = static_cast<int>(random() % static_cast<unsigned>(t.maxAdded)); n > 0; --n)
                text += alphabet[random() % alphabet.size()];
            texts.push_back(text);
        }
        const auto half = texts.begin() + static_cast<std::ptrdiff_t>(texts.size() / 2);
        for (auto it = texts.begin(); it != half; ++it) {
            bulk.AddItem(*it);
            one.AddItem(*it);
        }
        if (bulk.ListCount() > 0) {
            bulk.SetListIndex(bulk.ListCount() / 2);
            one.SetListIndex(one.ListCount() / 2);
        }
        bulk.AddItems(std::vector<std::string>(half, texts.end()));
        for (auto it = half; it != texts.end(); ++it) one.AddItem(*it);
        ASSERT_EQ(bulk.Items(), one.Items()) << "round " << round;
        EXPECT_EQ(bulk.ListIndex(), one.ListIndex()) << "round " << round;
    }
}

TEST(ListBoxBulkAdd, MatchesAddingOneByOneOnRandomTexts) {
    ExpectBulkMatchesOneByOne(
        {.seed = 850, .rounds = 50, .maxCount = 60, .maxPrefix = 10, .maxAdded = 12});
}

// Enough texts that the bulk sort takes its radix path, at the top and, with
// a lead of 8 bytes that every text shares, in the runs tied on it.
TEST(ListBoxBulkAdd, MatchesAddingOneByOneOnManyTexts) {
    ExpectBulkMatchesOneByOne(
        {.seed = 437, .rounds = 3, .maxCount = 20000, .maxPrefix = 20, .maxAdded = 24});
    ExpectBulkMatchesOneByOne({.seed = 438,
                               .rounds = 3,
                               .maxCount = 20000,
                               .maxPrefix = 30,
                               .maxAdded = 16,
                               .lead = "W1AW    "});
}

}  // namespace
}  // namespace qx
