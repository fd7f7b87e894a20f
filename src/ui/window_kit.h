// Stacked framed text windows over the screen grid. Opening a window saves the area it covers
// (its shadow included); closing it restores that area, the cursor and the text colour, so no
// screen ever redraws what lies beneath it.
//
// Window-relative positions: (1, 1) is the first interior cell, i.e. screen (row+1, col+1) for a
// window whose outer frame starts at (row, col). Writes neither clip to the window nor move the
// cursor; text that would pass screen column 80 is not written.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace vorta {

class Console;

inline constexpr int MaxWindows = 30;

// Where a window lies: its outer rectangle, frame included.
struct WindowPlace {
  int row = 1, col = 1, height = 1, width = 1;
};

// The frame's lines (code page 437 box drawing).
enum class FrameStyle {
  None = 0,
  Single = 1,
  Double = 2,
  DoubleTopSingleSide = 3,  // double horizontal lines, single vertical ones
  SingleTopDoubleSide = 4,  // single horizontal lines, double vertical ones
};

// What OpenWindow draws, named at the call site:
//   w.OpenWindow({.place = place::LeftPane, .attr = color::Pane, .frameAttr = color::PaneFrame})
struct WindowOptions {
  WindowPlace place;
  std::uint8_t attr = 0;  // the interior and the text written into it
  std::uint8_t frameAttr = 0;
  FrameStyle frame = FrameStyle::Double;
  // A shadow: the two columns left of the window from its second row to the row below it, and
  // that row from two columns left of the window to three short of its right edge, take
  // shadowAttr (their characters stay).
  bool shadow = false;
  std::uint8_t shadowAttr = 0;
  bool explode = false;  // grows from its centre on the console, a short pause per step
};

struct Window {
  int row = 1, col = 1, height = 1, width = 1;  // outer size, frame included
  std::uint8_t attr = 0;
  bool shadow = false;
  int savedCursorRow = 1, savedCursorCol = 1;
  std::uint8_t savedTextAttr = 0;
  // The saved area beneath the window and its shadow, clipped to the screen.
  int saveRow = 1, saveCol = 1, saveRows = 0, saveCols = 0;
  std::vector<Cell> saved;
};

class WindowKit {
 public:
  // `console`, when given, receives the intermediate screens of the growing animation.
  explicit WindowKit(Screen& screen, Console* console = nullptr)
      : screen_(&screen), console_(console) {}

  // Returns false (and opens nothing) when 30 windows are already open or the size is empty;
  // then the caller must not draw into it nor close it.
  [[nodiscard]] bool OpenWindow(const WindowOptions& options);
  void CloseWindow();
  void CloseAll();

  void PrintAt(int r, int c, std::string_view text);
  void PrintCentered(int r, std::string_view text);
  // pos 1, 2, 3: top frame line left, centred, right; 4, 5, 6: the same on the bottom line.
  void WindowTitle(int pos, std::uint8_t attr, std::string_view text);
  void ClearWindow();
  void LocateInWindow(int r, int c);

  void PutText(int row, int col, std::string_view text, std::uint8_t attr);
  void PaintAttr(int row, int col, int rows, int cols, std::uint8_t attr);
  void FillBox(int row, int col, int rows, int cols, std::uint8_t code, std::uint8_t attr);

  int WindowDepth() const { return static_cast<int>(stack_.size()); }
  // The top window; only valid while WindowDepth() > 0.
  const Window& Top() const { return stack_.back(); }
  Screen& GetScreen() { return *screen_; }

 private:
  void DrawBox(int row, int col, int height, int width, std::uint8_t attr, std::uint8_t frameAttr,
               FrameStyle frame);

  Screen* screen_;
  Console* console_;
  std::vector<Window> stack_;
};

}  // namespace vorta
