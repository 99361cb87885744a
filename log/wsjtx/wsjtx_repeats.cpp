// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/wsjtx/wsjtx_repeats.h"

namespace qx::wsjtx {

// The call, stamp and band/mode are already cut to their columns, so what is
// remembered stays small whatever the datagrams hold.
RepeatFilter::Key RepeatFilter::KeyOf(const WsjtxContact& contact) {
    return Key(contact.callSign, contact.stamp, contact.bandMode);
}

bool RepeatFilter::Contains(const WsjtxContact& contact) const {
    return seen_.contains(KeyOf(contact));
}

void RepeatFilter::Add(const WsjtxContact& contact) {
    auto [where, added] = seen_.insert(KeyOf(contact));
    if (!added) return;
    order_.push_back(where);
    if (order_.size() > capacity_) {
        seen_.erase(order_.front());
        order_.pop_front();
    }
}

}  // namespace qx::wsjtx
