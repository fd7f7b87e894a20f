// Derived figures against hand-computed values: results state set by hand (heads, flows), the
// figures worked out on paper from the formulas of docs/PHYSICS.md.
#include "core/results/derived_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/solver/element_equations.h"
#include "support/results_fixture.h"
#include "support/solver_fixture.h"

namespace vorta {
namespace {

using test::ResultsFixture;

void ExpectClose(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected) + 1e-15) << what;
}

struct PipeCase {
  const char* what;
  double d, length, roughness, density, viscosity;  // in, ft, ft, lb/ft^3, cP
  double flow, upHead, dnHead;                      // gpm, psi, psi
  // Worked out by hand:
  double velocity, reynolds, friction, lossFt, lossFtPer1000, floorFlow;
  bool belowFloor;
};

// v = 77 Q / (60 pi d^2); Re = 50.6 |Q| rho / (d mu); floor = 98.8 d mu / rho;
// f = 0.25 / log10(12 D3 / 3.7 + 5.74 / Re(q)^0.9000001)^2 with q = max(|Q|, floor).
const PipeCase kPipeCases[] = {
    // 200 gpm of water in 4 in steel: 15400 / (960 pi) = 5.10622 ft/s, Re = 50.6 x 200 x 62.4
    // / 4 = 157872, f = 0.01912 (Moody: 0.019 at eps/D = 0.00045); 5 psi over 1000 ft at
    // 0.43333 psi/ft = 11.5385 ft.
    {"turbulent water", 4, 1000, 0.00015, 62.4, 1.0, 200, 50, 45, 5.106221090864976, 157872,
     0.019117252172496036, 11.538461538461538, 11.538461538461538, 6.333333333333333, false},
    // 10 gpm of a 100 cP oil backwards through 2 in: -770 / (240 pi) = -1.02124 ft/s, Re =
    // 139.15, below the floor 98.8 x 2 x 100 / 55 = 359.27 gpm, f at the floor (Re 4999.3);
    // -3 psi over 500 ft at 55/144 psi/ft = -7.8545 ft, -15.709 ft per 1000 ft.
    {"laminar oil backwards", 2, 500, 0.00015, 55, 100, -10, 20, 23, -1.0212442181729953, 139.15,
     0.0389792811483277, -7.854545454545455, -15.70909090909091, 359.27272727272725, true},
    // No flow in 6 in cast iron: all figures 0, f at the floor flow 9.5 gpm.
    {"no flow", 6, 250, 0.00085, 62.4, 1.0, 0, 30, 30, 0, 0, 0.03994750005335281, 0, 0, 9.5, true},
};

class PipeFiguresTest : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PipeFiguresTest, MatchesHandComputation) {
  const PipeCase& c = GetParam();
  auto fx = std::make_unique<ResultsFixture>();
  fx->model.LiquidDensity = c.density;
  fx->model.LiquidViscosity = c.viscosity;
  fx->solver.PsiPerFoot = c.density / 144;
  fx->AddNode("A", c.upHead);
  fx->AddNode("B", c.dnHead);
  const int slot = fx->AddItem("P1", TypePipe, "A", "B", c.flow);
  Equipment& e = fx->model.EquipmentTable[slot];
  e.D1 = c.d;
  e.D2 = c.length;
  e.D3 = c.roughness / c.d;
  // The solve's own steps leave the pipe constants and K, linearised here at the flow itself.
  fx->net.NonIoItemCount = 1;
  fx->net.FirstIoItem = 2;
  PrepareItems(fx->model, fx->net, fx->solver);
  fx->solver.ItemFlow[slot] = c.flow;
  LineariseItems(fx->model, fx->net, fx->solver);
  const DerivedFigures f = ComputeDerivedFigures(fx->model, fx->net, fx->solver, SolveSummary{});
  ASSERT_EQ(f.items.size(), 1u);
  const ItemFigures& item = f.items[0];
  ASSERT_TRUE(item.pipe.has_value());
  EXPECT_FALSE(item.valve || item.pump);
  const PipeFigures& p = *item.pipe;
  ExpectClose(p.velocity, c.velocity, "velocity");
  ExpectClose(p.reynolds, c.reynolds, "Reynolds number");
  ExpectClose(p.frictionFactor, c.friction, "friction factor");
  ExpectClose(p.headLossPsi, c.upHead - c.dnHead, "head loss psi");
  ExpectClose(p.headLossFt, c.lossFt, "head loss ft");
  ExpectClose(p.headLossFtPer1000Ft, c.lossFtPer1000, "ft per 1000 ft");
  ExpectClose(p.headLossPsiPer1000Ft, (c.upHead - c.dnHead) * 1000 / c.length, "psi per 1000 ft");
  ExpectClose(p.floorFlow, c.floorFlow, "floor flow");
  EXPECT_EQ(p.belowFloor, c.belowFloor);
}

