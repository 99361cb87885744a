// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contacts already taken from WSJT-X, so that a QSO Logged it sends again
// (it does when the operator logs the same contact once more) is logged once.
// Two are the same when their contact lines hold the same call, time stamp and
// band/mode: what the line holds is compared, not the datagram's bytes, so a
// call sent again with a control character or a space after it, which the line
// drops or pads away, is still a repeat. The exchange does not count. The
// memory is bounded: the oldest of `capacity` remembered contacts is forgotten
// first, which a Field Day station's digital contacts do not reach in
// practice.
#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <tuple>

#include "log/wsjtx/wsjtx_contact.h"

namespace qx::wsjtx {

class RepeatFilter {
public:
    explicit RepeatFilter(std::size_t capacity = 4096) : capacity_(capacity) {}

    // Whether `contact` was taken before; one is remembered once it is
    // logged, so that a contact that could not be written is taken when sent
    // again.
    bool Contains(const WsjtxContact& contact) const;
    void Add(const WsjtxContact& contact);

    std::size_t Remembered() const { return order_.size(); }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    static Key KeyOf(const WsjtxContact& contact);
    std::size_t capacity_;
    std::set<Key> seen_;
    std::deque<std::set<Key>::const_iterator> order_;
};

}  // namespace qx::wsjtx
