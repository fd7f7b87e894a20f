/*
 * Turns an outflow at a junction into the head loss that drives it and the gradient of that loss,
 * for emitters, pressure-dependent demands and leakage. Each law is a power law with its gradient
 * computed first and the loss derived from it, so the two agree. Steep barrier terms are then
 * added to hold the flow within its limits.
 */
#include "core/hydraulics/node_laws.h"

#include <algorithm>
#include <cmath>

namespace vorta::hydraulics {

namespace {

// Barriers that keep a flow above a lower or below an upper limit (EPANET's addlowerbarrier()
// and addupperbarrier()): dq is the flow less the limit.
void AddLowerBarrier(double dq, NodeLaw* law) {
  // At dq = 0 this adds -0.0005 to the loss and 5e8 to the gradient; well above the limit both
  // vanish, well below they approach 1e9 dq and 1e9.
  const double a = 1.0e9 * dq;
  const double b = std::sqrt(a * a + 1.0e-6);
  law->hloss += (a - b) / 2.0;
  law->hgrad += (1.0e9 / 2.0) * (1.0 - a / b);
}

void AddUpperBarrier(double dq, NodeLaw* law) {
  const double a = 1.0e9 * dq;
  const double b = std::sqrt(a * a + 1.0e-6);
  law->hloss += (a + b) / 2.0;
  law->hgrad += (1.0e9 / 2.0) * (1.0 + a / b);
}

}  // namespace

NodeLaw EmitterLaw(const HydraulicTables& t, ElementId i, double q) {
  const double ke = std::max(kCsmall, t.emitterKe[i]);
  NodeLaw law;
  law.hgrad = t.qexp * ke * std::pow(std::fabs(q), t.qexp - 1.0);
  if (law.hgrad < t.rqtol) {
    law.hgrad = t.rqtol / t.qexp;
    law.hloss = law.hgrad * q;
  } else {
    // Both branches give rqtol q / qexp where the gradient equals rqtol, so the loss has no jump
    // there.
    law.hloss = law.hgrad * q / t.qexp;
  }
  if (!t.emitterBackflow) AddLowerBarrier(q, &law);
  return law;
}

NodeLaw DemandLaw(double d, double dfull, double dp, double n) {
  const double r = std::fabs(d) / dfull;
  NodeLaw law;
  law.hgrad = n * dp * std::pow(r, n - 1.0) / dfull;
  // With n = 2 and d half of dfull, the loss is dp / 4.
  law.hloss = law.hgrad * d / n;
  AddLowerBarrier(d, &law);
  AddUpperBarrier(d - dfull, &law);
  return law;
}

namespace {

NodeLaw LeakLaw(double q, double c, double n) {
  n = 1.0 / n;
  NodeLaw law;
  law.hgrad = n * c * std::pow(std::fabs(q), n - 1.0);
  law.hloss = law.hgrad * q / n;
  AddLowerBarrier(q, &law);
  return law;
}

}  // namespace

LeakLaws LeakageLaw(const HydraulicTables& t, ElementId i, double qfa, double qva) {
  LeakLaws laws;
  if (t.leakFixed[i] != 0.0) laws.fixed = LeakLaw(qfa, t.leakFixed[i], 0.5);
  if (t.leakVariable[i] != 0.0) laws.variable = LeakLaw(qva, t.leakVariable[i], 1.5);
  return laws;
}

}  // namespace vorta::hydraulics
