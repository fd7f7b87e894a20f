#include "shell/program.h"

#include <memory>

#include "app/program_control.h"
#include "shell/startup.h"

namespace vorta {

int RunProgram(Console& console, const RunOptions& options) {
  for (;;) {
    // A fresh App is the start-up's reset: every number 0, every text empty, trapping off.
    auto app = std::make_unique<App>(console, options);
    try {
      Startup(*app);
      MainLoop(*app);
    } catch (const ProgramRestart&) {
      continue;
    } catch (const ProgramExit&) {
      console.Finish(app->screen);
      return 0;
    } catch (const InputEnded&) {
      console.Finish(app->screen);
      return 0;
    }
  }
}

}  // namespace vorta
