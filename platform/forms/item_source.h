// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a list box shows: a count of items and the text of each. The items
// live in the source; the list box keeps only what a widget keeps (its top
// row and its selection). A source whose items change elsewhere tells the
// list box of every change (Watch), so that the selection stays on its item;
// the toolkit draws the change with the next frame.
#include <string_view>

#include "platform/text/list_watcher.h"

namespace qx {

class ItemSource {
public:
    ItemSource() = default;
    ItemSource(const ItemSource&) = delete;
    ItemSource& operator=(const ItemSource&) = delete;
    virtual ~ItemSource() = default;

    virtual int Count() const = 0;
    // The text of the item at `index`, 0..Count()-1; valid until the next change.
    virtual std::string_view Item(int index) const = 0;
    // From now on `watcher` (null: nobody) is told of every change made
    // other than through the list box.
    virtual void Watch(ListWatcher* /*watcher*/) {}
};

}  // namespace qx
