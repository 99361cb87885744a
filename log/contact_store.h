// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contact store: the contact lines of the log in the contact list's order,
// the only copy of them in memory. The contact list (List1) shows it, Find and
// Delete search and change it, the report reads it; code that brings contacts
// from elsewhere inserts them here and the list follows.
//
// The order is the collating order with letter case ignored: a new line goes
// before the first line that is greater than or equal to it, so the later of
// two equal lines stands first. Inserting or removing a line costs a few
// thousand moves at most, however many contacts there are; a line costs 16
// bytes besides its text, and the bytes of a loaded log are kept as read.
//
// One thread uses a store: the event loop's. Listeners (the contact list, an
// index of calls) are told of every change after it happened; a listener must
// leave (RemoveListener) before the store ends.
//
// A reader that goes through the lines by index while modal boxes may run the
// event loop (the report, whose printer alert waits for the operator) holds
// the store: lines inserted meanwhile (contacts from WSJT-X) wait, and take
// their places, in the order they came, when the last hold ends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/list_watcher.h"
#include "platform/text/text_list.h"

namespace qx {

// True when the line's key (its first 8 characters, trailing spaces removed,
// upper case) equals `searchKey`, which is already trimmed and upper-cased.
bool LineKeyMatches(std::string_view line, std::string_view searchKey);

class ContactStore {
public:
    // Told of every change: ItemInserted, ItemRemoved, and ItemsReplaced
    // after many lines came at once.
    using Listener = ListWatcher;

    ContactStore() = default;
    ContactStore(const ContactStore&) = delete;
    ContactStore& operator=(const ContactStore&) = delete;

    int Count() const { return lines_.Count(); }
    // The line at `index`; std::out_of_range outside 0..Count()-1. Valid
    // while the store lives.
    std::string_view Line(int index) const;
    // A copy of every line, in order.
    std::vector<std::string> Lines() const { return lines_.Copy(); }

    // Puts the line in its place and returns its index; while the store is
    // held, keeps it for the end of the hold and returns -1.
    int Insert(std::string_view line);
    // Many lines at once, as if inserted one by one in this order.
    void Add(const std::vector<std::string>& lines);
    // The entries of a log as read: the views that lie in `bytes` are kept
    // there without a copy.
    void Add(std::string&& bytes, const std::vector<std::string_view>& lines);
    // std::out_of_range outside 0..Count()-1.
    void Remove(int index);
    // The lines become exactly those of a log read anew (ItemsReplaced).
    void ReplaceAll(std::string&& bytes, const std::vector<std::string_view>& lines);

    // The first line whose call-sign columns (the first 8, trailing spaces
    // removed, upper case) equal `callSign` (trailing spaces removed, upper
    // case), or -1.
    int FindCall(std::string_view callSign) const;

    // Holds the store for as long as it lives.
    class Hold {
    public:
        explicit Hold(ContactStore& store) : store_(store) { ++store_.holds_; }
        ~Hold() { store_.Release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ContactStore& store_;
    };
    bool Held() const { return holds_ > 0; }

    void AddListener(Listener& listener) { listeners_.push_back(&listener); }
    void RemoveListener(Listener& listener);

private:
    void CheckIndex(int index) const;
    void TellReplaced();
    void Release();

    TextList lines_{true};
    std::vector<Listener*> listeners_;
    int holds_ = 0;
    std::vector<std::string> waiting_;  // inserted while held
};

}  // namespace qx
