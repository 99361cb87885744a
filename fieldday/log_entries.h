// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries of one station log, as views into text they hold themselves:
// the bytes of the file they were read from, or entries made one by one. The
// text is shared by the copies and kept for as long as one of them, or
// anything that holds `Text()`, lives; it only ever grows, so a view into it
// stays valid.
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx::fd {

class LogEntries {
public:
    LogEntries() = default;
    LogEntries(std::initializer_list<std::string> entries);
    LogEntries(const std::vector<std::string>& entries);  // NOLINT: a log made in memory

    // The entries of a log file's `bytes` by the logger's reading rule.
    static LogEntries Read(std::string bytes);

    void push_back(std::string entry);

    std::size_t size() const { return views_.size(); }
    bool empty() const { return views_.empty(); }
    std::string_view operator[](std::size_t i) const { return views_[i]; }
    std::vector<std::string_view>::const_iterator begin() const { return views_.begin(); }
    std::vector<std::string_view>::const_iterator end() const { return views_.end(); }

    // What keeps the views valid.
    std::shared_ptr<const void> Text() const { return text_; }

private:
    struct Storage {
        std::string bytes;                // of the file read
        std::deque<std::string> rebuilt;  // entries the reading rule took bytes out of
        std::deque<std::string> made;     // entries given one by one
    };
    Storage& Own();

    std::shared_ptr<Storage> text_;
    std::vector<std::string_view> views_;
};

}  // namespace qx::fd
