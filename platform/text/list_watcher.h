// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is told of each change of a list of texts, after it happened: a list
// box showing the list keeps its selection on the same item with it.
namespace qx {

class ListWatcher {
public:
    // An item now stands at `index`; those from there on moved down by one.
    virtual void ItemInserted(int index) = 0;
    // The item at `index` left; those after it moved up by one.
    virtual void ItemRemoved(int index) = 0;
    // Many changed at once (a log loaded): the items are to be taken as new.
    virtual void ItemsReplaced() = 0;

protected:
    ~ListWatcher() = default;
};

}  // namespace qx
