// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/log_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/text/text.h"

namespace qx {
namespace {

// Where the reader stands when the data ends, as the bytes an append must
// write first.
constexpr std::string_view kAtBoundary = "";
constexpr std::string_view kAfterClosingQuote = "\r\n";
constexpr std::string_view kInsideQuotes = "\"\r\n";
constexpr std::string_view kInsideUnquoted = "\r\n";
constexpr std::string_view kAfterCarriageReturn = "\n";
constexpr std::string_view kAfterLineFeed = ",";

class Reader {
public:
    Reader(std::string_view data, std::deque<std::string>& rebuilt)
        : data_(data), rebuilt_(rebuilt) {}

    // False at the end of the data.
    bool SkipSpaces() {
        if (At(' ')) tail_ = kAtBoundary;
        while (At(' ')) ++pos_;
        return pos_ < data_.size();
    }

    std::string_view Quoted() {
        ++pos_;
        const std::size_t close = data_.find('"', pos_);
        if (close == std::string_view::npos) {
            tail_ = kInsideQuotes;
            const std::string_view entry = QuotedText(data_.substr(pos_));
            pos_ = data_.size();
            return entry;
        }
        const std::string_view entry = QuotedText(data_.substr(pos_, close - pos_));
        pos_ = close + 1;
        while (At(' ')) ++pos_;
        tail_ = kAfterClosingQuote;
        if (At(',')) {
            ++pos_;
            tail_ = kAtBoundary;
        } else if (At('\r')) {
            ConsumeLineEnd();
        }
        return entry;
    }

    // The entry is the bytes it keeps from `start` on while no line feed has
    // been dropped after its first kept byte; from then on a rebuilt copy.
    std::string_view Unquoted() {
        std::size_t start = pos_;
        std::size_t end = pos_;
        std::string* copy = nullptr;
        bool afterLineFeed = false;
        tail_ = kInsideUnquoted;
        while (pos_ < data_.size()) {
            const char c = data_[pos_];
            if (c == ',') {
                ++pos_;
                tail_ = kAtBoundary;
                afterLineFeed = false;
                break;
            }
            if (c == '\r' && !afterLineFeed) {
                ConsumeLineEnd();
                break;
            }
            ++pos_;
            afterLineFeed = c == '\n';
            const bool empty = copy ? copy->empty() : start == end;
            if (afterLineFeed || (c == '\t' && empty)) {
                if (empty) {
                    start = end = pos_;
                } else if (!copy) {
                    copy = &rebuilt_.emplace_back(data_.substr(start, end - start));
                }
                continue;
            }
            if (copy)
                *copy += c;
            else
                end = pos_;
        }
        // The data ended right after a line feed: a CR there would not end the
        // entry, so an append must begin with a comma.
        if (afterLineFeed) tail_ = kAfterLineFeed;
        const std::string_view entry =
            copy ? std::string_view(*copy) : data_.substr(start, end - start);
        return TrimTrailingSpaces(entry.substr(0, kMaxTextLength));
    }

    bool AtQuote() const { return At('"'); }
    std::string_view tail() const { return tail_; }

private:
    bool At(char c) const { return pos_ < data_.size() && data_[pos_] == c; }

    void ConsumeLineEnd() {
        ++pos_;
        tail_ = kAfterCarriageReturn;
        if (At('\n')) {
            ++pos_;
            tail_ = kAtBoundary;
        }
    }

    // Between quotes every byte but NUL is kept.
    std::string_view QuotedText(std::string_view text) {
        if (std::memchr(text.data(), '\0', text.size()) == nullptr)
            return text.substr(0, kMaxTextLength);
        std::string& entry = rebuilt_.emplace_back();
        entry.reserve(std::min(text.size(), kMaxTextLength));
        for (char c : text) {
            if (c != '\0' && entry.size() < kMaxTextLength) entry += c;
        }
        return entry;
    }

    std::string_view data_;
    std::deque<std::string>& rebuilt_;
    std::size_t pos_ = 0;
    std::string_view tail_ = kAtBoundary;
};

}  // namespace

std::size_t LogDataEnd(std::string_view bytes) {
    return std::min(bytes.find(kEndOfData), bytes.size());
}

LogViews ReadLogViews(std::string_view bytes) {
    bytes = bytes.substr(0, LogDataEnd(bytes));
    LogViews reading;
    // A normal entry takes 69 bytes; the vector grows past this guess when needed.
    reading.entries.reserve(bytes.size() / 64 + 1);
    Reader reader(bytes, reading.rebuilt);
    while (reader.SkipSpaces()) {
        reading.entries.push_back(reader.AtQuote() ? reader.Quoted() : reader.Unquoted());
    }
    reading.separator = reader.tail();
    return reading;
}

LogReading ReadLog(std::string_view bytes) {
    const LogViews views = ReadLogViews(bytes);
    LogReading reading;
    reading.entries.assign(views.entries.begin(), views.entries.end());
    reading.separator = views.separator;
    return reading;
}

std::vector<std::string> ReadLogEntries(std::string_view bytes) {
    return std::move(ReadLog(bytes).entries);
}

std::string_view SeparatorBeforeAppend(std::string_view bytes) { return ReadLog(bytes).separator; }

}  // namespace qx
