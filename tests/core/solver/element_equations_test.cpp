#include "core/solver/element_equations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/model/equipment_data.h"
#include "support/solver_fixture.h"

namespace vorta {
namespace {

using test::NewFixture;
using test::SolverFixture;

// A reservoir at 50 psig feeding one interior node through item X; a second pipe to an outlet at
// 20 psig makes the network valid.
std::unique_ptr<SolverFixture> OneItem(const std::function<void(SolverFixture&)>& add) {
  auto f = NewFixture();
  f->Water();
  f->InOut("R1", "A", 50);
  f->InOut("R2", "C", 20);
  add(*f);
  f->Pipe("P9", "B", "C", 6, 500);
  for (const char* n : {"A", "B", "C"}) f->NodeRecord(n);
  EXPECT_EQ(f->Prepare(), "");
  return f;
}

// Darcy-Weisbach in psi with Q [gpm], d [in], L [ft], rho [lb/ft^3] (Crane: 0.000216 f L rho
// Q^2 / d^5) and the Swamee-Jain factor written with log10 and Re = 50.6 Q rho / (d mu).
double HandPressureDrop(double q, double d, double length, double roughnessFt, double rho,
                        double mu) {
  const double re = 50.6 * q * rho / (d * mu);
  // The diameter is divided by 12 to match the roughness in feet; the ratio must be free of units.
  const double term = std::log10(roughnessFt / (3.7 * (d / 12)) + 5.74 / std::pow(re, 0.9));
  const double friction = 0.25 / (term * term);
  return 0.000216 * friction * length * rho * q * q / std::pow(d, 5);
}

TEST(PipeEquation, CoefficientMatchesDarcyWeisbachWithSwameeJain) {
  auto f = OneItem([](SolverFixture& s) { s.Pipe("P1", "A", "B", 6, 1000, 0.00015); });
  const int p1 = f->Slot("P1");
  // The floor of this pipe is about 10.5 gpm, so even 300 gpm tests the turbulent law and not the
  // floor.
  for (double q : {300.0, 500.0, 2000.0}) {
    f->solver.ItemFlow[p1] = q;
    LineariseItems(f->model, f->net, f->solver);
    // K is defined by q^2 = K x drop, so q * q / k is the drop the solver implies.
    const double k = f->solver.FlowCoefficient[p1];
    const double drop = HandPressureDrop(q, 6, 1000, 0.00015, 62.37, 1.1);
    // 0.000286 rounds 0.000216 x 0.25 x (ln 10)^2 = 0.0002863: agreement within 0.2 %.
    EXPECT_NEAR(q * q / k / drop, 1.0, 2e-3) << q;
    // Conductance times drop must give the flow back: (K / q) x (q^2 / K) = q.
    EXPECT_EQ(f->solver.Conductance[p1], k / q);
  }
}

TEST(PipeEquation, PrepareSetsStartFlowAndConstants) {
  auto f = OneItem([](SolverFixture& s) { s.Pipe("P1", "A", "B", 6, 1000, 0.00015); });
  const Equipment& e = f->model.EquipmentTable[f->Slot("P1")];
  // The start flow moves water at about 10 ft/s: Q [gpm] = 2.448 v [ft/s] d^2 [in].
  EXPECT_NEAR(f->solver.ItemFlow[f->Slot("P1")] / (2.448 * 6 * 6), 10, 0.05);
  // Swamee-Jain's roughness term eps / (3.7 D), D in ft: 0.00015 / (3.7 x 0.5).
  EXPECT_NEAR(f->solver.Coef1[f->Slot("P1")], 0.00015 / (3.7 * 0.5), 1e-18);
  // D5 is the flow at Reynolds number 5000.
  EXPECT_NEAR(50.6 * e.D5 * 62.37 / (6 * 1.1), 5000, 5000 * 1e-3);
  // The friction scale d^5 / (0.000286 L rho) by hand: 7776 / (0.000286 x 1000 x 62.37) =
  // 7776 / 17.83782 = 435.9277087 for 6 in, 1000 ft of water.
  EXPECT_NEAR(PipeFrictionScale(e), 435.9277087, 1e-7);
}

TEST(PipeEquation, TheFrictionScaleGoesWithTheFifthPowerOfTheDiameterAndOneOverTheLength) {
  // A pipe twice as wide carries 2^5 = 32 times the scale; one twice as long half of it.
  auto scale = [](double d, double length) {
    auto f = OneItem([&](SolverFixture& s) { s.Pipe("P1", "A", "B", d, length, 0.00015); });
    return PipeFrictionScale(f->model.EquipmentTable[f->Slot("P1")]);
  };
  EXPECT_NEAR(scale(12, 1000) / scale(6, 1000), 32, 32 * 1e-12);
  EXPECT_NEAR(scale(6, 2000) / scale(6, 1000), 0.5, 0.5 * 1e-12);
}

TEST(PipeEquation, BelowTheReynolds5000FlowTheCoefficientIsTheFloors) {
  auto f = OneItem([](SolverFixture& s) { s.Pipe("P1", "A", "B", 6, 1000, 0.00015); });
  const int p1 = f->Slot("P1");
  const double floor = f->model.EquipmentTable[p1].D5;
  f->solver.ItemFlow[p1] = floor;
  LineariseItems(f->model, f->net, f->solver);
  const double atFloor = f->solver.FlowCoefficient[p1];
  // Zero, about 5.2 gpm and about -3.5 gpm: the magnitude is what counts against the floor, so
  // reverse flow is held there too.
  for (double q : {0.0, floor / 2, -floor / 3}) {
    f->solver.ItemFlow[p1] = q;
    LineariseItems(f->model, f->net, f->solver);
    EXPECT_EQ(f->solver.FlowCoefficient[p1], atFloor);
    // The divisor is the floor and not |q|, which keeps the conductance finite at zero flow.
    EXPECT_EQ(f->solver.Conductance[p1], atFloor / floor);
  }
}

TEST(ValveEquation, CoefficientIsTheCvRelation) {
  auto f = OneItem([](SolverFixture& s) { s.Valve("V1", "A", "B", 100); });
  const int v1 = f->Slot("V1");
  EXPECT_EQ(f->solver.ItemFlow[v1], 100);
  // Cv is the flow of water (62.4 lb/ft3) in gpm at 1 psi: 100 gpm through Cv 100 loses
  // SG x (Q / Cv)^2 = 62.37 / 62.4 psi of this liquid.
  const double k = f->solver.FlowCoefficient[v1];
  EXPECT_NEAR(100.0 * 100.0 / k, 62.37 / 62.4, 1e-12);
  f->solver.ItemFlow[v1] = -40;
  LineariseItems(f->model, f->net, f->solver);
  EXPECT_EQ(f->solver.FlowCoefficient[v1], k);  // kept from the preparation
  EXPECT_EQ(f->solver.Conductance[v1], f->solver.FlowCoefficient[v1] / 40);
}

TEST(ValveEquation, ExactlyZeroFlowIsLinearisedAtAFiniteFloor) {
  auto f = OneItem([](SolverFixture& s) { s.Valve("V1", "A", "B", 100); });
  const int v1 = f->Slot("V1");
  f->solver.ItemFlow[v1] = 0;
  LineariseItems(f->model, f->net, f->solver);
  // K / 0 would be infinite and would spread through the matrix into the heads.
  EXPECT_TRUE(std::isfinite(f->solver.Conductance[v1]));
  EXPECT_GT(f->solver.Conductance[v1], 0);
  // A flow just above zero keeps the regular law K / q.
  f->solver.ItemFlow[v1] = 1e-9;
  LineariseItems(f->model, f->net, f->solver);
  EXPECT_EQ(f->solver.Conductance[v1], f->solver.FlowCoefficient[v1] / 1e-9);
}

// The pressures 100, 95, 80 and 50 psi belong to 0, 250, 500 and 750 gpm, that is 0, 50, 100 and
// 150 % of the rated flow. The first is the block pressure.
void AddPump(SolverFixture& s) { s.Pump("PU1", "A", "B", 100, 95, 80, 50, 500); }

TEST(PumpEquation, CurveCoefficientsUseTheTruncatedDecimals) {
  auto f = OneItem(AddPump);
  const int pu = f->Slot("PU1");
  EXPECT_EQ(f->solver.ItemFlow[pu], 500);
  // -3.3327 / 500; exact thirds would give -3.3333 / 500, a difference this exact comparison
  // detects.
  EXPECT_EQ(f->solver.Coef1[pu], (-3.66666 * 100 + 6 * 95 - 3 * 80 + 0.666666 * 50) / 500);
  EXPECT_EQ(f->solver.Coef2[pu], (4 * 100 - 10 * 95 + 8 * 80 - 2 * 50) / (500.0 * 500.0));
  // The cubic passes (nearly) through the four given points.
  const PumpCurve c{f->solver.Coef1[pu], f->solver.Coef2[pu], f->solver.Coef3[pu]};
  EXPECT_NEAR(PumpPressure(100, c, 250), 95, 1e-2);
  EXPECT_NEAR(PumpPressure(100, c, 500), 80, 1e-2);
  EXPECT_NEAR(PumpPressure(100, c, 750), 50, 1e-2);
}

TEST(PumpEquation, CoefficientIsTheLossBelowBlockPressure) {
  auto f = OneItem(AddPump);
  const int pu = f->Slot("PU1");
  f->solver.ItemFlow[pu] = 400;
  LineariseItems(f->model, f->net, f->solver);
  const PumpCurve c{f->solver.Coef1[pu], f->solver.Coef2[pu], f->solver.Coef3[pu]};
  EXPECT_EQ(f->solver.FlowCoefficient[pu],
            std::fabs(400.0 * 400.0 / (100 - PumpPressure(100, c, 400))));
  // Below a tenth of the rated flow the pump is linearised at 50 gpm.
  f->solver.ItemFlow[pu] = 50;
  LineariseItems(f->model, f->net, f->solver);
  const double atFloor = f->solver.FlowCoefficient[pu];
  f->solver.ItemFlow[pu] = -10;
  LineariseItems(f->model, f->net, f->solver);
  EXPECT_EQ(f->solver.FlowCoefficient[pu], atFloor);
  EXPECT_EQ(f->solver.Conductance[pu], atFloor / 50);
}

TEST(PumpEquation, AllEqualPressuresGiveANearlyFlatCurveAndAHugeCoefficient) {
  auto f = OneItem([](SolverFixture& s) { s.Pump("PU1", "A", "B", 60, 60, 60, 60, 200); });
  const int pu = f->Slot("PU1");
  // The four truncated factors sum to 0.000006 and not to 0. That remainder keeps the loss from
  // vanishing, where K would be a division by zero.
  EXPECT_NEAR(f->solver.Coef1[pu], 0.000006 * 60 / 200, 1e-12);
  EXPECT_EQ(f->solver.Coef2[pu], 0);
  EXPECT_NEAR(f->solver.Coef3[pu], 0, 1e-18);
  LineariseItems(f->model, f->net, f->solver);
  // At the start flow of 200 gpm the curve lies about 0.00036 psi above the block pressure; the
  // magnitude is taken, so K is positive, about 40000 / 0.00036 = 1.1e8.
  EXPECT_GT(f->solver.FlowCoefficient[pu], 1e6);
  EXPECT_TRUE(std::isfinite(f->solver.FlowCoefficient[pu]));
}

TEST(ItemFlow, EqualHeadsGiveZeroFlowWithPositiveSign) {
  auto f = OneItem([](SolverFixture& s) { s.Valve("V1", "A", "B", 100); });
  const int v1 = f->Slot("V1");
  f->solver.NodeHead[f->NodeNumber("A")] = 30;
  f->solver.NodeHead[f->NodeNumber("B")] = 30;
  const double q = NewItemFlow(f->model, f->net, f->solver, v1);
  EXPECT_EQ(q, 0);
  // -0.0 compares equal to 0, so only the sign bit tells the two apart.
  EXPECT_FALSE(std::signbit(q));
}

TEST(ItemFlow, SquareRootLawWithTheSignOfTheDifference) {
  auto f = OneItem([](SolverFixture& s) { s.Valve("V1", "A", "B", 100); });
  const int v1 = f->Slot("V1");
  // A valve's K already stands after the preparation, so no LineariseItems is needed before the
  // heads are set.
  const double k = f->solver.FlowCoefficient[v1];
  f->solver.NodeHead[f->NodeNumber("A")] = 30;
  // 4 psi against the item's direction from A to B gives about -200 gpm; the root is taken of the
  // magnitude and the sign put back.
  f->solver.NodeHead[f->NodeNumber("B")] = 34;
  EXPECT_EQ(NewItemFlow(f->model, f->net, f->solver, v1), -std::sqrt(k * 4));
  f->solver.NodeHead[f->NodeNumber("B")] = 26;
  EXPECT_EQ(NewItemFlow(f->model, f->net, f->solver, v1), std::sqrt(k * 4));
}

TEST(ItemFlow, PumpDifferenceAddsTheBlockPressure) {
  auto f = OneItem(AddPump);
  const int pu = f->Slot("PU1");
  f->solver.ItemFlow[pu] = 400;
  LineariseItems(f->model, f->net, f->solver);
  const double k = f->solver.FlowCoefficient[pu];
  f->solver.NodeHead[f->NodeNumber("A")] = 10;
  f->solver.NodeHead[f->NodeNumber("B")] = 80;  // delta = 100 + 10 - 80 = 30
  // The flow runs from the lower head to the higher one, about 620 gpm, because the block pressure
  // outweighs the 70 psi between them.
  EXPECT_EQ(NewItemFlow(f->model, f->net, f->solver, pu), std::sqrt(k * 30.0));
}

// Below its floor flow an item follows the linear law it was linearised with, which meets the
// square-root law at the floor.
TEST(ItemFlow, BelowTheFloorTheLinearLawJoinsTheSquareRootLaw) {
  struct Case {
    const char* name;
    void (*add)(SolverFixture&);
    double headB;  // head at B with A at 40
  };
  const Case cases[] = {
      {"pipe", [](SolverFixture& s) { s.Pipe("X", "A", "B", 6, 1000, 0.00015); }, 39.99999},
      {"pump", [](SolverFixture& s) { s.Pump("X", "A", "B", 100, 95, 80, 50, 500); }, 139.99999},
  };
  for (const Case& c : cases) {
    auto f = OneItem(c.add);
    const int x = f->Slot("X");
    const bool pump = f->model.EquipmentTable[x].EType == TypePump;
    const double floor = pump ? 50 : f->model.EquipmentTable[x].D5;
    f->solver.ItemFlow[x] = 0;
    LineariseItems(f->model, f->net, f->solver);
    const double k = f->solver.FlowCoefficient[x];
    f->solver.NodeHead[f->NodeNumber("A")] = 40;
    f->solver.NodeHead[f->NodeNumber("B")] = c.headB;
    const double delta = (pump ? 100.0 : 0.0) + 40 - c.headB;
    ASSERT_LT(std::sqrt(k * std::fabs(delta)), floor) << c.name;
    EXPECT_EQ(NewItemFlow(f->model, f->net, f->solver, x), k / floor * delta) << c.name;
    EXPECT_EQ(NewItemFlow(f->model, f->net, f->solver, x), f->solver.Conductance[x] * delta)
        << c.name;
    // At the difference where the square-root law gives the floor flow both laws agree.
    const double joint = floor * floor / k;
    f->solver.NodeHead[f->NodeNumber("B")] = (pump ? 100.0 : 0.0) + 40 - joint;
    EXPECT_NEAR(NewItemFlow(f->model, f->net, f->solver, x), floor, floor * 1e-9) << c.name;
    // Well above the floor the square-root law holds.
    f->solver.NodeHead[f->NodeNumber("B")] = (pump ? 100.0 : 0.0) + 40 - 100 * joint;
    const double above = (pump ? 100.0 : 0.0) + 40 - f->solver.NodeHead[f->NodeNumber("B")];
    EXPECT_EQ(NewItemFlow(f->model, f->net, f->solver, x), std::sqrt(k * above)) << c.name;
  }
}

TEST(BoundaryHead, IsThePressurePlusTheElevationAboveTheDatum) {
  auto f = NewFixture();
  f->PipeLine(50, 20, 6, 1000);
  f->NodeRecord("A", 120);
  f->NodeRecord("B", 100);
  f->NodeRecord("C", 80);
  ASSERT_EQ(f->Prepare(), "");
  // The datum here is the lowest of the three elevations, so no node has a negative elevation
  // term.
  EXPECT_EQ(f->solver.DatumElevation, 80);
  EXPECT_EQ(f->solver.PsiPerFoot, 62.37 / 144);
  // 40 ft above the datum add 0.433125 x 40 = 17.325 psi, a head of 67.325 psi.
  EXPECT_EQ(f->Head("A"), 50 + 62.37 / 144 * 40);
  EXPECT_EQ(f->Head("C"), 20 + 62.37 / 144 * 0);
}

}  // namespace
}  // namespace vorta
