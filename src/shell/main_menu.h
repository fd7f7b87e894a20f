// The main menu and the Data Entry/Edit menu: each a table of items that carry their actions.
#pragma once

#include "ui/menu.h"

namespace vorta {

struct App;

// The two menus' items, as the menu engine draws them.
const MenuDef& MainMenuDef();
const MenuDef& DataEntryMenuDef();

// Opens the main menu window and acts on choices; returns on ESC with its window still open.
void MainMenu(App& app);
void DataEntryMenu(App& app);

}  // namespace vorta
