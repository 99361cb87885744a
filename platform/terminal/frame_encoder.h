// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes that bring the terminal from the frame it shows to the next one,
// built in memory so that a frame goes out in one write: only the cells that
// changed, a cursor movement only where the next changed cell is not where
// the cursor already stands, a style only where it changes. The terminal's own
// strings (cursor addressing, styles, clear) come from its description and are
// given; nothing here knows a terminal type.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/screen.h"

namespace qx {

struct TerminalStrings {
    std::function<std::string(int row, int col)> moveTo;
    // Each attribute byte's style, complete from the terminal's normal style.
    std::array<std::string, 256> styles;
    // Back to the normal style.
    std::string plain;
    // Clears the whole terminal and puts the cursor at the top left.
    std::string clear;
    std::string showCursor;
    std::string hideCursor;
    // Writing the bottom-right cell of the terminal scrolls it (automatic
    // margins without the delayed wrap): that cell is then left alone.
    bool cornerScrolls = false;
};

class FrameEncoder {
public:
    // `glyphs`: the terminal's bytes (UTF-8) shown for each screen byte.
    FrameEncoder(TerminalStrings strings, std::array<std::string, 256> glyphs);

    // What the terminal shows is no longer known (a size change, something
    // else drawn): the next frame clears it and draws every cell.
    void Forget() { known_ = false; }

    // The bytes that show rows 0..rows-1 of `next` and its cursor, on a
    // terminal of `terminalRows` rows of at least 80 columns, `terminalCols`.
    const std::string& Encode(const Screen& next, int rows, int terminalRows, int terminalCols);

    // The bytes that leave the terminal in its normal style with the cursor
    // hidden, for something else to draw on it; the next frame draws it all.
    std::string Release();

    // The bytes that leave the terminal in its normal style with the cursor
    // shown, for handing it back.
    std::string Finish() const;

private:
    void MoveTo(int row, int col);

    TerminalStrings strings_;
    std::array<std::string, 256> glyphs_;
    std::string out_;
    Screen shown_;
    bool known_ = false;
    // Where the terminal's cursor stands (-1: not known) and its style (-1:
    // not known) after the last frame.
    int row_ = -1;
    int col_ = -1;
    int style_ = -1;
    bool cursorShown_ = true;
    bool cursorKnown_ = false;
};

}  // namespace qx
