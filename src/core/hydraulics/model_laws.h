// The laws of VORTA's own model items (LinkKind::ModelItem links of a Network converted from a
// model file by core/network/from_model.h), exactly as the model's solve has them:
//
//   pipe   Darcy-Weisbach with the Swamee-Jain factor, dp = q |q| / K(q), K = ln(x)^2 d^5 /
//          (0.000286 L rho); below its Reynolds-5000 flow the straight line through the origin
//          and the law at that flow (core/solver/pipe_friction.h, hydraulic_constants.h);
//   valve  q = Cv sqrt(dp / SG), SG = rho / 62.4;
//   pump   the cubic through the block pressure and the pressures at 50, 100 and 150 % of the
//          rated flow, as the resistance K = q^2 / |P0 - P(q)| that loses P0 - P(q), floored at a
//          tenth of the rated flow, with the block pressure P0 as a fixed gain;
//
// with the liquid's density rho [lb/ft^3] and viscosity [cP] (a converted network's
// Options::liquidDensity and liquidViscosity). An inlet/outlet is no link: it is the reservoir
// holding its node's pressure.
//
// The model states its laws in psi and gpm (ModelLawInModelUnits); the engine works in ft of
// liquid and ft^3/s (ModelLawAt): a pressure difference of 1 psi is 144 / rho ft of the liquid.
//
//   ModelLawTerms terms = PrepareModelLaw(link.modelType, link.modelData,
//                                         net.options.liquidDensity, net.options.liquidViscosity);
//   ModelLinkLaw law = ModelLawAt(terms, flowCfs);       // every iteration
//
// The header needs neither the network nor the model file's tables: the engine's link laws and
// the model's solve both use it.
#pragma once

#include <array>
#include <cstdint>

#include "core/hydraulics/unit_constants.h"  // kGpmPerCfs: gpm per ft^3/s, as EPANET converts

namespace vorta::hydraulics {

// The law in the engine's units at flow q [ft^3/s]: the head loss from the link's start node to
// its end node [ft of liquid] (negative across a pump that adds head) and its derivative
// [ft per ft^3/s], above 0.
struct ModelLinkLaw {
  double headLoss = 0;
  double slope = 0;
};

// The constants of one model item's law, computed once from its data and the liquid.
struct ModelLawTerms {
  int type = 0;           // the model's item type: 1 pipe, 2 valve, 3 pump (0: carries no flow)
  double feetPerPsi = 0;  // 144 / rho
  // Pipe: the Swamee-Jain roughness and viscous terms, the friction scale and the floor flow.
  // Valve: k = 62.4 Cv^2 / rho. Pump: the block pressure and the cubic's coefficients, the floor.
  double roughnessTerm = 0, viscousTerm = 0, frictionScale = 0;
  double k = 0;
  double blockPressure = 0, c1 = 0, c2 = 0, c3 = 0;
  double floorFlow = 0;  // gpm
  // K at the floor flow (pipe, pump). A pipe's is found when a flow below the floor first asks
  // for it (most pipes never run so slow, and it costs a pow and a log): kNoFloorK until then.
  mutable double floorK = 0;
  static constexpr double kNoFloorK = -1;
  double startFlow = 0;  // gpm: the flow the model's solve starts the item at
  // ModelLawAt's last answer and the flow it was for: each iteration of the engine asks every
  // item's law twice at the same flow (its stop rule at the new flows, then the next
  // linearisation at them), and the second answer is the first (the law is a function of the
  // flow alone). The flow's bits are compared, so -0 and 0 are two flows.
  mutable std::uint64_t lastFlowBits = kNoFlowBits;
  mutable ModelLinkLaw lastLaw;
  static constexpr std::uint64_t kNoFlowBits = 0x7ff8dead00000000;  // a NaN no flow has
};

// Input: a model item's type and D1..D5 (Link::modelType, Link::modelData), the liquid's density
// [lb/ft^3] and viscosity [cP]. Output: its law's constants; a type the model has no law for
// (an inlet/outlet, none) gives type 0, a link that carries no flow.
ModelLawTerms PrepareModelLaw(int type, const std::array<double, 5>& data, double density,
                              double viscosity);

// The law in the model's units at flow q [gpm]: `loss` [psi] is the difference the item needs to
// carry q (upstream minus downstream head, plus the block pressure for a pump), `slope` its
// derivative d loss / d q [psi/gpm], always above 0 (a valve's taken at no less than its
// zero-flow linearisation flow, a pump's where its curve rises at the secant through the
// origin), `k` the coefficient q^2 / loss at max(|q|, floor).
struct ModelUnitsLaw {
  double loss = 0;
  double slope = 0;
  double k = 0;
};
ModelUnitsLaw ModelLawInModelUnits(const ModelLawTerms& terms, double q);

// Input: the difference the law is driven by [psi] (upstream minus downstream head plus the
// block pressure) and a flow to start from [gpm]. Output: the flow q at which loss(q) equals it:
// closed form for a valve, Newton steps on the law from `start` for a pipe or a pump (on a pump
// curve that rises somewhere, the solution nearest the start).
double ModelLawFlow(const ModelLawTerms& terms, double delta, double start);

// The law in the engine's units at flow q [ft^3/s] (ModelLinkLaw above).
ModelLinkLaw ModelLawAt(const ModelLawTerms& terms, double flowCfs);

// The flow the model's solve starts the item at [ft^3/s].
inline double ModelLawStartFlow(const ModelLawTerms& terms) { return terms.startFlow / kGpmPerCfs; }

}  // namespace vorta::hydraulics
