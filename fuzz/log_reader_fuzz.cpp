// SPDX-License-Identifier: GPL-3.0-or-later
// The log reader on any bytes: it never fails, and what it reads obeys the
// rules the log file relies on. A broken rule aborts, which libFuzzer reports
// with the input.
//   - one pass (ReadLog) and the entries alone (ReadLogEntries) agree;
//   - no entry is longer than 32767 bytes or holds a Ctrl-Z;
//   - an entry appended after the data and its separator reads back as one
//     entry of its own, and everything before it as it did;
//   - entries the writer can quote (no double quote, no NUL) read back the
//     same when the log is rewritten from them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/contact_line.h"
#include "core/log_reader.h"
#include "fuzz/require.h"

namespace {

using qx::fuzzing::Require;

bool Quotable(const std::string& entry) {
    return entry.find_first_of(std::string_view("\"\0", 2)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> entries = ReadLogEntries(bytes);
    const LogReading reading = ReadLog(bytes);
    Require(reading.entries == entries, "ReadLog and ReadLogEntries read the same entries");
    Require(reading.separator == SeparatorBeforeAppend(bytes), "ReadLog gives the separator");
    for (const auto& entry : entries) {
        Require(entry.size() <= 32767, "an entry holds at most 32767 bytes");
        Require(entry.find(kEndOfData) == std::string::npos, "no entry holds a Ctrl-Z");
    }

    const std::string_view logData = bytes.substr(0, LogDataEnd(bytes));
    const std::string line = ContactLine("W1AW", "2A CT", "14:05:09 06-27-2026", "20m CW", "Y");
    std::string appended(logData);
    appended += SeparatorBeforeAppend(logData);
    appended += LogEntry(line);
    std::vector<std::string> expected = ReadLogEntries(logData);
    expected.push_back(line);
    Require(ReadLogEntries(appended) == expected, "an appended entry reads back on its own");

    bool quotable = true;
    for (const auto& entry : entries) quotable = quotable && Quotable(entry);
    if (quotable) {
        std::string rewritten;
        for (const auto& entry : entries) rewritten += LogEntry(entry);
        Require(ReadLogEntries(rewritten) == entries, "a rewritten log reads back the same");
    }
    return 0;
}
