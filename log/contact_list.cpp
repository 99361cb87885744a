// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/contact_list.h"

#include <memory>

namespace qx {
namespace {

class ContactSource final : public ItemSource {
public:
    explicit ContactSource(ContactStore& store) : store_(store) {}
    ~ContactSource() override { Watch(nullptr); }

    int Count() const override { return store_.Count(); }
    std::string_view Item(int index) const override { return store_.Line(index); }
    void Watch(ListWatcher* watcher) override {
        if (watcher_) store_.RemoveListener(*watcher_);
        watcher_ = watcher;
        if (watcher_) store_.AddListener(*watcher_);
    }

private:
    ContactStore& store_;
    ListWatcher* watcher_ = nullptr;
};

}  // namespace

void ShowContacts(ListBox& List1, ContactStore& store) { List1.ShowItems(ContactLines(store)); }

std::unique_ptr<ItemSource> ContactLines(ContactStore& store) {
    return std::make_unique<ContactSource>(store);
}

}  // namespace qx
