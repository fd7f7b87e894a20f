// A model loaded, compiled and solved for a picture or a report, whatever goes wrong on the
// way: each step that fails says why in `problems`, and what was reached stays usable (the
// model tables always, the results once a solve has run).
#pragma once

#include <string>
#include <vector>

#include "batch/common/batch_commands.h"
#include "platform/exit_status.h"
#include "core/check/finding.h"
#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/results/derived_figures.h"
#include "core/solver/run_solve.h"
#include "core/solver/solver_state.h"

namespace vorta {

struct BatchSolution {
  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;
  SolveSummary summary;
  bool compiled = false;
  bool solved = false;  // a solve ran and its results stand (converged or not)
  bool converged = false;
  DerivedFigures figures;  // once solved
  // The model's faults as the review finds them, when it cannot be compiled or solved.
  std::vector<Finding> faults;
  std::vector<std::string> warnings;  // compile warnings
  std::vector<std::string> problems;  // why the model was not compiled, solved or converged
};

// Compiles and solves `s.model` (already loaded) with the tolerance and iteration limit of
// `options`. Returns the exit status of vorta solve: 0 converged, 1 not compiled or not solved
// (the review's errors then in `faults`), 3 not converged.
ExitStatus SolveBatchModel(BatchSolution& s, const BatchOptions& options);

// The errors the model review (core/check) finds in `model` without a solve.
std::vector<Finding> ModelErrors(const NetworkModel& model);

}  // namespace vorta
