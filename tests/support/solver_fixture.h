// Test support for the solver: small networks written item by item, compiled by the real
// compile, and driven through the same steps as a solve.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/compiler/compile_model.h"
#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/iteration_control.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_setup.h"
#include "core/solver/solver_state.h"

namespace vorta::test {

struct SolverFixture {
  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;

  void Add(const std::string& name, int type, const std::string& up, const std::string& dn,
           double d1, double d2 = 0, double d3 = 0, double d4 = 0, double d5 = 0) {
    Equipment e{name, type, up, dn, d1, d2, d3, d4, d5};
    AppendEquipment(model, e);
    ++*TypeCounter(model, type);
  }
  // Pipe: inside diameter [in], length [ft], absolute roughness [ft] (stored per inch).
  void Pipe(const std::string& name, const std::string& up, const std::string& dn, double d,
            double length, double roughness = 0.00015) {
    Add(name, TypePipe, up, dn, d, length, roughness / d);
  }
  void Valve(const std::string& name, const std::string& up, const std::string& dn, double cv) {
    Add(name, TypeValve, up, dn, cv);
  }
  void Pump(const std::string& name, const std::string& up, const std::string& dn, double p0,
            double p50, double p100, double p150, double rated) {
    Add(name, TypePump, up, dn, p0, p50, p100, p150, rated);
  }
  // An inlet/outlet holding `node` at `psig`.
  void InOut(const std::string& name, const std::string& node, double psig,
             const std::string& up = "") {
    Add(name, TypeInOut, up, node, psig);
  }
  void NodeRecord(const std::string& name, double elevation = 0, double netFlow = 0) {
    AppendNode(model, Node{name, elevation, netFlow});
  }
  // R1 (upPsig at A) - P1 - B - P2 - C - R2 (downPsig): water through two equal pipes, one
  // interior node. Node records are the caller's.
  void PipeLine(double upPsig, double downPsig, double d, double length) {
    Water();
    InOut("R1", "A", upPsig);
    InOut("R2", "C", downPsig);
    Pipe("P1", "A", "B", d, length);
    Pipe("P2", "B", "C", d, length);
  }
  // Water at 60 F: 62.37 lb/ft^3 and 1.1 cS.
  void Water() {
    model.LiquidName = "WATER";
    model.LiquidDensity = 62.37;
    model.LiquidViscosity = 1.1;  // cP: 62.37 x 1.1 / 62.37
    model.LiquidEntered = 1;
  }

  void Compile() {
    std::vector<CompileNote> notes;
    ASSERT_TRUE(CompileNetwork(model, net, CollectNotes(notes)))
        << (notes.empty() ? "" : CompileNoteText(notes.back()));
  }
  // Compiles and runs the steps before the first iteration; the problem text, or "".
  std::string Prepare() {
    std::vector<CompileNote> notes;
    if (!CompileNetwork(model, net, CollectNotes(notes)))
      return "COMPILE: " + CompileNoteText(notes.back());
    if (const Status p = CheckSolveReady(model, net); !p) return p.text;
    if (const Status p = InitialiseSolve(model, net, solver); !p) return p.text;
    solver.IterationCount = 0;
    return "";
  }
  // Iterates as a solve does until the stop rule ends the run or `limit` iterations are done.
  // True when the stop rule ended it.
  bool Iterate(double tolerance, int limit = 200) {
    return RunSolve(model, net, solver, {.tolerance = tolerance, .maxIterations = limit}).outcome ==
           SolveOutcome::Converged;
  }

  int Slot(const std::string& name) const { return FindEquipment(model, name); }
  int NodeNumber(const std::string& name) const {
    for (int n = 1; n <= net.CompiledNodeCount; ++n)
      if (net.CompiledNodes[n] == name) return n;
    return 0;
  }
  double Flow(const std::string& item) const { return solver.ItemFlow[Slot(item)]; }
  double Head(const std::string& node) const { return solver.NodeHead[NodeNumber(node)]; }
  double Imbalance(const std::string& node) const { return solver.NodeImbalance[NodeNumber(node)]; }
};

// A fixture on the heap: the tables are large for the stack of a sanitizer build.
inline std::unique_ptr<SolverFixture> NewFixture() { return std::make_unique<SolverFixture>(); }

}  // namespace vorta::test
