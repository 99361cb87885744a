// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/screen.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(Screen, FrameDrawsCodePageBoxCharactersAndClips) {
    Screen s;
    s.Frame(0, 78, 3, 4, Attr(3, 0));
    EXPECT_EQ(s.At(0, 78).ch, box::kTopLeft);
    EXPECT_EQ(s.At(1, 78).ch, box::kVertical);
    EXPECT_EQ(s.At(2, 79).ch, box::kHorizontal);
    EXPECT_EQ(s.At(0, 78).attr, Attr(3, 0));
    s.PutText(24, 77, "abcdef", Attr(1, 15));
    EXPECT_EQ(s.RowText(24, 77, 3), "abc");
}

}  // namespace
}  // namespace qx
