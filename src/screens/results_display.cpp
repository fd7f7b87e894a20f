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

}  // namespace

void ShowResults(App& app) {
  WindowKit& w = app.windows;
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
    switch (app.ui.MenuChoice) {
      case 1: ShowElementResults(app, TypePipe); break;
      case 2: ShowElementResults(app, TypeValve); break;
      case 3: ShowElementResults(app, TypePump); break;
      case 4: ShowInOutResults(app); break;
      case 5: ShowNodeResults(app); break;
      case 6:  // a new solve, as the main menu's "Solve System"; then the main menu
        SolveModel(app);
        BackToMainMenu(app);
        return;
      case 7:
        PrintResults(app);
        BackToMainMenu(app);
        return;
      case 8:
        BackToMainMenu(app);
        return;
      default:  // ESC: back to the solution menu while a solve run is open, else the main menu
        app.ui.MenuChoice = remembered;
        app.ui.DeviceAnswer.clear();
        return;
    }
  }
}

}  // namespace vorta
