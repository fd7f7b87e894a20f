/*
 * Runs a trial compile and solve of a model and turns whatever comes of it into findings.
 * ReviewSolve works on a private copy, so the caller's model stays as it was, and then branches on
 * the outcome: a converged solve goes on to CheckSolution, while the others become errors on a
 * node, an item or the model. When the solve does not converge, NotConverged names the worst nodes
 * and may start a second solve through NewtonIterationsToConverge to see whether that method would
 * help.
 */
#include "core/check/solve_review.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>

#include "core/check/figure_text.h"
#include "core/check/solution_checks.h"
#include "core/compiler/compile_model.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_compiled.h"

namespace vorta {
namespace {

// The tables of one solve, on a copy of the model: the compile reorders the equipment and the
// solve the node records and the pipes' constants.
struct SolvedCopy {
  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;
};

// Serves both stops that come before any iteration: a compile that fails and a solve that never
// starts iterating.
Finding NotSolved(const std::string& message) {
  return ModelFinding(
      Severity::Error, "not-solved",
      "the solve stopped with \"" + message +
          "\" although the review found no "
          "error; this is a fault of the review: please report it with the model file");
}

// The rank of the nodes named, largest imbalance first.
constexpr const char* kRank[NotConvergedNodes] = {"the", "the 2nd", "the 3rd", "the 4th",
                                                  "the 5th"};

void NotConverged(const NetworkModel& model, const SolvedCopy& s, const SolveSummary& summary,
                  const CheckOptions& options, std::vector<Finding>& out) {
  // When the method tried was the linear one and Newton's method converges, that is the remedy.
  long newton = 0;
  // The second solve is spent only when the linear method was the one that failed. A count of 0
  // means that Newton's method was not tried or did not converge either, and the remedy is then
  // left out of the text.
  if (options.method == SolveMethod::Linear)
    newton = NewtonIterationsToConverge(model, options.tolerance, options.maxIterations);
  const std::string remedy = newton > 0 ? "; --method newton converges on this model in " +
                                              std::to_string(newton) +
                                              (newton == 1 ? " iteration" : " iterations")
                                        : "";
  // Interior nodes are numbered from 1 to InteriorNodeCount in the compiled tables, so the list
  // holds those numbers and not offsets from zero. The lower bound of 0 keeps a negative count
  // from becoming a huge size.
  std::vector<int> nodes(std::max(0, s.net.InteriorNodeCount));
  std::iota(nodes.begin(), nodes.end(), 1);
  // Sorts by size whatever the sign, with ties left in compiled order. Imbalances of 2, -7 and 0.5
  // at nodes 1, 2 and 3 give the order 2, 1, 3.
  std::stable_sort(nodes.begin(), nodes.end(), [&s](int a, int b) {
    return std::fabs(s.solver.NodeImbalance[a]) > std::fabs(s.solver.NodeImbalance[b]);
  });
  // Cuts the list to the number of ranks, so that i below is always a valid index into kRank; a
  // smaller network keeps all its nodes.
  nodes.resize(std::min<std::size_t>(nodes.size(), NotConvergedNodes));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const int k = nodes[i];
    const std::string& name = s.net.CompiledNodes[k];
    out.push_back(NodeFinding(
        Severity::Error, "not-converged", name,
        "node " + name + " is still " + FigureText(std::fabs(s.solver.NodeImbalance[k])) +
            " gpm out of balance after " + std::to_string(summary.iterations) +
            " iterations (tolerance " + FigureText(options.tolerance) + " gpm; " + kRank[i] +
            " largest imbalance); look at the items here for a pump far off its curve or a valve "
            "or pipe "
            "far smaller than its neighbours, or solve with more iterations" +
            remedy));
  }
}

}  // namespace

// Gives 0 when the compile or the solve fails and at least 1 on success, even if the run counted
// no iterations, so that a caller can read any positive result as converged.
long NewtonIterationsToConverge(const NetworkModel& model, double tolerance, long maxIterations) {
  auto s = std::make_unique<SolvedCopy>();
  s->model = model;
  std::vector<CompileNote> notes;
  if (!CompileNetwork(s->model, s->net, CollectNotes(notes))) return 0;
  const SolveResult run = SolveCompiledModel(
      s->model, s->net, s->solver,
      {.tolerance = tolerance, .maxIterations = maxIterations, .method = SolveMethod::Newton});
  return run.status.ok() ? std::max(1L, static_cast<long>(run.summary.iterations)) : 0;
}

void ReviewSolve(const NetworkModel& model, const CheckOptions& options,
                 std::vector<Finding>& out) {
  // Held on the heap, which keeps the tables of the solve off the stack.
  auto s = std::make_unique<SolvedCopy>();
  s->model = model;
  std::vector<CompileNote> notes;
  if (Status compiled = CompileNetwork(s->model, s->net, CollectNotes(notes)); !compiled) {
    out.push_back(NotSolved(compiled.text));
    return;
  }
  const SolveResult run = SolveCompiledModel(s->model, s->net, s->solver,
                                             {.tolerance = options.tolerance,
                                              .maxIterations = options.maxIterations,
                                              .method = options.method});
  // A run that never iterated has no outcome to branch on, so its status is reported instead of
  // the summary.
  if (!run.iterated) {
    out.push_back(NotSolved(StatusText(run.status)));
    return;
  }
  const SolveSummary& summary = run.summary;
  // Needs the same copy that was solved, because the summary refers to the order the compile gave
  // its tables.
  const SolveMessage message = SolveOutcomeMessage(summary, s->model, s->net);
  switch (summary.outcome) {
    case SolveOutcome::Converged:
      CheckSolution(ComputeDerivedFigures(s->model, s->net, s->solver, summary), options, out);
      return;
    case SolveOutcome::Halted:  // no observer halts this run
    // Passes on the caller's model and not the solved copy, so that a second solve starts from
    // data the first one has not reordered.
    case SolveOutcome::NotConverged: NotConverged(model, *s, summary, options, out); return;
    case SolveOutcome::Singular:
      out.push_back(NodeFinding(Severity::Error, "singular", message.name,
                                "the solve met a singular system at node " + message.name + " (" +
                                    message.text +
                                    "); look for a part of the network "
                                    "held only through valves or pipes far smaller than the rest"));
      return;
    case SolveOutcome::Invalid: {
      // The kind decides whether the finding is tied to an item or a node; the text is filled in
      // afterwards because all but a few words are common to both.
      Finding f = message.kind == "item"
                      ? ItemFinding(Severity::Error, "calculation-failed", message.name, "")
                      : NodeFinding(Severity::Error, "calculation-failed", message.name, "");
      f.text = std::string("a flow or head came out as no finite number ") +
               (message.kind == "item" ? "in item " : "at node ") + message.name +
               "; check its data and those of its neighbours for values far out of scale";
      out.push_back(f);
      return;
    }
  }
}

}  // namespace vorta
