// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/screen.h"

namespace qx {

void Screen::Clear(std::uint8_t attr) {
    for (auto& row : cells_) row.fill(Cell{' ', attr});
    cursorVisible_ = false;
}

void Screen::Put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) return;
    cells_[row][col] = Cell{ch, attr};
}

void Screen::PutText(int row, int col, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
        Put(row, col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attr);
}

void Screen::Fill(int row, int col, int height, int width, std::uint8_t ch, std::uint8_t attr) {
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c) Put(r, c, ch, attr);
}

void Screen::Frame(int row, int col, int height, int width, std::uint8_t attr) {
    if (height < 2 || width < 2) return;
    const int bottom = row + height - 1;
    const int right = col + width - 1;
    for (int c = col + 1; c < right; ++c) {
        Put(row, c, box::kHorizontal, attr);
        Put(bottom, c, box::kHorizontal, attr);
    }
    for (int r = row + 1; r < bottom; ++r) {
        Put(r, col, box::kVertical, attr);
        Put(r, right, box::kVertical, attr);
    }
    Put(row, col, box::kTopLeft, attr);
    Put(row, right, box::kTopRight, attr);
    Put(bottom, col, box::kBottomLeft, attr);
    Put(bottom, right, box::kBottomRight, attr);
}

std::string Screen::RowText(int row, int col, int width) const {
    std::string out;
    for (int c = col; c < col + width && c < kScreenCols; ++c)
        out.push_back(static_cast<char>(cells_[row][c].ch));
    return out;
}

std::string Screen::RowAttrs(int row, int col, int width) const {
    std::string out;
    for (int c = col; c < col + width && c < kScreenCols; ++c)
        out.push_back(static_cast<char>(cells_[row][c].attr));
    return out;
}

}  // namespace qx
