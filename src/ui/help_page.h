// A page of help text: lines at window-relative positions, printed into a help window that has
// been cleared first.
#pragma once

#include <span>

#include "ui/window_kit.h"

namespace vorta {

// One line of help text at a window-relative position.
struct HelpLine {
  int row, col;
  const char* text;
};
using HelpPage = std::span<const HelpLine>;

// Clears the top window (a help window) and prints the page into it.
inline void ShowHelpPage(WindowKit& w, HelpPage page) {
  w.ClearWindow();
  for (const HelpLine& line : page) w.PrintAt(line.row, line.col, line.text);
}

}  // namespace vorta
