// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/frame_encoder.h"

#include <utility>

namespace qx {

FrameEncoder::FrameEncoder(TerminalStrings strings, std::array<std::string, 256> glyphs)
    : strings_(std::move(strings)), glyphs_(std::move(glyphs)) {}

void FrameEncoder::MoveTo(int row, int col) {
    if (row == row_ && col == col_) return;
    out_ += strings_.moveTo(row, col);
    row_ = row, col_ = col;
}

const std::string& FrameEncoder::Encode(const Screen& next, int rows, int terminalRows,
                                        int terminalCols) {
    out_.clear();
    if (!known_) {
        out_ += strings_.plain;
        out_ += strings_.clear;
        row_ = 0, col_ = 0, style_ = -1;
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kScreenCols; ++c) {
            const Cell& cell = next.At(r, c);
            if (known_ && cell == shown_.At(r, c)) continue;
            if (strings_.cornerScrolls && r == terminalRows - 1 && c == terminalCols - 1) continue;
            MoveTo(r, c);
            if (cell.attr != style_) {
                out_ += strings_.styles[cell.attr];
                style_ = cell.attr;
            }
            out_ += glyphs_[cell.ch];
            // After the last column the cursor may wait at the margin or wrap.
            col_ = c + 1 < terminalCols ? c + 1 : -1;
        }
    }
    const bool visible = next.CursorVisible() && next.CursorRow() >= 0 && next.CursorRow() < rows &&
                         next.CursorCol() >= 0 && next.CursorCol() < kScreenCols;
    if (visible) MoveTo(next.CursorRow(), next.CursorCol());
    if (!cursorKnown_ || visible != cursorShown_) {
        out_ += visible ? strings_.showCursor : strings_.hideCursor;
        cursorShown_ = visible;
        cursorKnown_ = true;
    }
    shown_ = next;
    known_ = true;
    return out_;
}

std::string FrameEncoder::Release() {
    known_ = false;
    cursorKnown_ = false;
    return strings_.plain + strings_.hideCursor;
}

std::string FrameEncoder::Finish() const { return strings_.plain + strings_.showCursor; }

}  // namespace qx
