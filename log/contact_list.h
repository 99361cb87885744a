// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contact list `List1` showing the contact store: the list box draws the
// store's lines and keeps its selection on the same line as lines come and go,
// from the window's procedures or from anywhere else on the event loop.
#include <memory>

#include "log/contact_store.h"
#include "platform/forms/list_box.h"

namespace qx {

// From now on `List1` shows `store`, which must outlive the list box.
void ShowContacts(ListBox& List1, ContactStore& store);

// The store's lines as an item source, for a reader that goes through them in
// the list's order (the report); it must not outlive the store.
std::unique_ptr<ItemSource> ContactLines(ContactStore& store);

}  // namespace qx
