// The whole state of one run of the program, gathered so that a test can create it fresh and the
// F10 restart can throw it away: the screen and its windows, the keyboard, the model, the
// compiled network, the solver results and what the screens remember.
#pragma once

#include <string>

#include "core/compiler/compiled_network.h"
#include "core/files/model_content.h"
#include "core/model/network_model.h"
#include "app/ui_state.h"
#include "core/solver/solver_state.h"
#include "ui/ui_context.h"

namespace vorta {

// Settings of the run that come from the command line or the environment, never from a file.
struct RunOptions {
  std::string printer = "VORTA.PRN";  // a file path, or "|COMMAND"
  // Where a run that ends or starts over with unsaved changes keeps its model; empty: nowhere,
  // and recoveryProblem, when set, says why there is no folder.
  std::string recoveryFolder;
  std::string recoveryProblem;
};

struct App : UiContext {
  App(Console& on, RunOptions given = {}) : UiContext(on), options(std::move(given)) {}

  RunOptions options;

  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;
  UiState ui;

  // The model as the file last loaded or saved holds it (ModelContentKey); the empty model's
  // key before any load or save. The model has unsaved changes while its key differs.
  std::string fileContent = ModelContentKey(NetworkModel{});
};

}  // namespace vorta
