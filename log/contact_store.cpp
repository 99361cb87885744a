// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/contact_store.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/collate.h"
#include "platform/text/cp850.h"
#include "platform/text/text.h"

namespace qx {
namespace {
constexpr std::size_t kKeyLength = 8;
}  // namespace

bool LineKeyMatches(std::string_view line, std::string_view searchKey) {
    const std::string_view key = TrimTrailingSpaces(LeftOf(line, kKeyLength));
    if (key.size() != searchKey.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (UpperCase850(static_cast<std::uint8_t>(key[i])) !=
            static_cast<std::uint8_t>(searchKey[i]))
            return false;
    return true;
}

void ContactStore::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("no contact " + std::to_string(index) + " in a store of " +
                                std::to_string(Count()));
}

std::string_view ContactStore::Line(int index) const {
    CheckIndex(index);
    return lines_.At(index);
}

int ContactStore::Insert(std::string_view line) {
    if (Held()) {
        waiting_.emplace_back(line);
        return -1;
    }
    const int index = lines_.Insert(line);
    for (Listener* l : listeners_) l->ItemInserted(index);
    return index;
}

void ContactStore::Add(const std::vector<std::string>& lines) {
    lines_.InsertMany(lines);
    TellReplaced();
}

void ContactStore::Add(std::string&& bytes, const std::vector<std::string_view>& lines) {
    lines_.InsertMany(std::move(bytes), lines);
    TellReplaced();
}

void ContactStore::ReplaceAll(std::string&& bytes, const std::vector<std::string_view>& lines) {
    lines_ = TextList(true);
    lines_.InsertMany(std::move(bytes), lines);
    TellReplaced();
}

void ContactStore::Release() {
    if (--holds_ > 0) return;
    std::vector<std::string> waiting;
    waiting.swap(waiting_);
    for (const std::string& line : waiting) Insert(line);
}

void ContactStore::TellReplaced() {
    for (Listener* l : listeners_) l->ItemsReplaced();
}

void ContactStore::Remove(int index) {
    CheckIndex(index);
    lines_.Erase(index);
    for (Listener* l : listeners_) l->ItemRemoved(index);
}

int ContactStore::FindCall(std::string_view callSign) const {
    const std::string searchKey = UpperCase850(TrimTrailingSpaces(callSign));
    // A line of 8 bytes or more matches exactly when its collation prefix, the
    // upper-cased first 8 bytes, is the call sign padded with spaces (only the
    // space upper-cases to a space). A prefix that ends in a zero byte may
    // belong to a shorter line, whose text is then compared itself.
    const bool byPrefix =
        searchKey.size() <= kKeyLength && searchKey.find('\0') == std::string::npos;
    const std::uint64_t padded = CollationPrefix(
        searchKey + std::string(kKeyLength - std::min(kKeyLength, searchKey.size()), ' '));
    for (int i = 0; i < Count(); ++i) {
        const std::uint64_t prefix = lines_.PrefixKey(i);
        if (byPrefix ? prefix == padded ||
                           ((prefix & 0xFF) == 0 && LineKeyMatches(lines_.At(i), searchKey))
                     : LineKeyMatches(lines_.At(i), searchKey))
            return i;
    }
    return -1;
}

void ContactStore::RemoveListener(Listener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                     listeners_.end());
}

}  // namespace qx
