// The model items' laws as the engine sees them against the model's own solve: at any flow the
// loss is q max(|q|, floor) / K with K as the linear method linearises the item, the slope is
// the loss's derivative, the flow of a difference inverts the law, and the engine's units are ft
// of the liquid and ft^3/s.
#include "core/hydraulics/model_laws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/model/equipment_data.h"
#include "core/solver/element_equations.h"
#include "support/solver_fixture.h"

namespace vorta {
namespace {

using hydraulics::ModelLawTerms;

class ModelLaws : public ::testing::Test {
 protected:
  void SetUp() override {
    t.Water();
    t.InOut("R1", "A", 80);
    t.InOut("R2", "D", 20);
    t.Pump("PU", "A", "B", 60, 55, 45, 28, 400);
    t.Pipe("P1", "B", "C", 6, 800, 0.00015);
    t.Valve("V1", "C", "D", 150);
    t.NodeRecord("A", 10);
    t.NodeRecord("B", 12);
    t.NodeRecord("C", 30, 25);
    t.NodeRecord("D", 5);
    ASSERT_EQ(t.Prepare(), "");
  }
  ModelLawTerms Terms(int s) {
    const Equipment& e = t.model.EquipmentTable[s];
    // The solve overwrote a pipe's D4 and D5; its law reads D1..D3 only.
    return hydraulics::PrepareModelLaw(e.EType, {e.D1, e.D2, e.D3, e.D4, e.D5},
                                       t.model.LiquidDensity, t.model.LiquidViscosity);
  }
  int Slot(const char* name) { return FindEquipment(t.model, name); }
  // K as the linear method linearises the item at flow q.
  double LinearK(int s, double q) {
    t.solver.ItemFlow[s] = q;
    LineariseItems(t.model, t.net, t.solver);
    return t.solver.FlowCoefficient[s];
  }
  double FloorOf(int s) {
    const Equipment& e = t.model.EquipmentTable[s];
    if (e.EType == TypePipe) return PipeFloorFlow(e);
    if (e.EType == TypePump) return PumpFloorFlow(PumpRatedFlow(e));
    return 0;
  }
  test::SolverFixture t;
};

TEST_F(ModelLaws, LossIsTheModelsLawAndSlopeItsDerivative) {
  for (const char* name : {"PU", "P1", "V1"}) {
    const int s = Slot(name);
    const ModelLawTerms terms = Terms(s);
    EXPECT_EQ(terms.type, t.model.EquipmentTable[s].EType) << name;
    for (double q : {-300.0, -12.0, -0.5, 0.25, 3.0, 40.0, 250.0, 520.0}) {
      const double m = std::max(std::fabs(q), FloorOf(s));
      const auto law = hydraulics::ModelLawInModelUnits(terms, q);
      const double k = LinearK(s, q);
      EXPECT_NEAR(law.loss, q * m / k, 1e-12 * (1 + std::fabs(law.loss))) << name << " " << q;
      EXPECT_GT(law.slope, 0) << name << " " << q;
      // Away from the floors' kinks the slope is the derivative of the loss.
      if (std::fabs(std::fabs(q) - FloorOf(s)) > 1 && std::fabs(q) > 1 && terms.type != TypePump) {
        const double h = 1e-6 * std::max(1.0, std::fabs(q));
        const double numeric = (hydraulics::ModelLawInModelUnits(terms, q + h).loss -
                                hydraulics::ModelLawInModelUnits(terms, q - h).loss) /
                               (2 * h);
        EXPECT_NEAR(law.slope, numeric, 1e-5 * numeric) << name << " " << q;
      }
    }
  }
}

TEST_F(ModelLaws, FlowOfADifferenceInvertsTheLaw) {
  for (const char* name : {"P1", "V1", "PU"}) {
    const ModelLawTerms terms = Terms(Slot(name));
    for (double q : {-80.0, 0.3, 35.0, 300.0}) {
      const double delta = hydraulics::ModelLawInModelUnits(terms, q).loss;
      EXPECT_NEAR(hydraulics::ModelLawFlow(terms, delta, q * 0.8 + 1), q, 1e-9 * (1 + std::fabs(q)))
          << name << " " << q;
    }
  }
}

TEST_F(ModelLaws, EngineUnitsAreFeetOfLiquidAndCubicFeetPerSecond) {
  const double feetPerPsi = 144 / t.model.LiquidDensity;
  const ModelLawTerms pipe = Terms(Slot("P1")), pump = Terms(Slot("PU"));
  const double q = 200.0;
  const auto p = hydraulics::ModelLawAt(pipe, q / hydraulics::kGpmPerCfs);
  const auto m = hydraulics::ModelLawInModelUnits(pipe, q);
  EXPECT_NEAR(p.headLoss, m.loss * feetPerPsi, 1e-12 * p.headLoss);
  EXPECT_NEAR(p.slope, m.slope * feetPerPsi * hydraulics::kGpmPerCfs, 1e-12 * p.slope);
  // A pump adds its block pressure: the head falls from suction to discharge by loss - P0.
  const auto u = hydraulics::ModelLawAt(pump, q / hydraulics::kGpmPerCfs);
  EXPECT_NEAR(u.headLoss, (hydraulics::ModelLawInModelUnits(pump, q).loss - 60) * feetPerPsi, 1e-9);
  EXPECT_LT(u.headLoss, 0);
  EXPECT_NEAR(hydraulics::ModelLawStartFlow(pump) * hydraulics::kGpmPerCfs, 400, 1e-9);
  // A type without a law carries nothing.
  const auto none = hydraulics::ModelLawAt(
      hydraulics::PrepareModelLaw(TypeInOut, {50, 0, 0, 0, 0}, 62.4, 1), 0.01);
  EXPECT_GT(none.slope, 1e6);
}

}  // namespace
}  // namespace vorta
