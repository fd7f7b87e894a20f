#include "shell/program.h"

#include <ctime>
#include <iostream>
#include <memory>

#include "app/program_control.h"
#include "core/files/recovery_files.h"
#include "platform/terminal_signals.h"
#include "shell/startup.h"

namespace vorta {
namespace {

// Keeps the model of a run that ends or starts over, when it holds unsaved changes.
void KeepUnsavedModel(const App& app, const RunOptions& options, RunEnd* end) {
  if (ModelContentKey(app.model) == app.fileContent) return;
  std::string note;
  if (options.recoveryFolder.empty()) {
    if (options.recoveryProblem.empty()) return;  // keeping is off (tests)
    note = "the unsaved model could not be kept: " + options.recoveryProblem;
  } else {
    std::string error;
    if (std::optional<std::string> path =
            KeepRecoveryFile(app.model, options.recoveryFolder, std::time(nullptr), error))
      note = "the unsaved model was kept in " + *path + " (vorta recover brings it back)";
    else
      note = "the unsaved model could not be kept: " + error;
  }
  if (end) end->notes.push_back(note);
}

}  // namespace

int RunProgram(Console& console, const RunOptions& options, RunEnd* end) {
  for (;;) {
    // A fresh App is the start-up's reset: every number 0, every text empty, trapping off.
    auto app = std::make_unique<App>(console, options);
    try {
      Startup(*app);
      MainLoop(*app);
    } catch (const ProgramRestart&) {
      KeepUnsavedModel(*app, options, end);
      continue;
    } catch (const ProgramExit&) {
      KeepUnsavedModel(*app, options, end);
      console.Finish(app->screen);
      return 0;
    } catch (const InputEnded& ended) {
      KeepUnsavedModel(*app, options, end);
      if (end) end->signal = ended.signal;
      console.Finish(app->screen);
      return 0;
    }
  }
}

int ReportRunEnd(const RunEnd& end, int status) {
  for (const std::string& note : end.notes) std::cerr << "vorta: " << note << "\n";
  std::cerr.flush();
  if (end.signal != 0) ResendEndSignal(end.signal);
  return status;
}

}  // namespace vorta
