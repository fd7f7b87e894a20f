/*
 * Picks the factors for a network's flow unit and unit system; the flow unit alone decides between
 * US customary and SI, so one file cannot mix them.
 */
#include "core/hydraulics/engine_units.h"

namespace vorta::hydraulics {

double FlowFactor(FlowUnits units) {
  switch (units) {
    case FlowUnits::CFS: return 1.0;
    case FlowUnits::GPM: return kGpmPerCfs;
    case FlowUnits::MGD: return kMgdPerCfs;
    case FlowUnits::IMGD: return kImgdPerCfs;
    case FlowUnits::AFD: return kAfdPerCfs;
    case FlowUnits::LPS: return kLpsPerCfs;
    case FlowUnits::LPM: return kLpmPerCfs;
    case FlowUnits::MLD: return kMldPerCfs;
    case FlowUnits::CMH: return kCmhPerCfs;
    case FlowUnits::CMD: return kCmdPerCfs;
    case FlowUnits::CMS: return kCmsPerCfs;
  }
  return 1.0;
}

UnitFactors FactorsOf(const Options& options) {
  UnitFactors f;
  f.flow = FlowFactor(options.flowUnits);
  if (IsUsCustomary(options.flowUnits)) {
    f.length = 1.0;
    // Inches per foot: a 6 in pipe divided by 12 is 0.5 ft.
    f.diameter = 12.0;
    f.pressure = kPsiPerFoot * options.specificGravity;
    f.power = 1.0;
    f.emitterPressure = kPsiPerFoot * options.specificGravity;
  } else {
    f.length = kMetresPerFoot;
    f.diameter = 1000.0 * kMetresPerFoot;
    // SI pressures are metres of head, so specific gravity does not enter here as it does for psi.
    f.pressure = kMetresPerFoot;
    f.power = kKwPerHp;
    f.emitterPressure = kMetresPerFoot;
  }
  return f;
}

}  // namespace vorta::hydraulics
