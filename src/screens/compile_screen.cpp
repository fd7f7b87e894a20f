#include "screens/compile_screen.h"

#include "core/compiler/compile_model.h"
#include "app/app.h"

namespace vorta {

void CompileModel(App& app) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow(5, 1, 11, 40, ColorAttr(15, 1), ColorAttr(15, 2), 2, 0, 0, 0)) return;
  w.WindowTitle(2, ColorAttr(14, 1), " COMPILING MODEL ");
  // A prompt stays in the bottom frame line until the window closes, as the kit leaves it.
  CompileNetwork(app.model, app.net, [&](const CompileNote& note) {
    if (note.clear) w.ClearWindow();
    for (const CompileLine& line : note.lines) w.PrintCentered(line.row, line.text);
    if (!note.prompt.empty()) {
      w.WindowTitle(5, ColorAttr(14, 1), note.prompt);
      WaitKey(app.keyboard);
    }
  });
  w.CloseWindow();
}

}  // namespace vorta
