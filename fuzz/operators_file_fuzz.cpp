// SPDX-License-Identifier: GPL-3.0-or-later
// The operators' file on any bytes: it comes from every laptop's station
// folder. A broken rule aborts, which libFuzzer reports with the input.
//   - reading never throws;
//   - a line is a sign-on or an error, never both, and errors name lines of
//     the text in order;
//   - a sign-on written back reads as the same sign-on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/operators_file.h"
#include "fuzz/require.h"

namespace {

using qx::fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qx::fd::OperatorsFile file;
    try {
        file = qx::fd::ParseOperatorsFile(text);
    } catch (...) {
        Require(false, "reading never throws");
    }
    const std::size_t lines =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    Require(file.signOns.size() + file.errors.size() <= lines, "one result at most a line");
    for (std::size_t i = 0; i < file.errors.size(); ++i) {
        Require(file.errors[i].line >= 1 && file.errors[i].line <= lines, "an error names a line");
        Require(i == 0 || file.errors[i - 1].line < file.errors[i].line, "errors in line order");
    }
    for (const qx::fd::SignOn& signOn : file.signOns) {
        const qx::fd::OperatorsFile again =
            qx::fd::ParseOperatorsFile(qx::fd::OperatorsLine(signOn));
        Require(again.errors.empty() && again.signOns.size() == 1 && again.signOns[0] == signOn,
                "a sign-on written back reads the same");
    }
    return 0;
}
