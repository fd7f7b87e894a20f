// engine_consumer MODEL: reads a model file, compiles and solves it with the installed engine and
// writes the printed results report, as `vorta solve MODEL` does. Exit status 0 converged, 1
// anything else.
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/printed_reports/results_report.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_setup.h"

int main(int argc, char** argv) {
  using namespace vorta;
  if (argc != 2) {
    std::cerr << "usage: engine_consumer MODEL\n";
    return 1;
  }
  NetworkModel model;
  if (const Status read = ReadModelFile(argv[1], model); !read) {
    std::cerr << "engine_consumer: " << read.text << "\n";
    return 1;
  }
  CompiledNetwork net;
  std::vector<CompileNote> notes;
  if (!CompileNetwork(model, net, CollectNotes(notes))) {
    std::cerr << "engine_consumer: not compiled\n";
    return 1;
  }
  SolverState state;
  if (!CheckSolveReady(model, net) || !InitialiseSolve(model, net, state)) {
    std::cerr << "engine_consumer: cannot solve\n";
    return 1;
  }
  const SolveSummary summary =
      RunSolve(model, net, state, {.tolerance = 0.1, .maxIterations = 1000});
  if (summary.outcome != SolveOutcome::Converged) {
    std::cerr << "engine_consumer: not converged\n";
    return 1;
  }
  std::ostringstream report;
  WriteResultsReport(model, net, state, report);
  std::cout << report.str();
  return 0;
}
