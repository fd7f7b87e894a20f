// What the data-entry forms share: moving between fields on the key that ended one, and the help
// lines a help window shows beside the field being edited.
#pragma once

#include <span>

#include "platform/keys.h"
#include "ui/window_kit.h"

namespace vorta {

// The field after `lastKey` ended field `field` of `fieldCount`: UP goes to the previous one
// (from the first to the last), DOWN and ENTER to the next (from the last to the first); any
// other key stays on the field.
inline int FieldAfterKey(char lastKey, int field, int fieldCount) {
  if (lastKey == KeyUp) return field == 1 ? fieldCount : field - 1;
  if (lastKey == KeyDown || lastKey == KeyEnter) return field == fieldCount ? 1 : field + 1;
  return field;
}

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
