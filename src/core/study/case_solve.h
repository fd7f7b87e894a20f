// One case of a study: a copy of the model as loaded, the case's values stored into it, then the
// compile and the solve that `vorta solve --set` would run, through RunSolve. Each worker of a
// sweep keeps one workspace and reuses it from case to case.
#pragma once

#include <string>
#include <vector>

#include "core/compiler/compiled_network.h"
#include "core/compiler/compile_model.h"
#include "core/model/network_model.h"
#include "core/solver/run_solve.h"
#include "core/solver/solver_state.h"
#include "core/study/model_edit.h"

namespace vorta {

struct CaseWorkspace {
  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;
  std::vector<CompileNote> notes;
};

enum class CaseStatus {
  Converged,     // within the tolerance
  NotConverged,  // the iteration limit came first
  Failed,        // a value could not be stored, the model not compiled, or the solve failed
};

struct CaseOutcome {
  CaseStatus status = CaseStatus::Failed;
  bool iterated = false;  // the solve ran, so `iterations` counts its iterations
  int iterations = 0;
  // Why a case did not converge, as `vorta solve` words it: "NOT CONVERGED AT NODE J6",
  // "SINGULAR SYSTEM AT NODE B", "LIQUID DATA NOT ENTERED", "P1.diameter: a pipe's diameter
  // must be more than 0"; empty for a converged case.
  std::string message;
};

// Solves the case whose values[j] go to targets[j] (labels[j] names it in a message). On return
// `ws` holds the compiled and solved tables of the case.
CaseOutcome SolveCase(const NetworkModel& base, const std::vector<EditTarget>& targets,
                      const std::vector<std::string>& labels, const std::vector<double>& values,
                      const SolveOptions& options, CaseWorkspace& ws);

}  // namespace vorta
