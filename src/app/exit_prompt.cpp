#include "app/exit_prompt.h"

#include <string>

#include "app/app.h"
#include "app/program_control.h"
#include "ui/line_input.h"
#include "ui/color_roles.h"

namespace vorta {

void ExitPrompt(App& app) {
  WindowKit& w = app.windows;
  // Screen rows 18 to 21, columns 15 to 64, bright white on blue, the frame in light grey on red.
  // Without its window (the stack full) the question is still asked where the cursor is.
  const bool open = w.OpenWindow({.place = {.row = 18, .col = 15, .height = 4, .width = 50},
                                  .attr = color::Banner,
                                  .frameAttr = color::BannerFrame,
                                  .frame = FrameStyle::DoubleTopSingleSide});
  if (open) {
    w.PrintCentered(1, "Enter 'X' to EXIT program, or ");
    w.PrintCentered(2, "anything else to continue.");
    w.LocateInWindow(2, 40);
  }
  const std::string answer = InputLine(app);
  if (answer == "X" || answer == "x") {
    if (open) w.CloseWindow();
    ExitProgram(app);
  }
  // Starting over: close every window from the top down; the top-level loop then throws this
  // App away and runs start-up on a fresh one.
  w.CloseAll();
  throw ProgramRestart{};
}

void ExitProgram(App& app) {
  app.windows.FillBox(1, 1, 25, 80, ' ', app.screen.textAttr);
  app.screen.cursorRow = 1;
  app.screen.cursorCol = 1;
  throw ProgramExit{};
}

}  // namespace vorta
