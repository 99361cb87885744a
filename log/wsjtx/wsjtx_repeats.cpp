// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/wsjtx/wsjtx_repeats.h"

namespace qx::wsjtx {

auto RepeatFilter::KeyOf(const QsoLogged& qso) {
    const DateTime& t = qso.timeOff;
    // A call longer than any call sign is kept by its beginning, so that what
    // is remembered stays small whatever the datagrams hold.
    return Key(qso.dxCall.substr(0, kCallKept), t.julianDay, t.milliseconds, t.offsetSeconds,
               t.local, qso.txFrequencyHz);
}

bool RepeatFilter::Contains(const QsoLogged& qso) const { return seen_.contains(KeyOf(qso)); }

void RepeatFilter::Add(const QsoLogged& qso) {
    auto [where, added] = seen_.insert(KeyOf(qso));
    if (!added) return;
    order_.push_back(where);
    if (order_.size() > capacity_) {
        seen_.erase(order_.front());
        order_.pop_front();
    }
}

}  // namespace qx::wsjtx
