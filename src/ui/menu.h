// Highlight-bar menus: one engine, MenuSelect, draws a menu in the top window and returns the
// chosen item in the shared MenuChoice (0 after ESC).
#pragma once

#include <string>
#include <vector>

namespace vorta {

struct UiContext;

// The chosen item, shared by every menu: MenuChoice is the item chosen last (0 after ESC), where
// the next menu's bar starts; MenuLastChoice the last item chosen by Enter or its letter.
struct MenuSelection {
  int MenuChoice = 1;
  int MenuLastChoice = 1;
};

struct MenuDef {
  std::vector<std::string> items;  // padded to one common length
  std::string EnableMask;          // "1" enabled, "0" disabled, one character per item
  int Count() const { return static_cast<int>(items.size()); }
};

const MenuDef& MainMenuDef();
const MenuDef& DataEntryMenuDef();
const MenuDef& SolutionMenuDef();
const MenuDef& ResultsMenuDef();

// Runs the menu in the top window (which the caller has opened); leaves the window open.
void MenuSelect(UiContext& ui, MenuSelection& selection, const MenuDef& menu);

}  // namespace vorta
