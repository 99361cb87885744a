// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's event handling on the headless backend: the key press
// pipeline, focus and tab order, the menu bar, closing windows, drawing once,
// outside event sources and timers.
#include "platform/forms/toolkit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>

#include "platform/forms/command_button.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/testing/headless_backend.h"

namespace qx {
namespace {

WindowDef TestWindow() {
    WindowDef def;
    def.name = "Test";
    def.caption = "Test Window";
    def.top = 0, def.left = 2, def.height = 20, def.width = 60;
    def.background = 3, def.foreground = 3;
    // clang-format off
    def.controls = {
        {.index = 1, .name = "A",      .kind = ControlKind::TextBox,       .top = 0, .left = 0,  .height = 3, .width = 10, .tabIndex = 1, .background = 3, .borderStyle = 1},
        {.index = 2, .name = "B",      .kind = ControlKind::TextBox,       .top = 0, .left = 10, .height = 3, .width = 10, .tabIndex = 2, .background = 3, .borderStyle = 1},
        {.index = 3, .name = "Hidden", .kind = ControlKind::TextBox,       .top = 0, .left = 20, .height = 3, .width = 10, .tabIndex = 3, .shown = false, .background = 3, .borderStyle = 1},
        {.index = 4, .name = "Go",     .kind = ControlKind::CommandButton, .top = 4, .left = 0,  .height = 3, .width = 10, .tabIndex = 4, .caption = "&Go", .background = 1, .foreground = 15},
        {.index = 5, .name = "List",   .kind = ControlKind::ListBox,       .top = 8, .left = 0,  .height = 5, .width = 20, .shown = false, .background = 3},
        {.index = 6, .name = "mnuOne", .kind = ControlKind::MenuItem,      .caption = "&One"},
        {.index = 7, .name = "mnuTwo", .kind = ControlKind::MenuItem,      .caption = "&Two"},
    };
    // clang-format on
    return def;
}

class ToolkitTest : public ::testing::Test {
protected:
    ToolkitTest() : w(kit.Create(TestWindow())) {
        kit.SetMainWindow(w);
        kit.Show(w);
        w.Get<MenuItem>("mnuOne").Click.ListenForLife([this] { log += "one;"; });
        w.Get<MenuItem>("mnuTwo").Click.ListenForLife([this] { log += "two;"; });
        w.Get<CommandButton>("Go").Click.ListenForLife([this] { log += "go;"; });
    }
    TextBox& A() { return w.Get<TextBox>("A"); }
    TextBox& B() { return w.Get<TextBox>("B"); }
    HeadlessBackend backend;
    Toolkit kit{backend, "Quorvex"};
    Window& w;
    std::string log;
};

TEST_F(ToolkitTest, ShowingAWindowFocusesTheFirstControlInTabOrder) {
    EXPECT_EQ(w.Focused(), &A());  // the hidden list, tab index 0, is passed over
}

TEST_F(ToolkitTest, KeyGoesToTheBoxThatReceivedItEvenWhenTheProcedureMovedTheFocus) {
    std::string seen;
    A().KeyPress.ListenForLife([&](std::int16_t& code) {
        seen += static_cast<char>(code);
        B().SetFocus();
    });
    backend.Type("x");
    kit.Run();
    EXPECT_EQ(seen, "x");
    EXPECT_EQ(A().Text(), "x");
    EXPECT_EQ(B().Text(), "");
    EXPECT_TRUE(B().HasFocus());
}

TEST_F(ToolkitTest, AProcedureSeesEnterAndBackspaceAndMayCancelOrChangeTheCode) {
    std::vector<int> codes;
    A().KeyPress.ListenForLife([&](std::int16_t& code) {
        codes.push_back(code);
        if (code == 'q') code = 0;
        if (code == 'a') code = 'b';
    });
    backend.Type("qa").Press(Key::Backspace).Type("a\r").Press(Key::Left).Press(Key::Tab);
    kit.Run();
    EXPECT_EQ(codes, (std::vector<int>{'q', 'a', 8, 'a', 13}));  // no cursor key, no Tab
    EXPECT_EQ(A().Text(), "b");
    EXPECT_EQ(backend.Beeps(), 1);  // Enter in a text box
    EXPECT_TRUE(B().HasFocus());
}

TEST_F(ToolkitTest, TabOrderSkipsHiddenControlsAndWraps) {
    backend.Press(Key::Tab).Press(Key::Tab);
    kit.Run();
    EXPECT_TRUE(w.Get<CommandButton>("Go").HasFocus());
    backend.Press(Key::Tab);
    kit.Run();
    EXPECT_TRUE(A().HasFocus());
    backend.Press(Key::BackTab);
    kit.Run();
    EXPECT_TRUE(w.Get<CommandButton>("Go").HasFocus());
    w.Get<ListBox>("List").SetVisible(-1);
    backend.Press(Key::Tab);
    kit.Run();
    EXPECT_TRUE(w.Get<ListBox>("List").HasFocus());
}

TEST_F(ToolkitTest, ButtonsPressWithEnterSpaceAltAndClick) {
    w.Get<CommandButton>("Go").SetFocus();
    backend.Press(Key::Enter).Type(" ");
    kit.Run();
    A().SetFocus();
    backend.Alt('G');
    kit.Run();
    EXPECT_TRUE(w.Get<CommandButton>("Go").HasFocus());
    const int row = w.ClientRow() + 5, col = w.ClientCol() + 3;
    backend.Click(row, col);
    kit.Run();
    EXPECT_EQ(log, "go;go;go;go;");
}

TEST_F(ToolkitTest, MenuBarWithAltF10AndTheMouse) {
    backend.Alt('t')
        .Press(Key::F10)
        .Press(Key::Right)
        .Press(Key::Enter)
        .Press(Key::F10)
        .Press(Key::Escape);
    kit.Run();
    EXPECT_EQ(log, "two;two;");
    EXPECT_FALSE(kit.MenuActive());
    const int oneCol = w.MenuItemColumn(*w.MenuItems()[0]);
    backend.Click(1, oneCol + 1);
    kit.Run();
    EXPECT_EQ(log, "two;two;one;");
    const Screen& s = backend.LastScreen();
    EXPECT_EQ(s.RowText(1, oneCol, 3), "One");
    EXPECT_EQ(s.At(1, oneCol).attr, Attr(7, 4));  // the access letter stands out
    EXPECT_EQ(s.At(1, oneCol + 1).attr, Attr(7, 0));
}

TEST_F(ToolkitTest, AltLetterGoesToButtonsBeforeTheMenu) {
    w.Get<MenuItem>("mnuOne").SetVisible(0);
    backend.Alt('g');
    kit.Run();
    EXPECT_EQ(log, "go;");
}

TEST_F(ToolkitTest, ClosingTheMainWindowEndsTheProgram) {
    backend.Click(0, w.Left() + 1).Type("never typed");
    kit.Run();
    EXPECT_TRUE(kit.Ended());
    EXPECT_EQ(A().Text(), "");
}

// A feature binds a key by adding a row to the window's key table; every row
// of a key runs, in the order added, while its Listening is kept. The toolkit's
// own rows (F10, Alt+F4, the menu's access keys) stand beside them, and the
// buttons' access keys come before the table.
TEST_F(ToolkitTest, AFeatureBindsAKeyByARowOfTheKeyTable) {
    std::optional<Listening> two = w.Keys().Bind({Key::F2}, "two", [this] { log += "F2;"; });
    Listening other = w.Keys().Bind({Key::F2}, "also", [this] { log += "also;"; });
    Listening altF7 = w.Keys().Bind({Key::F7, true}, "alt", [this] { log += "Alt+F7;"; });
    Listening altG = w.Keys().Bind(KeyChord::AltLetter('G'), "never", [this] { log += "table;"; });
    backend.Press(Key::F2).Press(Key::F7).Push(Event::Function(Key::F7, true)).Alt('g');
    kit.Run();
    EXPECT_EQ(log, "F2;also;Alt+F7;go;");
    EXPECT_EQ(A().Text(), "");  // a function key never reaches the focused box
    two.reset();
    backend.Press(Key::F2);
    kit.Run();
    EXPECT_EQ(log, "F2;also;Alt+F7;go;also;");

    std::vector<std::string> names;
    for (const KeyTable::Row& row : w.Keys().Rows()) names.push_back(KeyName(row.chord));
    EXPECT_EQ(names, (std::vector<std::string>{"F10", "Alt+F10", "Alt+F4", "Alt+O", "Alt+T", "F2",
                                               "Alt+F7", "Alt+G"}));
}

// Esc and the page keys reach the key table from a text box; a list pages
// with PgUp and PgDn itself, and a key without a row goes on to the control.
TEST_F(ToolkitTest, EscAndThePageKeysReachTheTableUnlessTheListPagesWithThem) {
    Listening esc = w.Keys().Bind({Key::Escape}, "stop", [this] { log += "Esc;"; });
    Listening up = w.Keys().Bind({Key::PageUp}, "faster", [this] { log += "PgUp;"; });
    A().SetText("abc");
    backend.Press(Key::Escape).Press(Key::PageUp).Press(Key::PageDown).Press(Key::Home);
    kit.Run();
    EXPECT_EQ(log, "Esc;PgUp;");
    EXPECT_EQ(A().SelStart(), 0u);  // Home, with no row, moved the caret

    ListBox& list = w.Get<ListBox>("List");
    list.SetVisible(-1);
    for (const char* item : {"a", "b", "c", "d", "e", "f", "g", "h"}) list.AddItem(item);
    list.SetFocus();
    backend.Press(Key::PageDown).Press(Key::Escape);
    kit.Run();
    EXPECT_EQ(log, "Esc;PgUp;Esc;");
    EXPECT_GT(list.ListIndex(), 0);

    std::vector<std::string> names;
    for (const KeyTable::Row& row : w.Keys().Rows()) names.push_back(KeyName(row.chord));
    EXPECT_EQ(names.back(), "PgUp");
    EXPECT_EQ(names[names.size() - 2], "Esc");
}

TEST_F(ToolkitTest, AltF4ClosesOtherWindowsByHidingThem) {
    WindowDef def;
    def.name = "Other";
    def.top = 3, def.left = 10, def.height = 8, def.width = 30;
    def.controls = {{.index = 1,
                     .name = "Ok",
                     .kind = ControlKind::CommandButton,
                     .top = 1,
                     .left = 1,
                     .height = 3,
                     .width = 8,
                     .caption = "&Ok",
                     .background = 1,
                     .foreground = 15}};
    Window& other = kit.Create(def);
    kit.Show(other);
    EXPECT_EQ(kit.ActiveWindow(), &other);
    EXPECT_TRUE(other.Get<CommandButton>("Ok").HasFocus());
    backend.Push(Event::AltF4());
    kit.Run();
    EXPECT_FALSE(kit.Ended());
    EXPECT_FALSE(other.IsShown());
    EXPECT_EQ(kit.ActiveWindow(), &w);
}

TEST_F(ToolkitTest, AModalBoxAnsweredFromTheScriptInsideAProcedure) {
    Answer answer = Answer::OK;
    std::string typed;
    w.Get<CommandButton>("Go").Click.ListenForLife([&] {
        answer = kit.MessageBox("Sure?", Buttons::YesNo, "Question");
        typed = kit.InputBox("Name:");
        log += "after;";
    });
    w.Get<CommandButton>("Go").SetFocus();
    backend.Press(Key::Enter).Type("n").Type("K1ABC\r").Type("z");
    kit.Run();
    EXPECT_EQ(answer, Answer::No);
    EXPECT_EQ(typed, "K1ABC");
    // The fixture's listener and the test's both hear the click, in that order.
    EXPECT_EQ(log, "go;after;");
    EXPECT_EQ(backend.Beeps(), 0);  // the "z" went to the button, not a box
}

TEST_F(ToolkitTest, AMessageBoxIsDrawnOverTheWindowWhichLosesItsActiveTitle) {
    Screen shown;
    w.Get<CommandButton>("Go").Click.ListenForLife(
        [&] { kit.MessageBox("Sure?", Buttons::YesNo, "Question"); });
    w.Get<CommandButton>("Go").SetFocus();
    backend.Press(Key::Enter);
    backend.SetFallback([&]() -> std::optional<Event> {
        shown = backend.LastScreen();
        backend.SetFallback(nullptr);
        return Event::Char('y');
    });
    kit.Run();
    const auto* box = kit.TopModal();
    EXPECT_EQ(box, nullptr);
    // Somewhere in rows 0-23 the box's title bar, its text and its buttons;
    // around it the window's own cells are untouched.
    int titleRow = -1;
    for (int r = 0; r < 24; ++r)
        if (shown.RowText(r).find("Question") != std::string::npos) titleRow = r;
    ASSERT_GE(titleRow, 0);
    EXPECT_EQ(shown.At(titleRow, static_cast<int>(shown.RowText(titleRow).find("Question"))).attr,
              Attr(1, 15));
    EXPECT_NE(shown.RowText(titleRow + 2).find("Sure?"), std::string::npos);
    EXPECT_NE(shown.RowText(titleRow + 4).find("[ Yes ]  [ No ]"), std::string::npos);
    EXPECT_EQ(shown.At(titleRow + 2, shown.RowText(titleRow + 2).find("Sure?")).attr, Attr(7, 0));
    EXPECT_EQ(shown.At(0, 10).attr, Attr(7, 0));  // the window's title bar, no longer active
    EXPECT_EQ(shown.At(1, 4).ch, 'O');            // its menu bar is still there
}

TEST_F(ToolkitTest, TheWindowBelowAModalBoxTakesNoInput) {
    w.Get<CommandButton>("Go").Click.ListenForLife([&] { kit.MessageBox("Hi", Buttons::OK, ""); });
    w.Get<CommandButton>("Go").SetFocus();
    backend.Press(Key::Enter)
        .Click(w.ClientRow() + 1, w.ClientCol() + 12)
        .Alt('t')
        .Press(Key::Escape);
    kit.Run();
    EXPECT_TRUE(w.Get<CommandButton>("Go").HasFocus());
    EXPECT_EQ(log, "go;");  // the Enter that opened the box, nothing after it
}

TEST_F(ToolkitTest, AQuitInsideAModalBoxAnswersNoAndEndsTheProgram) {
    Answer answer = Answer::Yes;
    w.Get<CommandButton>("Go").Click.ListenForLife(
        [&] { answer = kit.MessageBox("Sure?", Buttons::YesNo, "Q"); });
    w.Get<CommandButton>("Go").SetFocus();
    backend.Press(Key::Enter).Press(Key::Quit);
    kit.Run();
    EXPECT_EQ(answer, Answer::No);
    EXPECT_TRUE(kit.Ended());
}

TEST_F(ToolkitTest, ARunOfEventsIsDrawnOnceWhateverTheProcedureDid) {
    ListBox& list = w.Get<ListBox>("List");
    list.SetVisible(-1);
    std::vector<std::string> items;
    for (int i = 0; i < 100000; ++i) items.push_back("line " + std::to_string(i));
    list.AddItems(items);
    w.Get<CommandButton>("Go").Click.ListenForLife([&] {
        for (int i = 0; i < list.ListCount(); ++i) list.SetListIndex(i);
    });
    w.Get<CommandButton>("Go").SetFocus();
    backend.Press(Key::Enter).Type(" ");
    kit.Run();
    EXPECT_EQ(backend.Presents(), 1);
    EXPECT_EQ(list.ListIndex(), 99999);
}

TEST_F(ToolkitTest, TheWindowFrameTitleAndClientOrigin) {
    kit.Run();
    const Screen& s = backend.LastScreen();
    EXPECT_EQ(s.RowText(0, 2, 3), "[\xFE]");
    EXPECT_NE(s.RowText(0).find("Test Window"), std::string::npos);
    EXPECT_EQ(w.ClientRow(), 2);
    EXPECT_EQ(w.ClientCol(), 3);
    EXPECT_EQ(s.At(19, 2).ch, box::kBottomLeft);
    EXPECT_EQ(s.At(5, 2).ch, box::kVertical);
    EXPECT_EQ(s.At(2, 3).ch, box::kTopLeft);  // box A's frame at client (0,0)
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(ToolkitTest, AReadableSourceRunsItsProcedureOnTheLoopAndTheScreenFollows) {
    kit.AddSource(7, [&] { A().SetText("W1AW"); });
    EXPECT_EQ(backend.Watched(), std::set<int>{7});
    const int drawn = backend.Presents();
    backend.Fire(7).Fire(8);  // 8 is no source: nothing happens
    kit.Run();
    EXPECT_EQ(A().Text(), "W1AW");
    EXPECT_GT(backend.Presents(), drawn);
    EXPECT_EQ(backend.LastScreen().RowText(w.ClientRow() + 1, w.ClientCol() + 1, 4), "W1AW");
    // A source that removes itself while it runs is not run again.
    kit.AddSource(9, [&] {
        log += "nine;";
        kit.RemoveSource(9);
    });
    backend.Fire(9).Fire(9);
    kit.Run();
    EXPECT_EQ(log, "nine;");
    EXPECT_EQ(backend.Watched(), std::set<int>{7});
    kit.RemoveSource(7);
    EXPECT_TRUE(backend.Watched().empty());
}

TEST_F(ToolkitTest, TheAfterEventProcedureSeesWhereEachKeyLeftTheFocusInModalBoxesToo) {
    std::vector<std::string> seen;
    kit.SetAfterEvent(
        [&] { seen.push_back(w.Focused()->Name() + (kit.ModalOpen() ? "+box" : "")); });
    // Two keys typed at once: the procedure runs between them.
    backend.Press(Key::Tab).Press(Key::Tab).Press(Key::Enter).Type("y");
    w.Get<CommandButton>("Go").Click.ListenForLife(
        [&] { kit.MessageBox("Sure?", Buttons::YesNo, ""); });
    kit.Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "Go", "Go+box", "Go"}));
}

TEST_F(ToolkitTest, TimersRunWhenDueAndSetHowLongTheBackendMayWait) {
    std::chrono::milliseconds now{1000};
    kit.SetMonotonicClock([&] { return now; });
    int ticks = 0;
    const int timer = kit.AddTimer(std::chrono::milliseconds(250), [&] { ++ticks; });
    backend.Tick();
    kit.Run();
    EXPECT_EQ(ticks, 0);  // not due yet
    EXPECT_EQ(backend.WaitLimit(), 250);
    now += std::chrono::milliseconds(100);
    backend.Press(Key::Tab);
    kit.Run();
    EXPECT_EQ(backend.WaitLimit(), 150);
    // Late by more than a period: it runs once, and its next time counts from now.
    now += std::chrono::milliseconds(700);
    backend.Tick();
    kit.Run();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(backend.WaitLimit(), 250);
    // Keys that never let the wait end do not hold a due timer back.
    now += std::chrono::milliseconds(250);
    backend.Press(Key::Tab);
    kit.Run();
    EXPECT_EQ(ticks, 2);
    kit.RemoveTimer(timer);
    EXPECT_EQ(backend.WaitLimit(), -1);
}

}  // namespace
}  // namespace qx
