#include "log/log_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/text/text.h"

namespace qx {
namespace {

void Limit(std::string& entry) {
    if (entry.size() > kMaxTextLength) entry.resize(kMaxTextLength);
}

std::string QuotedText(std::string_view text) {
    std::string entry;
    if (std::memchr(text.data(), '\0', text.size()) == nullptr) {
        entry.assign(text.substr(0, kMaxTextLength));
        return entry;
    }
    entry.reserve(std::min(text.size(), kMaxTextLength));
    for (char c : text) {
        if (c != '\0') entry += c;
    }
    Limit(entry);
    return entry;
}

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
    explicit Reader(std::string_view data) : data_(data) {}

    // False at the end of the data.
    bool SkipSpaces() {
        if (At(' ')) tail_ = kAtBoundary;
        while (At(' ')) ++pos_;
        return pos_ < data_.size();
    }

    std::string Quoted() {
        ++pos_;
        const std::size_t close = data_.find('"', pos_);
        if (close == std::string_view::npos) {
            tail_ = kInsideQuotes;
            std::string entry = QuotedText(data_.substr(pos_));
            pos_ = data_.size();
            return entry;
        }
        std::string entry = QuotedText(data_.substr(pos_, close - pos_));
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

    std::string Unquoted() {
        std::string entry;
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
            if (afterLineFeed || (c == '\t' && entry.empty())) continue;
            entry += c;
        }
        // The data ended right after a line feed: a CR there would not end the
        // entry, so an append must begin with a comma.
        if (afterLineFeed) tail_ = kAfterLineFeed;
        entry.resize(TrimTrailingSpaces(entry).size());
        Limit(entry);
        return entry;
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

    std::string_view data_;
    std::size_t pos_ = 0;
    std::string_view tail_ = kAtBoundary;
};

}  // namespace

std::size_t LogDataEnd(std::string_view bytes) {
    return std::min(bytes.find(kEndOfData), bytes.size());
}

LogReading ReadLog(std::string_view bytes) {
    bytes = bytes.substr(0, LogDataEnd(bytes));
    LogReading reading;
    // A normal entry takes 69 bytes; the vector grows past this guess when needed.
    reading.entries.reserve(bytes.size() / 64 + 1);
    Reader reader(bytes);
    while (reader.SkipSpaces()) {
        reading.entries.push_back(reader.AtQuote() ? reader.Quoted() : reader.Unquoted());
    }
    reading.separator = reader.tail();
    return reading;
}

std::vector<std::string> ReadLogEntries(std::string_view bytes) {
    return std::move(ReadLog(bytes).entries);
}

std::string_view SeparatorBeforeAppend(std::string_view bytes) { return ReadLog(bytes).separator; }

}  // namespace qx
