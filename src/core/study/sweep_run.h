// A sweep: many cases of one model solved concurrently, their rows handed on in case order.
//
// Each worker thread owns its workspace (a copy of the model, the compiled network, the solver's
// tables) and takes the next case from the source; the calling thread receives the finished rows
// strictly in case order, whatever the number of workers, so the output has the same bytes for
// any thread count. Workers run at most a window of cases ahead of the row last handed on, so
// memory stays the same however many cases there are.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/network_model.h"
#include "core/solver/run_solve.h"
#include "core/study/case_figures.h"
#include "core/study/case_solve.h"
#include "core/study/model_edit.h"

namespace vorta {

// Where the cases come from, in case order. Only one worker at a time calls Next.
class CaseSource {
 public:
  virtual ~CaseSource() = default;
  // The values of the next case, one per target, and its number in the whole sweep (from 1);
  // false at the end, or with `error` on a fault.
  virtual bool Next(std::vector<double>& values, long& number, std::string& error) = 0;
};

struct SweepPlan {
  const NetworkModel* base = nullptr;  // the model as loaded (and as --set left it)
  std::vector<EditTarget> targets;     // where each case value goes
  std::vector<std::string> labels;     // the WHERE of each target, as given
  std::vector<Figure> figures;         // what each row reports after the values
  SolveOptions solve;
  int threads = 1;
};

struct SweepCounts {
  long converged = 0;
  long notConverged = 0;
  long failed = 0;
  std::string sourceError;  // why the source stopped early, empty when it ran out of cases
  bool stopped = false;     // the row sink asked to stop
};

// What one worker thread of a sweep does with a case: solve it on its own workspace and write its
// row. A worker is made on its thread and used by that thread alone.
class CaseWorker {
 public:
  virtual ~CaseWorker() = default;
  // The row of case `number` whose values are `values`: the values, the figures and "\n".
  virtual CaseStatus Solve(const std::vector<double>& values, long number, std::string& row) = 0;
};

// Solves every case of `source` on `threads` workers, each made by `makeWorker`; `row` and
// `done` as for RunSweep.
SweepCounts RunCaseSweep(int threads, CaseSource& source,
                         const std::function<std::unique_ptr<CaseWorker>()>& makeWorker,
                         const std::function<bool(const std::string&)>& row,
                         const std::function<void(long)>& done = {});

// Solves every case of `source`. `row` receives each case's line (values, figures, "\n") in case
// order on the calling thread and returns false to stop the sweep (a write failed); `done` is
// told the number of rows handed on after each row.
SweepCounts RunSweep(const SweepPlan& plan, CaseSource& source,
                     const std::function<bool(const std::string&)>& row,
                     const std::function<void(long)>& done = {});

}  // namespace vorta
