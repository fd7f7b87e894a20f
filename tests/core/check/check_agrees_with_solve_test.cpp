// The review against the compile and the solve on many small random models: whatever stops the
// compile or the solve is one of the review's errors, and an error the solve depends on does
// stop it.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/check/model_check.h"
#include "core/compiler/compile_model.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_setup.h"

namespace vorta {
namespace {

// Few names, so that ties, loops, dead ends, islands and missing records all come up.
const char* const kNames[] = {"", "A", "B", "C", "D", "E"};

template <typename T, std::size_t N>
const T& Pick(std::mt19937& rng, const T (&choices)[N]) {
  return choices[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

// A network that solves (R1 at A, a pipe, a valve or pump and a pipe in line, R2 at D, and one
// more item), then up to three random slips of the kind a user makes.
NetworkModel RandomModel(std::mt19937& rng) {
  auto chance = [&rng](double p) { return std::bernoulli_distribution(p)(rng); };
  auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  NetworkModel m;
  m.LiquidName = "WATER";
  m.LiquidDensity = 62.37;
  m.LiquidViscosity = 1.1;
  m.LiquidEntered = 1;
  auto add = [&m](const Equipment& e) { AppendEquipment(m, e); };
  add({"R1", TypeInOut, "", "A", 40});
  add({"R2", TypeInOut, "", "D", 10});
  add({"P1", TypePipe, "A", "B", 6, 500, 0.00015 / 6});
  if (chance(0.5))
    add({"V1", TypeValve, "B", "C", 120});
  else
    add({"PU1", TypePump, "B", "C", 60, 55, 45, 30, 300});
  add({"P2", TypePipe, "C", "D", 6, 300, 0.00015 / 6});
  add({"P3", TypePipe, kNames[1 + below(5)], kNames[1 + below(5)], 4, 200, 0.00015 / 4});
  for (const char* name : {"A", "B", "C", "D"})
    AppendNode(m, Node{name, chance(0.2) ? 30.0 : 0.0, 0});

  const int slips = below(4);
  for (int i = 0; i < slips; ++i) {
    Equipment& e = m.EquipmentTable[1 + below(m.EquipmentCount)];
    switch (below(9)) {
      case 0: e.UpNode = kNames[below(6)]; break;
      case 1: e.DnNode = kNames[below(6)]; break;
      case 2: e.EType = below(5); break;
      case 3: {
        const double values[] = {0, -1, 1e-3};
        (chance(0.5) ? e.D1 : chance(0.5) ? e.D2 : e.D5) = Pick(rng, values);
        break;
      }
      case 4: DeleteNode(m, 1 + below(m.NodeCount)); break;
      case 5: AppendNode(m, Node{chance(0.5) ? "" : "E", 0, 0}); break;
      case 6: {
        const double density[] = {0, 2000, 50};
        const double viscosity[] = {0, 5};
        if (chance(0.3))
          m.LiquidEntered = 0;
        else if (chance(0.5))
          m.LiquidDensity = Pick(rng, density);
        else
          m.LiquidViscosity = Pick(rng, viscosity);
        break;
      }
      case 7:
        if (e.EType == TypeInOut) std::swap(e.UpNode, e.DnNode);
        break;
      default: m.NodeTable[1 + below(m.NodeCount)].NetFlow = 50; break;
    }
    if (m.NodeCount == 0) break;
  }
  // The type counters as the equipment screens keep them.
  m.PipeCount = m.ValveCount = m.PumpCount = m.InOutCount = 0;
  for (int s = 1; s <= m.EquipmentCount; ++s)
    if (int* counter = TypeCounter(m, m.EquipmentTable[s].EType)) ++*counter;
  return m;
}

// What stops the compile or the solve before or during its iterations, or "".
std::string SolveStop(NetworkModel model) {
  auto net = std::make_unique<CompiledNetwork>();
  auto solver = std::make_unique<SolverState>();
  std::vector<CompileNote> notes;
  if (!CompileNetwork(model, *net, CollectNotes(notes)))
    return "compile: " + CompileNoteText(notes.back());
  if (const Status p = CheckSolveReady(model, *net); !p) return p.text;
  if (const Status p = InitialiseSolve(model, *net, *solver); !p) return p.text;
  const SolveSummary s = RunSolve(model, *net, *solver, {.tolerance = 0.1, .maxIterations = 200});
  if (s.outcome == SolveOutcome::Singular || s.outcome == SolveOutcome::Invalid)
    return SolveOutcomeMessage(s, model, *net).text;
  return "";
}

TEST(CheckAgreesWithSolve, OnRandomModels) {
  // Errors that judge values the solve itself accepts (a negative length, a liquid no liquid
  // can be): the solve may run with them.
  const std::set<std::string> judged = {"bad-value", "bad-liquid"};
  std::mt19937 rng(13);
  int stopped = 0, clean = 0;
  for (int run = 0; run < 3000; ++run) {
    const NetworkModel model = RandomModel(rng);
    const std::vector<Finding> findings = CheckModel(model);
    bool errors = false, stopping = false;
    std::string codes;
    for (const Finding& f : findings) {
      if (f.severity != Severity::Error) continue;
      errors = true;
      stopping = stopping || judged.count(f.code) == 0;
      codes += " " + f.code;
    }
    const std::string stop = SolveStop(model);
    stopped += !stop.empty();
    clean += !errors;
    if (!stop.empty()) {
      EXPECT_TRUE(errors) << "run " << run << ": the solve stops with \"" << stop
                          << "\" but the review finds no error";
    }
    if (stopping) {
      EXPECT_FALSE(stop.empty()) << "run " << run << ": the review finds" << codes
                                 << " but the solve goes on";
    }
    if (HasFailure()) return;
  }
  // The models cover both sides.
  EXPECT_GT(stopped, 1000);
  EXPECT_GT(clean, 600);
}

}  // namespace
}  // namespace vorta
