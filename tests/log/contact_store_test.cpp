// SPDX-License-Identifier: GPL-3.0-or-later
// The contact store on its own, without any window: where a line goes, the
// letter-case rule, removal, the call search, what its listeners are told; and
// a list box that shows it keeping its selection on the same line.
#include "log/contact_store.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "log/contact_list.h"
#include "platform/forms/list_box.h"
#include "platform/forms/toolkit.h"
#include "platform/testing/headless_backend.h"

namespace qx {
namespace {

using Lines = std::vector<std::string>;

TEST(ContactStore, InsertsBeforeTheFirstLineGreaterOrEqualWithCaseIgnored) {
    struct Case {
        Lines present;
        std::string inserted;
        int index;
    };
    const Case cases[] = {
        {{}, "W1AW", 0},
        {{"K1ABC", "W1AW"}, "N0XX", 1},
        {{"K1ABC", "W1AW"}, "A1", 0},
        {{"K1ABC", "W1AW"}, "ZZ9", 2},
        {{"K1ABC", "W1AW"}, "w1aw", 1},   // equal but for case: before its equal
        {{"K1ABC", "W1AW"}, "W1AW", 1},   // an equal line goes first
        {{"K1ABC", "W1AW"}, "W1A", 1},    // a line that begins another sorts first
        {{"K1ABC", "W1AW"}, "W1AWX", 2},  // and one that goes on after it, after
        {{"\x82T1"}, "\x90T0", 0},        // e acute upper-cases to E acute
    };
    for (const Case& c : cases) {
        ContactStore store;
        store.Add(c.present);
        EXPECT_EQ(store.Insert(c.inserted), c.index) << c.inserted;
        EXPECT_EQ(store.Line(c.index), c.inserted);
        EXPECT_EQ(store.Count(), static_cast<int>(c.present.size()) + 1);
    }
}

TEST(ContactStore, ManyAtOnceAreInTheOrderOfOneByOne) {
    const Lines lines = {"b", "A", "a", "c", "B", "a ", "", "b", "W1AW", "w1aw"};
    ContactStore many, one;
    many.Add(lines);
    for (const std::string& line : lines) one.Insert(line);
    EXPECT_EQ(many.Lines(), one.Lines());
    // A loaded log's bytes are kept as read; a view outside them is copied.
    std::string bytes = "W1AW K1ABC";
    const std::string elsewhere = "N0XX";
    const std::vector<std::string_view> views = {std::string_view(bytes).substr(0, 4),
                                                 std::string_view(bytes).substr(5), elsewhere};
    ContactStore loaded;
    loaded.Add(std::move(bytes), views);
    EXPECT_EQ(loaded.Lines(), (Lines{"K1ABC", "N0XX", "W1AW"}));
}

TEST(ContactStore, RemovesAtAnIndexAndRefusesOneOutsideTheStore) {
    ContactStore store;
    store.Add(Lines{"A1", "B2", "C3"});
    store.Remove(1);
    EXPECT_EQ(store.Lines(), (Lines{"A1", "C3"}));
    store.Remove(1);
    store.Remove(0);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_THROW(store.Remove(0), std::out_of_range);
    EXPECT_THROW((void)store.Line(-1), std::out_of_range);
}

TEST(ContactStore, FindsTheFirstLineOfACallWhateverTheCaseAndTrailingSpaces) {
    ContactStore store;
    store.Add(Lines{"W1AW       3A", "K1ABC      2A", "w1aw       1D", "W1AWX      1A", "W1"});
    // K1ABC, W1, w1aw 1D, W1AW 3A, W1AWX: the first of the two W1AW lines.
    EXPECT_EQ(store.FindCall("w1aw"), 2);
    EXPECT_EQ(store.FindCall("W1AW  "), 2);
    EXPECT_EQ(store.FindCall("k1abc"), 0);
    EXPECT_EQ(store.FindCall("w1"), 1);  // a line shorter than the key
    EXPECT_EQ(store.FindCall("W1A"), -1);
    EXPECT_EQ(store.FindCall("N0XX"), -1);
}

class Recorder final : public ContactStore::Listener {
public:
    void ItemInserted(int index) override { told.push_back("+" + std::to_string(index)); }
    void ItemRemoved(int index) override { told.push_back("-" + std::to_string(index)); }
    void ItemsReplaced() override { told.push_back("all"); }
    std::vector<std::string> told;
};

TEST(ContactStore, TellsItsListenersOfEveryChange) {
    ContactStore store;
    Recorder recorder;
    store.AddListener(recorder);
    store.Add(Lines{"B2", "D4"});
    store.Insert("C3");
    store.Remove(0);
    store.RemoveListener(recorder);
    store.Insert("A1");
    EXPECT_EQ(recorder.told, (std::vector<std::string>{"all", "+1", "-0"}));
}

TEST(ContactStore, LinesInsertedWhileHeldTakeTheirPlacesWhenTheLastHoldEnds) {
    ContactStore store;
    store.Add(Lines{"B2", "D4"});
    Recorder recorder;
    store.AddListener(recorder);
    {
        const ContactStore::Hold outer(store);
        {
            const ContactStore::Hold inner(store);
            EXPECT_EQ(store.Insert("C3"), -1);
            EXPECT_EQ(store.Insert("A1"), -1);
        }
        EXPECT_TRUE(store.Held());
        EXPECT_EQ(store.Lines(), (Lines{"B2", "D4"}));
    }
    EXPECT_FALSE(store.Held());
    EXPECT_EQ(store.Lines(), (Lines{"A1", "B2", "C3", "D4"}));
    EXPECT_EQ(recorder.told, (std::vector<std::string>{"+1", "+0"}));
    store.RemoveListener(recorder);
}

// A window with a list box of three rows, List1, for a store.
struct ListWindow {
    ListWindow() {
        WindowDef def{.name = "W", .height = 10, .width = 40};
        def.controls = {{.index = 1,
                         .name = "List1",
                         .kind = ControlKind::ListBox,
                         .height = 3,
                         .width = 30,
                         .sorted = true}};
        w = &kit.Create(def);
    }
    ContactStore store;
    HeadlessBackend backend;
    Toolkit kit{backend, "Quorvex"};
    Window* w = nullptr;
};

TEST(ContactList, LinesComingInAboveAScrolledListLeaveTheViewOnItsLines) {
    ListWindow f;
    ContactStore& store = f.store;
    Toolkit& kit = f.kit;
    Window& w = *f.w;
    ListBox& List1 = w.Get<ListBox>("List1");
    store.Add(Lines{"M1", "N2", "P3", "Q4", "R5", "S6"});
    ShowContacts(List1, store);
    List1.SetListIndex(4);  // R5, shown on the list's last row: P3 Q4 R5
    ASSERT_EQ(List1.TopIndex(), 2);
    // Many contacts from outside, all sorting before the lines shown.
    for (const char* line : {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8"}) store.Insert(line);
    EXPECT_EQ(List1.Text(), "R5");
    EXPECT_EQ(List1.List(List1.TopIndex()), "P3");
    kit.Show(w);
    const Screen& screen = kit.Render();
    EXPECT_EQ(screen.RowText(w.ClientRow() + 2, w.ClientCol(), 2), "R5");
    // A line coming in among the lines shown takes its place there.
    store.Insert("Q5");
    EXPECT_EQ(List1.List(List1.TopIndex()), "P3");
    EXPECT_EQ(List1.Text(), "R5");
    // And one leaving from above it too.
    store.Remove(0);
    EXPECT_EQ(List1.List(List1.TopIndex()), "P3");
}

TEST(ContactList, TheSelectionStaysOnItsLineAsLinesComeAndGo) {
    ListWindow f;
    ContactStore& store = f.store;
    Toolkit& kit = f.kit;
    Window& w = *f.w;
    ListBox& List1 = w.Get<ListBox>("List1");
    store.Add(Lines{"B2", "D4"});
    ShowContacts(List1, store);
    EXPECT_EQ(List1.Items(), store.Lines());
    List1.SetListIndex(1);
    store.Insert("A1");  // before the selection: it moves down with its line
    EXPECT_EQ(List1.Text(), "D4");
    store.Insert("E5");
    EXPECT_EQ(List1.Text(), "D4");
    store.Remove(0);
    EXPECT_EQ(List1.Text(), "D4");
    store.Remove(List1.ListIndex());  // the selected line itself
    EXPECT_EQ(List1.ListIndex(), -1);
    EXPECT_EQ(List1.ListCount(), 2);
    // The list's own items are gone: it is edited only through the store.
    EXPECT_THROW(List1.AddItem("X"), std::logic_error);
    kit.Show(w);
    const Screen& screen = kit.Render();
    EXPECT_EQ(screen.RowText(w.ClientRow(), w.ClientCol(), 2), "B2");
}

}  // namespace
}  // namespace qx
