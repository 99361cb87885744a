// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The QSO Logged messages already taken, so that one WSJT-X sends again (it
// does when the operator logs the same contact once more) is logged once. A
// message is the same when its DX call, time off and Tx frequency are. The
// memory is bounded: the oldest of `capacity` remembered messages is
// forgotten first, which a Field Day station's digital contacts do not reach
// in practice.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <tuple>

#include "log/wsjtx/wsjtx_datagram.h"

namespace qx::wsjtx {

class RepeatFilter {
public:
    explicit RepeatFilter(std::size_t capacity = 4096) : capacity_(capacity) {}

    // Whether `qso` was taken before; one is remembered once it is logged, so
    // that a contact that could not be written is taken when sent again.
    bool Contains(const QsoLogged& qso) const;
    void Add(const QsoLogged& qso);

    std::size_t Remembered() const { return order_.size(); }

private:
    static auto KeyOf(const QsoLogged& qso);
    using Key =
        std::tuple<std::string, std::int64_t, std::uint32_t, std::int32_t, bool, std::uint64_t>;
    static constexpr std::size_t kCallKept = 64;
    std::size_t capacity_;
    std::set<Key> seen_;
    std::deque<std::set<Key>::const_iterator> order_;
};

}  // namespace qx::wsjtx
