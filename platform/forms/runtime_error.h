// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolkit's run-time errors: one exception type carrying the classic code
// and message. A caller may trap them where it can repeat the failed step (the
// report's printer recovery does); untrapped, they end the program at the top
// level, which restores the terminal, prints the message and exits with 1.
#include <stdexcept>
#include <string>

namespace qx {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kInvalidPropertyArrayIndex = 381;

RuntimeError IllegalFunctionCall();        // 5 "Illegal function call"
RuntimeError InvalidPropertyArrayIndex();  // 381 "Invalid property array index"

}  // namespace qx
