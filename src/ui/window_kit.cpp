/*
 * Draws text windows on the shared screen grid and keeps them on a stack. Opening a window saves
 * the cells it will cover, the cursor and the text colour in a stack entry; closing pops the top
 * entry and puts them back, so windows come off in reverse order of opening. Window-relative
 * printing, titles and clearing work on the top entry and do nothing while the stack is empty,
 * whereas boxes, fills and colour painting take absolute screen positions and ignore the stack.
 */
#include "ui/window_kit.h"

#include <algorithm>

#include "platform/console.h"

namespace vorta {
namespace {

// Frame characters (code page 437): corners top-left, top-right, bottom-left, bottom-right,
// then the horizontal and vertical line.
struct FrameChars {
  std::uint8_t tl, tr, bl, br, h, v;
};

FrameChars FrameFor(FrameStyle style) {
  switch (style) {
    case FrameStyle::Single: return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    case FrameStyle::Double: return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    case FrameStyle::DoubleTopSingleSide: return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};
    case FrameStyle::SingleTopDoubleSide: return {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA};
    case FrameStyle::None: break;
  }
  // Without a frame style the border is still drawn, as blanks in the frame colour, so the border
  // cells stay reserved.
  return {' ', ' ', ' ', ' ', ' ', ' '};
}

constexpr int kExplodePauseMs = 12;

}  // namespace

void WindowKit::DrawBox(int row, int col, int height, int width, std::uint8_t attr,
                        std::uint8_t frameAttr, FrameStyle frame) {
  Screen& s = *screen_;
  FrameChars f = FrameFor(frame);
  int bottom = row + height - 1, right = col + width - 1;
  for (int r = row; r <= bottom; ++r) {
    for (int c = col; c <= right; ++c) {
      bool top = r == row, bot = r == bottom, left = c == col, rgt = c == right;
      std::uint8_t ch = ' ';
      // Corners are tested before edges, and top and left before bottom and right, so a box one
      // row high shows the top corners.
      if (top && left)
        ch = f.tl;
      else if (top && rgt)
        ch = f.tr;
      else if (bot && left)
        ch = f.bl;
      else if (bot && rgt)
        ch = f.br;
      else if (top || bot)
        ch = f.h;
      else if (left || rgt)
        ch = f.v;
      s.Put(r, c, ch, (top || bot || left || rgt) ? frameAttr : attr);
    }
  }
}

bool WindowKit::OpenWindow(const WindowOptions& options) {
  const auto [row, col, height, width] = options.place;
  const std::uint8_t attr = options.attr, frameAttr = options.frameAttr;
  const FrameStyle frameStyle = options.frame;
  // Refused before anything is saved or drawn. After false the caller must not call CloseWindow,
  // which would close the window beneath.
  if (WindowDepth() >= MaxWindows || height < 1 || width < 1) return false;
  Screen& s = *screen_;
  Window w;
  w.row = row;
  w.col = col;
  w.height = height;
  w.width = width;
  w.attr = attr;
  w.shadow = options.shadow;
  w.savedCursorRow = s.cursorRow;
  w.savedCursorCol = s.cursorCol;
  w.savedTextAttr = s.textAttr;

  // The covered area: the window, plus two columns on the left and one row below for a shadow.
  int top = row, left = col, bottom = row + height - 1, right = col + width - 1;
  // With a shadow, a window at row 5, column 10, 4 high and 20 wide saves rows 5 to 9 and columns
  // 8 to 29.
  if (options.shadow) {
    left -= 2;
    bottom += 1;
  }
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, ScreenRows);
  right = std::min(right, ScreenCols);
  w.saveRow = top;
  w.saveCol = left;
  w.saveRows = std::max(0, bottom - top + 1);
  w.saveCols = std::max(0, right - left + 1);
  // Saved row by row, the order CloseWindow indexes by, and before the first box is drawn over
  // these cells.
  for (int r = 0; r < w.saveRows; ++r)
    for (int c = 0; c < w.saveCols; ++c) w.saved.push_back(s.At(top + r, left + c));

  if (options.explode) {
    // Grow from the centre: per step three columns wider on each side and one row taller at the
    // top and the bottom.
    int cr = row + (height - 1) / 2, cc = col + (width - 1) / 2;
    // For a window at row 10, column 30, 5 high and 20 wide, the centre is row 12, column 39: step
    // 1 draws rows 11 to 13 and columns 36 to 42, and step 4 reaches full size and leaves the
    // drawing to the call after the loop.
    for (int step = 1;; ++step) {
      int h2 = step, w2 = 3 * step;
      int r0 = std::max(row, cr - h2), r1 = std::min(row + height - 1, cr + h2);
      int c0 = std::max(col, cc - w2), c1 = std::min(col + width - 1, cc + w2);
      if (r0 == row && r1 == row + height - 1 && c0 == col && c1 == col + width - 1) break;
      DrawBox(r0, c0, r1 - r0 + 1, c1 - c0 + 1, attr, frameAttr, frameStyle);
      if (console_) {
        console_->Present(s);
        console_->Pause(kExplodePauseMs);
      }
    }
  }
  DrawBox(row, col, height, width, attr, frameAttr, frameStyle);
  if (options.shadow) {
    for (int r = row + 1; r <= row + height; ++r) {
      s.SetAttr(r, col - 2, options.shadowAttr);
      s.SetAttr(r, col - 1, options.shadowAttr);
    }
    for (int c = col - 2; c <= col + width - 3; ++c) s.SetAttr(row + height, c, options.shadowAttr);
  }
  s.cursorRow = row + 1;
  s.cursorCol = col + 1;
  s.textAttr = attr;
  stack_.push_back(std::move(w));
  return true;
}

