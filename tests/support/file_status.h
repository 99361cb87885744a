// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file operation's status as a test assertion: EXPECT_TRUE(IsOk(log.Append(...)))
// prints the error when there is one.
#include <gtest/gtest.h>

#include "platform/files/file_io.h"

namespace qx::testing {

inline ::testing::AssertionResult IsOk(const FileStatus& status) {
    if (status.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << status.Describe();
}

}  // namespace qx::testing
