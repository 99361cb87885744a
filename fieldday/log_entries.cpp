// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldday/log_entries.h"

#include <utility>

#include "core/log_reader.h"

namespace qx::fd {

LogEntries::LogEntries(std::initializer_list<std::string> entries) {
    for (const std::string& entry : entries) push_back(entry);
}

LogEntries::LogEntries(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) push_back(entry);
}

LogEntries LogEntries::Read(std::string bytes) {
    LogEntries entries;
    Storage& text = entries.Own();
    text.bytes = std::move(bytes);
    LogViews reading = ReadLogViews(text.bytes);
    entries.views_ = std::move(reading.entries);
    text.rebuilt = std::move(reading.rebuilt);  // moving a deque keeps its strings in place
    return entries;
}

void LogEntries::push_back(std::string entry) {
    views_.push_back(Own().made.emplace_back(std::move(entry)));
}

LogEntries::Storage& LogEntries::Own() {
    if (!text_) text_ = std::make_shared<Storage>();
    return *text_;
}

}  // namespace qx::fd
