// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

// Readable stand-ins for the terminal's strings: <row,col> moves, {attr}
// styles, each screen byte shown as itself.
FrameEncoder Encoder(bool cornerScrolls = false) {
    TerminalStrings strings;
    strings.moveTo = [](int row, int col) {
        return "<" + std::to_string(row) + "," + std::to_string(col) + ">";
    };
    for (int attr = 0; attr < 256; ++attr) strings.styles[attr] = "{" + std::to_string(attr) + "}";
    strings.plain = "P";
    strings.clear = "C";
    strings.showCursor = "S";
    strings.hideCursor = "H";
    strings.cornerScrolls = cornerScrolls;
    std::array<std::string, 256> glyphs;
    for (int b = 0; b < 256; ++b) glyphs[b] = std::string(1, static_cast<char>(b));
    return FrameEncoder(std::move(strings), std::move(glyphs));
}

Screen Blank() {
    Screen screen;
    screen.Clear(7);
    return screen;
}

TEST(FrameEncoder, FirstFrameClearsAndDrawsEveryCellInOneRun) {
    FrameEncoder encoder = Encoder();
    const std::string frame = encoder.Encode(Blank(), 25, 25, 80);
    // Cleared, one style, 25 rows of 80 spaces, a move only where a row wraps.
    std::string expected = "PC{7}";
    for (int r = 0; r < 25; ++r) {
        if (r > 0) expected += "<" + std::to_string(r) + ",0>";
        expected += std::string(80, ' ');
    }
    EXPECT_EQ(frame, expected + "H");
}

TEST(FrameEncoder, LaterFramesCarryOnlyWhatChanged) {
    FrameEncoder encoder = Encoder();
    Screen screen = Blank();
    encoder.Encode(screen, 25, 25, 80);
    EXPECT_EQ(encoder.Encode(screen, 25, 25, 80), "");

    screen.PutText(3, 10, "AB", 0x1F);
    screen.Put(3, 12, 'C', 7);
    screen.Put(9, 0, 'D', 0x1F);
    EXPECT_EQ(encoder.Encode(screen, 25, 25, 80), "<3,10>{31}AB{7}C<9,0>{31}D");

    screen.SetCursor(3, 11);
    EXPECT_EQ(encoder.Encode(screen, 25, 25, 80), "<3,11>S");
    screen.Put(3, 11, 'x', 0x1F);
    // Written where the cursor stands, which then moves back; already shown.
    EXPECT_EQ(encoder.Encode(screen, 25, 25, 80), "x<3,11>");
}

TEST(FrameEncoder, LastColumnLeavesTheCursorUnknown) {
    FrameEncoder encoder = Encoder();
    Screen screen = Blank();
    encoder.Encode(screen, 25, 25, 80);
    screen.Put(4, 79, 'A', 7);
    screen.Put(5, 0, 'B', 7);
    EXPECT_EQ(encoder.Encode(screen, 25, 25, 80), "<4,79>A<5,0>B");
}

TEST(FrameEncoder, BottomRightCellLeftAloneWhereItScrolls) {
    for (const bool scrolls : {false, true}) {
        FrameEncoder encoder = Encoder(scrolls);
        Screen screen = Blank();
        encoder.Encode(screen, 25, 25, 80);
        screen.Put(24, 79, 'Z', 7);
        screen.Put(23, 79, 'Y', 7);
        EXPECT_EQ(encoder.Encode(screen, 25, 25, 80), scrolls ? "<23,79>Y" : "<23,79>Y<24,79>Z");
        // On a wider terminal the screen's last cell is not its corner.
        screen.Put(24, 79, 'W', 7);
        EXPECT_EQ(encoder.Encode(screen, 25, 25, 100), "<24,79>W");
    }
}

TEST(FrameEncoder, ForgottenOrReleasedTerminalIsDrawnWhole) {
    FrameEncoder encoder = Encoder();
    Screen screen = Blank();
    encoder.Encode(screen, 24, 24, 80);
    encoder.Forget();
    EXPECT_TRUE(encoder.Encode(screen, 24, 24, 80).starts_with("PC{7}"));
    EXPECT_EQ(encoder.Release(), "PH");
    const std::string again = encoder.Encode(screen, 24, 24, 80);
    EXPECT_TRUE(again.starts_with("PC{7}"));
    EXPECT_TRUE(again.ends_with("H"));
    EXPECT_EQ(encoder.Finish(), "PS");
}

}  // namespace
}  // namespace qx