INSTANTIATE_TEST_SUITE_P(Cases, PipeFiguresTest, ::testing::ValuesIn(kPipeCases));

struct PumpCase {
  const char* what;
  double rated, flow;
  double percent;
  bool offCurve, belowFloor;
};

// Suction head 10 psi, discharge 75 psi: a rise of 65 psi, 65 / (62.4 / 144) = 150 ft of water.
const PumpCase kPumpCases[] = {
    {"at 120 % of rated", 500, 600, 120, false, false},
    {"at the curve's end", 500, 750, 150, false, false},
    {"beyond the curve", 500, 800, 160, true, false},
    {"below its floor", 500, 30, 6, false, true},
    {"backwards", 500, -5, -1, true, true},
    {"shut off", 500, 0, 0, false, true},
};

class PumpFiguresTest : public ::testing::TestWithParam<PumpCase> {};

TEST_P(PumpFiguresTest, MatchesHandComputation) {
  const PumpCase& c = GetParam();
  auto fx = std::make_unique<ResultsFixture>();
  fx->model.LiquidDensity = 62.4;
  fx->solver.PsiPerFoot = 62.4 / 144;
  fx->AddNode("S", 10);
  fx->AddNode("D", 75);
  const int slot = fx->AddItem("PU1", TypePump, "S", "D", c.flow);
  fx->model.EquipmentTable[slot].D5 = c.rated;
  const DerivedFigures f = ComputeDerivedFigures(fx->model, fx->net, fx->solver, SolveSummary{});
  ASSERT_TRUE(f.items.at(0).pump.has_value());
  const PumpFigures& p = *f.items[0].pump;
  ExpectClose(p.pressureRise, 65, "pressure rise");
  ExpectClose(p.head, 150, "head");
  ExpectClose(p.percentOfRated, c.percent, "% of rated");
  EXPECT_EQ(p.offCurve, c.offCurve);
  EXPECT_EQ(p.belowFloor, c.belowFloor);
}

INSTANTIATE_TEST_SUITE_P(Cases, PumpFiguresTest, ::testing::ValuesIn(kPumpCases));