void WindowKit::CloseWindow() {
  if (stack_.empty()) return;
  Screen& s = *screen_;
  const Window& w = stack_.back();
  for (int r = 0; r < w.saveRows; ++r)
    for (int c = 0; c < w.saveCols; ++c)
      s.At(w.saveRow + r, w.saveCol + c) = w.saved[static_cast<std::size_t>(r * w.saveCols + c)];
  s.cursorRow = w.savedCursorRow;
  s.cursorCol = w.savedCursorCol;
  // Copied out before the pop, because w refers to the entry being removed.
  std::uint8_t restored = w.savedTextAttr;
  stack_.pop_back();
  // While windows remain, the text colour is that of the new top window, not the one saved at
  // opening; the saved colour counts only for the last window closed.
  s.textAttr = stack_.empty() ? restored : stack_.back().attr;
}

void WindowKit::CloseAll() {
  while (!stack_.empty()) CloseWindow();
}

void WindowKit::PrintAt(int r, int c, std::string_view text) {
  if (stack_.empty()) return;
  const Window& w = stack_.back();
  screen_->PutText(w.row + r, w.col + c, text, w.attr);
}

void WindowKit::PrintCentered(int r, std::string_view text) {
  if (stack_.empty()) return;
  const Window& w = stack_.back();
  int len = static_cast<int>(text.size());
  // A 16-character text in an 80-column window at column 1 starts at 1 + 40 - 8 = 33. A text
  // longer than the window starts left of it.
  screen_->PutText(w.row + r, w.col + w.width / 2 - len / 2, text, w.attr);
}

// Positions 1 to 3 are left, centre and right on the top border, 4 to 6 the same on the bottom
// one; 5 gives bottom centre.
void WindowKit::WindowTitle(int pos, std::uint8_t attr, std::string_view text) {
  if (stack_.empty()) return;
  const Window& w = stack_.back();
  int len = static_cast<int>(text.size());
  int line = pos <= 3 ? w.row : w.row + w.height - 1;
  int c = 0;
  switch ((pos - 1) % 3) {
    case 0: c = w.col + 2; break;
    case 1: c = w.col + w.width / 2 - len / 2; break;
    default: c = w.col + w.width - len - 2; break;
  }
  screen_->PutText(line, c, text, attr);
}

void WindowKit::ClearWindow() {
  if (stack_.empty()) return;
  const Window& w = stack_.back();
  // Only the interior is blanked, so frame and titles stay; a window under three rows or columns
  // has none.
  for (int r = w.row + 1; r < w.row + w.height - 1; ++r)
    for (int c = w.col + 1; c < w.col + w.width - 1; ++c) screen_->Put(r, c, ' ', w.attr);
}

void WindowKit::LocateInWindow(int r, int c) {
  if (stack_.empty()) return;
  const Window& w = stack_.back();
  screen_->cursorRow = w.row + r;
  screen_->cursorCol = w.col + c;
}

void WindowKit::PutText(int row, int col, std::string_view text, std::uint8_t attr) {
  screen_->PutText(row, col, text, attr);
}

void WindowKit::PaintAttr(int row, int col, int rows, int cols, std::uint8_t attr) {
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) screen_->SetAttr(r, c, attr);
}

void WindowKit::FillBox(int row, int col, int rows, int cols, std::uint8_t code,
                        std::uint8_t attr) {
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) screen_->Put(r, c, code, attr);
}

}  // namespace vorta
