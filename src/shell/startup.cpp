#include "shell/startup.h"

#include <string>

#include "app/app.h"
#include "app/failure_guard.h"
#include "app/function_keys.h"
#include "shell/main_menu.h"
#include "app/program_control.h"
#include "shell/title_screen.h"
#include "ui/color_roles.h"

namespace vorta {

void Startup(App& app) {
  Screen& s = app.screen;
  s.textAttr = color::Desktop;
  s.cursorRow = 1;
  s.cursorCol = 1;
  app.model.NotCompiled = 1;
  app.ui.ListTop = 1;
  app.ui.MenuChoice = 1;
  app.ui.MenuLastChoice = 1;
  app.windows.FillBox(1, 1, 25, 80, ' ', color::Desktop);
  ShowTitleScreen(app);
  WindowKit& w = app.windows;
  // The banner is the bottom window for the whole run; the stack is empty here, so it opens.
  if (w.OpenWindow({.place = {.row = 1, .col = 1, .height = 4, .width = 80},
                    .attr = color::Banner,
                    .frameAttr = color::BannerFrame,
                    .frame = FrameStyle::DoubleTopSingleSide})) {
    w.PrintCentered(1, "ORVO ENGINEERING");
    w.PrintCentered(2, std::string(ProductName) + ":  " + ProductDescription);
  }
  SetUpFunctionKeys(app);
}

void MainLoop(App& app) {
  for (;;) {
    // A failure that escaped the menu has already closed the menu's window with the others.
    if (RunGuarded(app, kMainLoopLocation, [&app] { MainMenu(app); })) app.windows.CloseWindow();
  }
}

}  // namespace vorta
