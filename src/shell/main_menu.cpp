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

[[nodiscard]] bool OpenMenuWindow(App& app, const char* title) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow({.place = place::LeftPane, .attr = color::Pane, .frameAttr = color::PaneFrame}))
    return false;
  w.WindowTitle(2, color::PaneTitle, title);
  return true;
}

}  // namespace

void MainMenu(App& app) {
  for (;;) {  // each pass shows the menu afresh
    app.ui.HelpContext = 1;
    if (!OpenMenuWindow(app, " MAIN MENU ")) return;
    bool afresh = false;
    while (!afresh) {
      const int remembered = app.ui.MenuChoice;
      MenuSelect(app, app.ui, MainMenuDef());
      switch (app.ui.MenuChoice) {
        case 1: app.windows.CloseWindow(); DataEntryMenu(app); afresh = true; break;
        case 2: app.windows.CloseWindow(); PrintInputListing(app); afresh = true; break;
        case 3: CompileModel(app); break;
        case 4: SolveModel(app); break;
        case 5: app.windows.CloseWindow(); ShowResults(app); afresh = true; break;
        case 6: app.windows.CloseWindow(); SaveModel(app); afresh = true; break;
        case 7: app.windows.CloseWindow(); LoadModel(app); afresh = true; break;
        case 8: app.windows.CloseWindow(); ExitProgram(app);
        default:  // ESC
          app.ui.MenuChoice = remembered;
          return;
      }
    }
  }
}

void DataEntryMenu(App& app) {
  app.ui.HelpContext = 2;
  if (!OpenMenuWindow(app, " DATA ENTRY / EDIT MENU ")) return;
  for (;;) {
    const int remembered = app.ui.MenuChoice;
    MenuSelect(app, app.ui, DataEntryMenuDef());
    switch (app.ui.MenuChoice) {
      case 1: EquipmentListing(app); break;
      case 2: NodeListing(app); break;
      case 3: LiquidForm(app); break;
      case 4: app.windows.CloseWindow(); return;
      default:
        app.ui.MenuChoice = remembered;
        app.windows.CloseWindow();
        return;
    }
  }
}

}  // namespace vorta
