// Highlight-bar menus: one engine, MenuSelect, draws a menu in the top window and returns the
// chosen item in the shared MenuChoice (0 after ESC). The engine knows labels only; each menu of
// the program is a table of items with their actions, kept beside the code that runs it.
#pragma once

#include <cstddef>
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

// The menu of a table of items that each have a `label` (padded to one common length), every
// item enabled: item i of the menu is items[i - 1].
template <class Item, std::size_t N>
MenuDef MenuOf(const Item (&items)[N]) {
  MenuDef menu;
  for (const Item& item : items) {
    menu.items.emplace_back(item.label);
    menu.EnableMask += '1';
  }
  return menu;
}

// The item chosen last from a table of `N` items: null after ESC (MenuChoice 0).
template <class Item, std::size_t N>
const Item* ChosenItem(const MenuSelection& selection, const Item (&items)[N]) {
  const int choice = selection.MenuChoice;
  return choice >= 1 && choice <= static_cast<int>(N) ? &items[choice - 1] : nullptr;
}

// Runs the menu in the top window (which the caller has opened); leaves the window open.
void MenuSelect(UiContext& ui, MenuSelection& selection, const MenuDef& menu);

}  // namespace vorta
