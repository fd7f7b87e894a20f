#include "shell/main_menu.h"

#include "screens/compile_screen.h"
#include "screens/model_dialogs.h"
#include "screens/equipment_listing.h"
#include "screens/liquid_form.h"
#include "screens/node_listing.h"
#include "screens/printed_report.h"
#include "screens/results_display.h"
#include "app/app.h"
#include "app/exit_prompt.h"
#include "ui/menu.h"
#include "shell/startup.h"
#include "screens/solve_screen.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

// One item of the main menu or the Data Entry/Edit menu: its label, what it does, and whether
// the menu's window closes first. An item that closes the window ends that pass of its menu: the
// main menu then opens afresh, the Data Entry/Edit menu goes back to the main menu. No action:
// only the window closes.
struct ShellMenuItem {
  const char* label;
  void (*action)(App&);
  bool closesMenu;
};

constexpr ShellMenuItem kMainMenuItems[] = {
    {"Data Entry/Edit  ", DataEntryMenu, true}, {"Print Data       ", PrintInputListing, true},
    {"Compile Model    ", CompileModel, false}, {"Solve System     ", SolveModel, false},
    {"Results Print    ", ShowResults, true},   {"File Data        ", SaveModel, true},
    {"Load Data        ", LoadModel, true},     {"Exit             ", ExitProgram, true},
};

constexpr ShellMenuItem kDataEntryMenuItems[] = {
    {"Equipment Data   ", EquipmentListing, false},
    {"Node Data        ", NodeListing, false},
    {"Liquid Data      ", LiquidForm, false},
    {"Go to Main Menu  ", nullptr, true},
};

[[nodiscard]] bool OpenMenuWindow(App& app, const char* title) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow({.place = place::LeftPane, .attr = color::Pane, .frameAttr = color::PaneFrame}))
    return false;
  w.WindowTitle(2, color::PaneTitle, title);
  return true;
}

// Runs the chosen item. Returns true when it closed the menu's window.
bool RunItem(App& app, const ShellMenuItem& item) {
  if (item.closesMenu) app.windows.CloseWindow();
  if (item.action != nullptr) item.action(app);
  return item.closesMenu;
}

}  // namespace

const MenuDef& MainMenuDef() {
  static const MenuDef menu = MenuOf(kMainMenuItems);
  return menu;
}

const MenuDef& DataEntryMenuDef() {
  static const MenuDef menu = MenuOf(kDataEntryMenuItems);
  return menu;
}

void MainMenu(App& app) {
  for (;;) {  // each pass shows the menu afresh
    app.ui.HelpContext = HelpMainMenu;
    if (!OpenMenuWindow(app, " MAIN MENU ")) return;
    bool afresh = false;
    while (!afresh) {
      const int remembered = app.ui.MenuChoice;
      MenuSelect(app, app.ui, MainMenuDef());
      const ShellMenuItem* item = ChosenItem(app.ui, kMainMenuItems);
      if (item == nullptr) {  // ESC
        app.ui.MenuChoice = remembered;
        return;
      }
      afresh = RunItem(app, *item);
    }
  }
}

void DataEntryMenu(App& app) {
  app.ui.HelpContext = HelpDataEntryMenu;
  if (!OpenMenuWindow(app, " DATA ENTRY / EDIT MENU ")) return;
  for (;;) {
    const int remembered = app.ui.MenuChoice;
    MenuSelect(app, app.ui, DataEntryMenuDef());
    const ShellMenuItem* item = ChosenItem(app.ui, kDataEntryMenuItems);
    if (item == nullptr) {  // ESC
      app.ui.MenuChoice = remembered;
      app.windows.CloseWindow();
      return;
    }
    if (RunItem(app, *item)) return;
  }
}

}  // namespace vorta