// Heads, pressures, net flows and imbalances of the nodes, the valve's drop and the run figures,
// on one hand-made network: datum 100 ft, 0.4 psi/ft; a valve from J1 (120 ft, head 40 psi) to J2
// (100 ft, head 31 psi), an outlet on J2.
TEST(DerivedFigures, NodesValveAndRun) {
  auto fx = std::make_unique<ResultsFixture>();
  fx->model.LiquidName = "BRINE";
  fx->model.LiquidDensity = 57.6;  // 0.4 psi/ft
  fx->model.LiquidViscosity = 2.5;
  fx->solver.PsiPerFoot = 0.4;
  fx->solver.DatumElevation = 100;
  fx->solver.FlowTolerance = 0.05;
  // Pressures: J1 40 - 0.4 x 20 = 32 psig; J2 31 psig.
  fx->AddNode("J1", 32, 0.03, true, 120);
  fx->AddNode("J2", 31, 0, false, 100);
  fx->model.NodeTable[1].NetFlow = 25;
  fx->solver.NodeImbalance[2] = 74.97;  // what the outlet carries out
  const int valve = fx->AddItem("V1", TypeValve, "J1", "J2", 74.97);
  const int outlet = fx->AddItem("OUT", TypeInOut, "SEA", "J2", 74.97);
  fx->net.UpIndex[static_cast<std::size_t>(outlet)] = 0;

  SolveSummary summary;
  summary.outcome = SolveOutcome::Converged;
  summary.iterations = 7;
  summary.maxImbalance = 0.03;
  summary.maxImbalanceNode = 1;
  const DerivedFigures f = ComputeDerivedFigures(fx->model, fx->net, fx->solver, summary);

  ASSERT_EQ(f.nodes.size(), 2u);
  const NodeFigures& j1 = f.nodes[0];
  EXPECT_EQ(j1.name, "J1");
  EXPECT_TRUE(j1.interior);
  ExpectClose(j1.headPsi, 40, "J1 head psi");
  ExpectClose(j1.headFt, 100, "J1 head ft: 40 / 0.4");
  ExpectClose(j1.pressure, 32, "J1 pressure");
  ExpectClose(j1.netFlow, 25, "J1 net flow");
  ASSERT_TRUE(j1.imbalance.has_value());
  ExpectClose(*j1.imbalance, 0.03, "J1 imbalance");
  const NodeFigures& j2 = f.nodes[1];
  EXPECT_FALSE(j2.interior);
  ExpectClose(j2.headFt, 77.5, "J2 head ft: 31 / 0.4");
  ExpectClose(j2.netFlow, 74.97, "J2 net flow: the outlet's flow");
  EXPECT_FALSE(j2.imbalance.has_value());

  ASSERT_EQ(f.items.size(), 2u);
  ASSERT_TRUE(f.items[0].valve.has_value());
  EXPECT_EQ(f.items[0].slot, valve);
  ExpectClose(f.items[0].valve->pressureDrop, 9, "valve drop: heads 40 - 31");
  ExpectClose(*f.items[0].upPressure, 32, "valve up pressure");
  ExpectClose(f.items[0].dnPressure, 31, "valve down pressure");
  const ItemFigures& out = f.items[1];
  EXPECT_EQ(out.name, "OUT");
  EXPECT_EQ(out.up, "SEA");
  EXPECT_FALSE(out.upPressure.has_value());
  EXPECT_FALSE(out.pipe || out.valve || out.pump);
  ExpectClose(out.flow, 74.97, "outlet flow");

  EXPECT_TRUE(f.run.converged);
  EXPECT_EQ(f.run.iterations, 7);
  EXPECT_EQ(f.run.maxImbalanceNodeName, "J1");
  EXPECT_EQ(f.run.tolerance, 0.05);
  EXPECT_EQ(f.run.liquidName, "BRINE");
  EXPECT_EQ(f.run.psiPerFoot, 0.4);
  EXPECT_EQ(f.run.datumElevation, 100);
}

// On a solved network the friction factor is the one the last iteration used: Darcy-Weisbach
// with it gives back the head loss at the reported flow when the pipe runs above its floor. (This
// symmetric line balances at once, so its one iteration ran at the start flow of 220 gpm and the
// factor is not the one at the 153 gpm it settled at.)
TEST(DerivedFigures, SolvedPipeFollowsItsLaw) {
  auto fx = test::NewFixture();
  fx->PipeLine(60, 20, 3, 800);
  fx->NodeRecord("A", 0);
  fx->NodeRecord("B", 10);
  fx->NodeRecord("C", 0);
  ASSERT_EQ(fx->Prepare(), "");
  const SolveSummary summary =
      RunSolve(fx->model, fx->net, fx->solver, {.tolerance = 0.001, .maxIterations = 200});
  ASSERT_EQ(summary.outcome, SolveOutcome::Converged);
  const DerivedFigures f = ComputeDerivedFigures(fx->model, fx->net, fx->solver, summary);
  for (const ItemFigures& item : f.items) {
    if (!item.pipe) continue;
    const PipeFigures& p = *item.pipe;
    EXPECT_FALSE(p.belowFloor) << item.name;
    // Darcy in these units: dp = 0.000216 f L rho Q^2 / d^5 with the law's 0.000286 / 0.25 /
    // (ln 10)^2 in place of 0.000216.
    const double c = 0.000286 / (0.25 * std::log(10.0) * std::log(10.0));
    const double dp = c * p.frictionFactor * 800 * 62.37 * item.flow * item.flow / std::pow(3.0, 5);
    EXPECT_NEAR(p.headLossPsi, dp, 1e-12 * dp) << item.name;
  }
  EXPECT_TRUE(f.run.converged);
}

}  // namespace
}  // namespace vorta
