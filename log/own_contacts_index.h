// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the own station's contacts in the dupe index as the contact store
// changes: a contact recorded is added, and after a Delete or a log read anew
// the station's contacts are taken from the store again.
#include <functional>

#include "log/club/dupe_index.h"
#include "log/contact_store.h"

namespace qx {

class OwnContactsIndex final : public ContactStore::Listener {
public:
    // `changed` runs after each change of the index (the notice looks again).
    OwnContactsIndex(ContactStore& contacts, DupeIndex& index, StationId own,
                     std::function<void()> changed = {});
    ~OwnContactsIndex();
    OwnContactsIndex(const OwnContactsIndex&) = delete;
    OwnContactsIndex& operator=(const OwnContactsIndex&) = delete;

    void ItemInserted(int index) override;
    void ItemRemoved(int index) override;
    void ItemsReplaced() override;

private:
    ContactStore& contacts_;
    DupeIndex& index_;
    StationId own_;
    std::function<void()> changed_;
};

}  // namespace qx
