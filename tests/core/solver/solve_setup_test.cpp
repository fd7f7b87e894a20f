/*
 * Tests the work done before the first iteration: the check that the compile still fits the model,
 * the guards against data that would divide by zero, and the start values. SmallNetwork() gives
 * five connected nodes, A to E, but no node records, which each test adds to suit its case. Item
 * edits come after Compile where a test is about data that changed since then. Prepare runs the
 * steps together and returns the problem's text, while direct calls to CheckSolveReady,
 * UndefinedQuotient and InitialiseSolve expose the whole Status.
 */
#include "core/solver/solve_setup.h"

#include <gtest/gtest.h>

#include "core/solver/solve_compiled.h"
#include "support/solver_fixture.h"

namespace vorta {
namespace {

using test::NewFixture;
using test::SolverFixture;

// R1 (40 psig at A) - P1 - B - V1 - C - P2 - D (R2, 10 psig), with a pump PU1 from B to E and
// a pipe back from E to C.
std::unique_ptr<SolverFixture> SmallNetwork() {
  // Node records are left out on purpose: their number, order and names are what several tests
  // vary, so a test that prepares a solve has to add them first.
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 40);
  f->InOut("R2", "D", 10);
  f->Pipe("P1", "A", "B", 6, 800);
  f->Valve("V1", "B", "C", 150);
  f->Pipe("P2", "C", "D", 6, 800);
  f->Pump("PU1", "B", "E", 30, 28, 22, 12, 300);
  f->Pipe("P3", "E", "C", 4, 200);
  return f;
}

// Gives the names falling elevations in steps of 5, so an elevation tells where its name stood in
// the list: the first gets 95, the second 90, the fifth 75.
void AddRecords(SolverFixture& f, std::initializer_list<const char*> names) {
  double elevation = 100;
  for (const char* n : names) f.NodeRecord(n, elevation -= 5, 0);
}

TEST(CheckSolveReady, ChecksInOrder) {
  struct Case {
    const char* name;
    int notCompiled, nodeRecords, liquidEntered;
    const char* problem;  // "" when the solve may start
  };
  // Each refused row also carries the faults that are checked later, which is what proves the
  // order: the first row is not compiled, short of records and without liquid, yet only the
  // compile is reported.
  const Case cases[] = {
      {"NotCompiledFirst", 1, 2, 0, "MODEL NOT COMPILED"},
      {"FewerRecordsBeforeLiquid", 0, 4, 0, "INSUFFICIENT NODE DATA"},
      {"Liquid", 0, 5, 0, "LIQUID DATA NOT ENTERED"},
      {"Ready", 0, 5, 1, ""},
      {"MoreRecordsAllowed", 0, 7, 1, ""},
  };
  for (const Case& c : cases) {
    auto f = SmallNetwork();
    f->Compile();
    // The record counts in the cases are chosen around this number: 4 is one too few, 5 is just
    // enough and 7 leaves two spare.
    ASSERT_EQ(f->net.CompiledNodeCount, 5);
    // N1, N2 and so on match no compiled node, so this check goes by the count alone; a missing
    // name is found later, by InitialiseSolve.
    for (int i = 1; i <= c.nodeRecords; ++i) f->NodeRecord("N" + std::to_string(i));
    // Both flags are set after Compile and Water() have run, so that the values of the case stand.
    f->model.NotCompiled = c.notCompiled;
    f->model.LiquidEntered = c.liquidEntered;
    const Status p = CheckSolveReady(f->model, f->net);
    EXPECT_EQ(p.text, c.problem) << c.name;
    EXPECT_EQ(p.code, p.text.empty() ? StatusCode::Ok : StatusCode::NotReady) << c.name;
    EXPECT_EQ(p.place, StatusPlace::None) << c.name;
  }
}

// Details may change after a compile; a change of the items the compile numbered needs a new
// compile, because the node numbers and item lists would describe another network.
TEST(CheckSolveReady, ChangedItemsNeedANewCompile) {
  struct Case {
    const char* name;
    void (*edit)(SolverFixture&);
    const char* problem;
  };
  // The edits take effect on a compiled model with complete records. Diameter, rated flow,
  // elevation and an item's name may change freely; the number of items, their nodes and their
  // types may not.
  const Case cases[] = {
      {"DetailsChanged",
       [](SolverFixture& f) {
         f.model.EquipmentTable[FindEquipment(f.model, "P1")].D1 = 8;
         f.model.EquipmentTable[FindEquipment(f.model, "PU1")].D5 = 250;
         f.model.NodeTable[1].NodeElev = 70;
         f.model.EquipmentTable[FindEquipment(f.model, "V1")].EName = "V9";
       },
       ""},
      {"ItemDeleted",
       [](SolverFixture& f) { DeleteEquipment(f.model, FindEquipment(f.model, "P3")); },
       "MODEL NOT COMPILED"},
      {"ItemAdded", [](SolverFixture& f) { f.Pipe("P4", "B", "D", 4, 100); }, "MODEL NOT COMPILED"},
      {"ItemReconnected",
       [](SolverFixture& f) { f.model.EquipmentTable[FindEquipment(f.model, "P3")].DnNode = "D"; },
       "MODEL NOT COMPILED"},
      {"ItemRetyped",
       [](SolverFixture& f) {
         f.model.EquipmentTable[FindEquipment(f.model, "V1")].EType = TypePipe;
       },
       "MODEL NOT COMPILED"},
      {"LaterCompileFailed",
       [](SolverFixture& f) {
         // Two inlet/outlets on one node make the second compile fail.
         f.model.EquipmentTable[FindEquipment(f.model, "R2")].DnNode = "A";  // both on A
         std::vector<CompileNote> notes;
         EXPECT_FALSE(CompileNetwork(f.model, f.net, CollectNotes(notes)));
         // The model is put back as it was first compiled, so the refusal can come only from the
         // failed compile having spoiled the earlier result in f.net.
         f.model.EquipmentTable[FindEquipment(f.model, "R2")].DnNode = "D";
       },
       "MODEL NOT COMPILED"},
  };
  for (const Case& c : cases) {
    auto f = SmallNetwork();
    f->Compile();
    AddRecords(*f, {"A", "B", "C", "D", "E"});
    c.edit(*f);
    // The model's own flag still says compiled in every case, so a refusal has to come from
    // comparing the model with the compiled network, not from this flag.
    ASSERT_EQ(f->model.NotCompiled, 0) << c.name;
    EXPECT_EQ(CheckSolveReady(f->model, f->net).text, c.problem) << c.name;
  }
}

TEST(InitialiseSolve, PutsTheNodeRecordsIntoCompiledOrderForGood) {
  auto f = SmallNetwork();
  // The order is the reverse of the compiled one with a stranger in front, so every record has to
  // move. Elevations run Z 95, E 90, D 85, C 80, B 75, A 70.
  AddRecords(*f, {"Z", "E", "D", "C", "B", "A"});  // Z is named by no item
  ASSERT_EQ(f->Prepare(), "");
  for (int i = 1; i <= f->net.CompiledNodeCount; ++i)
    EXPECT_EQ(f->model.NodeTable[i].NodeName, f->net.CompiledNodes[i]) << i;
  // A record that no item names goes behind the five compiled ones and is kept, not dropped.
  EXPECT_EQ(f->model.NodeTable[6].NodeName, "Z");
  // Elevations and net flows travel with their names.
  EXPECT_EQ(f->model.NodeTable[f->NodeNumber("E")].NodeElev, 90);
  EXPECT_EQ(f->model.NodeCount, 6);
}

TEST(InitialiseSolve, DatumIsTheLowestCompiledNode) {
  auto f = SmallNetwork();
  AddRecords(*f, {"A", "B", "C", "D", "E"});
  f->NodeRecord("LOW", -50);  // unreferenced: does not move the datum
  ASSERT_EQ(f->Prepare(), "");
  // Elevations A 95, B 90, C 85, D 80, E 75.
  EXPECT_EQ(f->solver.DatumElevation, 75);
  // A head is the node's pressure plus the weight of liquid over its height above the datum: D
  // lies 80 - 75 = 5 ft above it, A 20 ft.
  EXPECT_EQ(f->solver.NodeHead[f->NodeNumber("D")], 10 + f->solver.PsiPerFoot * (80 - 75));
  EXPECT_EQ(f->solver.NodeHead[f->NodeNumber("A")], 40 + f->solver.PsiPerFoot * (95 - 75));
}

TEST(InitialiseSolve, MissingNodeRecordIsNamed) {
  auto f = SmallNetwork();
  // X stands in for C, so there are still five records and the count check passes; only the search
  // by name can find the gap.
  AddRecords(*f, {"A", "B", "X", "D", "E"});
  EXPECT_EQ(f->Prepare(), "NO DATA FOR NODE C");
  auto g = SmallNetwork();
  AddRecords(*g, {"A", "B", "X", "D", "E"});
  g->Compile();
  // Called directly because Prepare gives back only the text, and the code, node and place matter
  // here too.
  const Status p = InitialiseSolve(g->model, g->net, g->solver);
  EXPECT_EQ(p.code, StatusCode::NotReady);
  EXPECT_EQ(p.node, "C");
  EXPECT_EQ(p.place, StatusPlace::Node);
  // The one solve entry says it about that node.
  auto h = SmallNetwork();
  AddRecords(*h, {"A", "B", "X", "D", "E"});
  h->Compile();
  const SolveResult run = SolveCompiledModel(h->model, h->net, h->solver, {});
  EXPECT_EQ(run.status.code, StatusCode::NotReady);
  EXPECT_EQ(run.status.text, "NO DATA FOR NODE C");
  EXPECT_EQ(run.status.node, "C");
  EXPECT_EQ(run.status.place, StatusPlace::Node);
  EXPECT_FALSE(run.iterated);
}

TEST(InitialiseSolve, PreparesTheStartFlows) {
  auto f = SmallNetwork();
  AddRecords(*f, {"A", "B", "C", "D", "E"});
  ASSERT_EQ(f->Prepare(), "");
  // The pipe's start flow grows with the square of its diameter, here 6 x 6 = 36, which gives
  // 878.4. The valve starts at its Cv of 150 and the pump at its rated flow of 300.
  EXPECT_EQ(f->Flow("P1"), 24.4 * 36);
  EXPECT_EQ(f->Flow("V1"), 150);
  EXPECT_EQ(f->Flow("PU1"), 300);
}

// Each guard names the item (or the liquid) whose data would leave a quotient undefined.
TEST(UndefinedQuotient, RefusesBeforeIterating) {
  struct Case {
    const char* message;
    void (*spoil)(SolverFixture&);
  };
  const Case cases[] = {
      {"", [](SolverFixture&) {}},
      {"PIPE P1 HAS ZERO DIAMETER",
       [](SolverFixture& f) { f.model.EquipmentTable[f.Slot("P1")].D1 = 0; }},
      {"PIPE P2 HAS ZERO LENGTH",
       [](SolverFixture& f) { f.model.EquipmentTable[f.Slot("P2")].D2 = 0; }},
      {"LIQUID HAS ZERO DENSITY", [](SolverFixture& f) { f.model.LiquidDensity = 0; }},
      {"LIQUID HAS ZERO VISCOSITY", [](SolverFixture& f) { f.model.LiquidViscosity = 0; }},
      {"PUMP PU1 HAS ZERO RATED FLOW",
       [](SolverFixture& f) { f.model.EquipmentTable[f.Slot("PU1")].D5 = 0; }},
      {"PUMP PU1 CURVE GIVES NO LOSS",
       [](SolverFixture& f) {
         // Only a curve that is zero at all four points is refused; a flat curve above zero
         // passes, as the next test shows.
         Equipment& e = f.model.EquipmentTable[f.Slot("PU1")];
         e.D1 = e.D2 = e.D3 = e.D4 = 0;
       }},
      {"VALVE V1 HAS ZERO CV",
       [](SolverFixture& f) { f.model.EquipmentTable[f.Slot("V1")].D1 = 0; }},
  };
  for (const Case& c : cases) {
    auto f = SmallNetwork();
    AddRecords(*f, {"A", "B", "C", "D", "E"});
    f->Compile();
    // Spoiled after the compile, which allows changed details, so the refusal is about the value
    // and not about a stale compile.
    c.spoil(*f);
    // Copied after the spoiling, so that any later difference was written by InitialiseSolve.
    const NetworkModel before = f->model;
    const Status guard = UndefinedQuotient(f->model, f->net);
    EXPECT_EQ(guard.text, c.message);
    // An empty message has the terminating zero as its first character, which selects Ok.
    EXPECT_EQ(guard.code, *c.message ? StatusCode::NotReady : StatusCode::Ok) << c.message;
    // InitialiseSolve has to pass on the guard's text unchanged, and accept the unspoiled case.
    const Status p = InitialiseSolve(f->model, f->net, f->solver);
    EXPECT_EQ(p.text, c.message);
    // A refused solve leaves the equipment data as they were (no pipe constants written).
    if (!p) { EXPECT_EQ(f->model.EquipmentTable, before.EquipmentTable) << c.message; }
  }
}

TEST(UndefinedQuotient, AllEqualPumpCurveIsAccepted) {
  auto f = SmallNetwork();
  AddRecords(*f, {"A", "B", "C", "D", "E"});
  f->Compile();
  Equipment& e = f->model.EquipmentTable[f->Slot("PU1")];
  // The differences between the curve's points are all zero here, yet the points themselves are
  // not, so the pump still gives a usable loss.
  e.D1 = e.D2 = e.D3 = e.D4 = 25;
  EXPECT_TRUE(UndefinedQuotient(f->model, f->net).ok());
}

}  // namespace
}  // namespace vorta
