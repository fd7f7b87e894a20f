#include "screens/results_display.h"

#include <string>

#include "platform/keys.h"
#include "screens/printed_report.h"
#include "screens/results_tables.h"
#include "app/app.h"
#include "ui/menu.h"
#include "screens/solve_screen.h"
#include "ui/field_editor.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

// Leaving the results for the main menu closes the solve run the results came from, so that the
// solver does not show its end-of-run screen again.
void BackToMainMenu(App& app) { app.ui.SolveActive = 0; }

// One item of the results menu: its label, what it does (nothing: only the way back), and
// whether the main menu comes next; otherwise the results menu is shown again.
struct ResultsMenuItem {
  const char* label;
  void (*action)(App&);
  bool toMainMenu;
};

constexpr ResultsMenuItem kResultsMenuItems[] = {
    {"List Pipe         ", [](App& app) { ShowElementResults(app, TypePipe); }, false},
    {"Valve Listing     ", [](App& app) { ShowElementResults(app, TypeValve); }, false},
    {"Pump Listing      ", [](App& app) { ShowElementResults(app, TypePump); }, false},
    {"Inlet/Outlet      ", ShowInOutResults, false},
    {"Node Net Flowrate ", ShowNodeResults, false},
    // A new solve, as the main menu's "Solve System".
    {"Continue Solution ", SolveModel, true},
    {"Results Print     ", PrintResults, true},
    {"Go to Main Menu   ", nullptr, true},
};

// The refusal when there is nothing to show: no run since the model was loaded or compiled.
void ShowNoResults(App& app) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow({.place = place::LeftPane, .attr = color::Pane, .frameAttr = color::PaneFrame}))
    return;
  w.WindowTitle(2, color::PaneTitle, " DISPLAY / PRINT RESULTS ");
  w.PrintCentered(2, "NO RESULTS: SOLVE THE MODEL FIRST");
  w.WindowTitle(5, color::PaneTitle, " Press Any Key to Continue ");
  WaitKey(app.keyboard);
  w.CloseWindow();
}

}  // namespace

void ShowResults(App& app) {
  WindowKit& w = app.windows;
  if (!app.solver.HasResults) {
    ShowNoResults(app);
    BackToMainMenu(app);
    return;
  }
  if (!w.OpenWindow({.place = place::LeftPane,
                     .attr = color::Pane,
                     .frameAttr = color::PaneFrame,
                     .frame = FrameStyle::SingleTopDoubleSide}))
    return;
  w.WindowTitle(2, color::PlainTitle, " DISPLAY / PRINT RESULTS ");
  w.PrintAt(2, 2, "Select Output Device");
  w.PrintAt(3, 2, "Video or Printer [V/P]");
  const std::string exitKeys = {KeyUp, KeyDown, KeyEnter, KeyEsc};
  std::string& answer = app.ui.DeviceAnswer;
  char lastKey = 0;
  while (lastKey != KeyEnter && lastKey != KeyEsc)
    EditChoiceField(app, exitKeys, 30, 8, answer, lastKey, "VPvp");
  w.CloseWindow();
  if (answer == "V" || answer == "v") {
    ResultsMenu(app);
    return;
  }
  // "P", or Enter or ESC without a letter.
  PrintResults(app);
  BackToMainMenu(app);
}

void ResultsMenu(App& app) {
  WindowKit& w = app.windows;
  for (;;) {
    if (!w.OpenWindow({.place = place::LeftPane,
                       .attr = color::Pane,
                       .frameAttr = color::PaneFrame,
                       .frame = FrameStyle::SingleTopDoubleSide}))
      return;
    w.WindowTitle(2, color::PlainTitle, " DATA LISTING OUTPUT MENU ");
    const int remembered = app.ui.MenuChoice;
    MenuSelect(app, app.ui, ResultsMenuDef());
    w.CloseWindow();
    const ResultsMenuItem* item = ChosenItem(app.ui, kResultsMenuItems);
    // ESC: back to the solution menu while a solve run is open, else the main menu.
    if (item == nullptr) {
      app.ui.MenuChoice = remembered;
      app.ui.DeviceAnswer.clear();
      return;
    }
    if (item->action != nullptr) item->action(app);
    if (item->toMainMenu) {
      BackToMainMenu(app);
      return;
    }
  }
}

const MenuDef& ResultsMenuDef() {
  static const MenuDef menu = MenuOf(kResultsMenuItems);
  return menu;
}

}  // namespace vorta
