#include "screens/compile_screen.h"

#include "core/compiler/compile_model.h"
#include "app/app.h"
#include "screens/compile_window_layout.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {

void CompileModel(App& app) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow(
          {.place = place::LeftPaneTall, .attr = color::Pane, .frameAttr = color::PaneFrame}))
    return;
  w.WindowTitle(2, color::PaneTitle, " COMPILING MODEL ");
  // The compile reorders the items and renumbers the nodes: results of the last run would be
  // shown under other names.
  ClearResults(app.solver);
  // A prompt stays in the bottom frame line until the window closes, as the kit leaves it.
  CompileNetwork(app.model, app.net, [&](const CompileNote& compileNote) {
    const CompileWindowNote note = CompileWindowLayout(compileNote);
    if (note.clear) w.ClearWindow();
    for (const CompileLine& line : note.lines) w.PrintCentered(line.row, line.text);
    if (!note.prompt.empty()) {
      w.WindowTitle(5, color::PaneTitle, note.prompt);
      WaitKey(app.keyboard);
    }
  });
  w.CloseWindow();
}

}  // namespace vorta
