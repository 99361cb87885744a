// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/own_contacts_index.h"

#include <vector>

namespace qx {

OwnContactsIndex::OwnContactsIndex(ContactStore& contacts, DupeIndex& index, StationId own,
                                   std::function<void()> changed)
    : contacts_(contacts), index_(index), own_(own), changed_(std::move(changed)) {
    ItemsReplaced();
    contacts_.AddListener(*this);
}

OwnContactsIndex::~OwnContactsIndex() { contacts_.RemoveListener(*this); }

void OwnContactsIndex::ItemInserted(int index) {
    index_.Add(own_, contacts_.Line(index));
    if (changed_) changed_();
}

// The line is gone from the store by now: the station is taken whole again.
void OwnContactsIndex::ItemRemoved(int /*index*/) { ItemsReplaced(); }

void OwnContactsIndex::ItemsReplaced() {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(contacts_.Count()));
    for (int i = 0; i < contacts_.Count(); ++i) lines.push_back(contacts_.Line(i));
    index_.Replace(own_, lines);
    if (changed_) changed_();
}

}  // namespace qx
