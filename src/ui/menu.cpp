/*
 * Runs one highlight-bar menu in the top window: it draws the labels, then loops on the keyboard,
 * moving the bar until Enter, ESC or a label's first letter ends it. The result goes straight into
 * the caller's MenuSelection, whose MenuChoice follows the bar through a reference. Item i sits on
 * the window's row i, below the frame's row 0.
 */
#include "ui/menu.h"

#include "platform/keys.h"
#include "ui/ui_context.h"
#include "ui/color_roles.h"

namespace vorta {
namespace {

// Items count from 1, mask characters from 0. An item past the end of a short mask counts as
// disabled.
bool Enabled(const MenuDef& m, int i) {
  return i >= 1 && i <= m.Count() && static_cast<std::size_t>(i) <= m.EnableMask.size() &&
         m.EnableMask[static_cast<std::size_t>(i - 1)] == '1';
}

struct MenuGeometry {
  int row, col, width;
  std::uint8_t attr;
  // Centres the label: in a window at column 10, 20 wide, an 8-character label starts at 10 + 10 -
  // 4 = 16.
  int ItemCol(const MenuDef& m, int i) const {
    return col + width / 2 - static_cast<int>(m.items[static_cast<std::size_t>(i - 1)].size()) / 2;
  }
};

void DrawBar(WindowKit& w, const MenuGeometry& g, int choice) {
  w.PaintAttr(g.row + choice, g.col + 1, 1, g.width - 2, color::MenuBar);
}

// The bar has painted over the hot letter too, so an enabled item needs its first letter coloured
// again.
void RemoveBar(WindowKit& w, const MenuGeometry& g, const MenuDef& m, int choice) {
  w.PaintAttr(g.row + choice, g.col + 1, 1, g.width - 2, g.attr);
  if (Enabled(m, choice))
    w.PaintAttr(g.row + choice, g.ItemCol(m, choice), 1, 1, color::MenuHotLetter);
}

}  // namespace

void MenuSelect(UiContext& ui, MenuSelection& selection, const MenuDef& menu) {
  WindowKit& w = ui.windows;
  if (w.WindowDepth() == 0 || menu.Count() == 0) return;
  const Window& top = w.Top();
  const MenuGeometry g{top.row, top.col, top.width, top.attr};
  const int n = menu.Count();
  int& choice = selection.MenuChoice;

  // After ESC the choice is 0, so the bar starts on MenuLastChoice, or on item 1 if that is 0 too.
  if (choice == 0) choice = selection.MenuLastChoice != 0 ? selection.MenuLastChoice : 1;
  // A menu entered with a selection beyond its items (the solution menu after the results
  // menu's sixth item) starts on its first item.
  if (choice < 1 || choice > n) choice = 1;
  if (!Enabled(menu, choice)) choice = choice % n + 1;

  for (int i = 1; i <= n; ++i) {
    const std::string& text = menu.items[static_cast<std::size_t>(i - 1)];
    // The whole interior line first: a bar left on it by an earlier pass of the menu (whose
    // window stayed open while the chosen action ran) must not survive on another item.
    w.PaintAttr(g.row + i, g.col + 1, 1, g.width - 2, g.attr);
    if (Enabled(menu, i)) {
      w.PutText(g.row + i, g.ItemCol(menu, i), text, g.attr);
      w.PaintAttr(g.row + i, g.ItemCol(menu, i), 1, 1, color::MenuHotLetter);
    } else {
      w.PutText(g.row + i, g.ItemCol(menu, i), text, color::MenuDisabled);
    }
  }

  for (;;) {
    DrawBar(w, g, choice);
    Key k = ui.keyboard.Wait();
    if (k.extended) {
      if (k.code == KeyUp || k.code == KeyDown || k.code == KeyHome || k.code == KeyEnd) {
        RemoveBar(w, g, menu, choice);
        if (k.code == KeyUp) {
          // At most n steps, so with every item disabled the search ends where it began instead of
          // looping forever.
          for (int tries = 0; tries < n; ++tries) {
            choice = choice == 1 ? n : choice - 1;
            if (Enabled(menu, choice)) break;
          }
        } else if (k.code == KeyDown) {
          for (int tries = 0; tries < n; ++tries) {
            choice = choice == n ? 1 : choice + 1;
            if (Enabled(menu, choice)) break;
          }
        } else if (k.code == KeyHome) {
          choice = 1;
          while (choice < n && !Enabled(menu, choice)) ++choice;
        } else {
          choice = n;
          while (choice > 1 && !Enabled(menu, choice)) --choice;
        }
      }
      continue;
    }
    if (k.code == KeyEnter) return;
    if (k.code == KeyEsc) {
      choice = 0;
      return;
    }
    const char typed = UpperCp437(k.code);
    int match = 0;
    // There is no break, so when several enabled labels share a first letter the last of them
    // wins.
    for (int i = 1; i <= n; ++i) {
      const std::string& text = menu.items[static_cast<std::size_t>(i - 1)];
      if (Enabled(menu, i) && !text.empty() && UpperCp437(text[0]) == typed) match = i;
    }
    if (match != 0) {
      RemoveBar(w, g, menu, choice);
      choice = match;
      selection.MenuLastChoice = match;
      DrawBar(w, g, choice);
      return;
    }
  }
}

}  // namespace vorta
