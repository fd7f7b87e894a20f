// Every link's law of head loss against flow, linearised for the global gradient method: for a
// link at flow q the coefficients P = 1 / (dh/dq) and Y = h(q) / (dh/dq), from which the node
// system is assembled and the new flow q - (Y - P (H1 - H2)) follows. One function per law, as
// EPANET's hydcoeffs.c computes them (docs/PHYSICS.md gives each law and its source): pipes by
// Hazen-Williams, Darcy-Weisbach or Chezy-Manning with minor losses, pumps, the valves that act
// through their own law (PBV, TCV, GPV, and PRV/PSV/FCV when fixed open or closed), closed links,
// and VORTA's model items through core/hydraulics/model_laws.h.
#pragma once

#include <cmath>

#include "core/hydraulics/hydraulic_tables.h"
#include "core/network/network.h"

namespace vorta::hydraulics {

struct LinkCoefficients {
  double p = 0;  // inverse head loss gradient; 0 for a PRV/PSV/FCV controlling to its setting
  double y = 0;  // head loss over gradient
};

// An open pipe by Hazen-Williams or Chezy-Manning: h = R |q|^n plus the minor loss Km q^2, held
// to the gradient RQTOL at the least (EPANET's pipecoeff()). Inline: the iterations' inner loop.
inline LinkCoefficients PowerLawPipe(const HydraulicTables& t, ElementId k, double flow) {
  const double q = std::fabs(flow);
  const double ml = t.minorLoss[k];
  double hgrad = t.hexp * t.resistance[k] * std::pow(q, t.hexp - 1.0);
  double hloss;
  if (hgrad < t.rqtol) {
    hgrad = t.rqtol / t.hexp;
    hloss = hgrad * q;
  } else {
    hloss = hgrad * q / t.hexp;
  }
  if (ml > 0.0) {
    hloss += ml * q * q;
    hgrad += 2.0 * ml * q;
  }
  if (flow < 0) hloss = -hloss;
  return {1.0 / hgrad, hloss / hgrad};
}

// The coefficients of link k at flow q (ft^3/s, positive from its start node), with status s and
// setting (pump speed or valve setting, kMissing when not in force).
LinkCoefficients LinkLaw(const HydraulicTables& t, ElementId k, double q, Status s, double setting);

// An open or closed valve, or one throttled by its minor loss (EPANET's valvecoeff()).
LinkCoefficients ValveLaw(const HydraulicTables& t, ElementId k, double q, Status s);

// The Darcy-Weisbach friction factor and its derivative with respect to flow: Swamee-Jain above
// Reynolds 4000, Dunlop's cubic in the transition (the laminar range is handled by the caller).
// q = |flow|, e = roughness / diameter, s = viscosity x diameter.
double FrictionFactor(double q, double e, double s, double* dfdq);

// The intercept and slope of the segment of `curve` that brackets x (EPANET's curvecoeff()).
void CurveSegment(const CurveTable& curve, double x, double* h0, double* r);

}  // namespace vorta::hydraulics
