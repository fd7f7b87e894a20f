// The PC text screen: an 80 x 25 grid of cells, each a code page 437 character and an attribute
// byte, with a cursor and the current text colour. Everything the program draws goes here; a
// console backend presents it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorta {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenCols = 80;

// Attribute byte: background x 16 + foreground; foreground 16..31 means blinking (bit 7).
constexpr std::uint8_t ColorAttr(int fg, int bg) {
  return static_cast<std::uint8_t>(fg >= 16 ? 128 + bg * 16 + (fg - 16) : bg * 16 + fg);
}

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = ColorAttr(7, 1);
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<Cell, ScreenRows * ScreenCols> cells{};
  int cursorRow = 1;  // 1-based
  int cursorCol = 1;
  std::uint8_t textAttr = ColorAttr(7, 1);

  static bool Inside(int row, int col) {
    return row >= 1 && row <= ScreenRows && col >= 1 && col <= ScreenCols;
  }
  // Cell at a 1-based position; the position must be inside the screen.
  Cell& At(int row, int col) { return cells[(row - 1) * ScreenCols + (col - 1)]; }
  const Cell& At(int row, int col) const { return cells[(row - 1) * ScreenCols + (col - 1)]; }

  // Writes one cell; positions outside the screen are ignored.
  void Put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (Inside(row, col)) At(row, col) = Cell{ch, attr};
  }
  // Writes text from (row, col) in attr. Text that would pass column 80 is not written (no wrap).
  void PutText(int row, int col, std::string_view text, std::uint8_t attr) {
    for (unsigned char c : text) Put(row, col++, c, attr);
  }
  void SetAttr(int row, int col, std::uint8_t attr) {
    if (Inside(row, col)) At(row, col).attr = attr;
  }
  void Clear(std::uint8_t attr) { cells.fill(Cell{' ', attr}); }
};

}  // namespace vorta
