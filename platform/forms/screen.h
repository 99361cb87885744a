// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 80x25 cell screen every window and control draws into. A cell holds a
// code page 850 byte and a PC text attribute (background * 16 + foreground).
// The screen knows nothing of terminals: backends copy it out.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

constexpr std::uint8_t Attr(int background, int foreground) {
    return static_cast<std::uint8_t>((background & 15) * 16 + (foreground & 15));
}

// Code page 850 box-drawing bytes used for frames.
namespace box {
inline constexpr std::uint8_t kHorizontal = 0xC4;
inline constexpr std::uint8_t kVertical = 0xB3;
inline constexpr std::uint8_t kTopLeft = 0xDA;
inline constexpr std::uint8_t kTopRight = 0xBF;
inline constexpr std::uint8_t kBottomLeft = 0xC0;
inline constexpr std::uint8_t kBottomRight = 0xD9;
inline constexpr std::uint8_t kFullBlock = 0xDB;
inline constexpr std::uint8_t kLightShade = 0xB0;
}  // namespace box

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = Attr(0, 7);
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    Screen() { Clear(Attr(0, 7)); }

    void Clear(std::uint8_t attr);
    // All writes are clipped to the screen.
    void Put(int row, int col, std::uint8_t ch, std::uint8_t attr);
    void PutText(int row, int col, std::string_view text, std::uint8_t attr);
    void Fill(int row, int col, int height, int width, std::uint8_t ch, std::uint8_t attr);
    void Frame(int row, int col, int height, int width, std::uint8_t attr);

    const Cell& At(int row, int col) const { return cells_[row][col]; }
    // The bytes of one row, or of `width` cells from `col`.
    std::string RowText(int row, int col = 0, int width = kScreenCols) const;
    // One hexadecimal digit pair per cell would be hard to read: this gives the
    // attribute bytes of a row span, for comparisons in tests.
    std::string RowAttrs(int row, int col = 0, int width = kScreenCols) const;

    void SetCursor(int row, int col) { cursorRow_ = row, cursorCol_ = col, cursorVisible_ = true; }
    int CursorRow() const { return cursorRow_; }
    int CursorCol() const { return cursorCol_; }
    bool CursorVisible() const { return cursorVisible_; }

    bool operator==(const Screen&) const = default;

private:
    std::array<std::array<Cell, kScreenCols>, kScreenRows> cells_{};
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    bool cursorVisible_ = false;
};

}  // namespace qx
