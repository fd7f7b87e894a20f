/*
 * Names the units of a network's values and converts results from feet, psi and gpm into them. The
 * flow unit in the network's options decides everything: it picks the flow name and factor, and
 * whether the other quantities are US customary or metric.
 */
#include "core/network/file_unit_names.h"

namespace vorta {

FileUnitNames UnitNamesOf(const Network& net) {
  FileUnitNames names;
  names.us = IsUsCustomary(net.options.flowUnits);
  switch (net.options.flowUnits) {
    case FlowUnits::CFS: names.flow = "cfs"; break;
    case FlowUnits::GPM: names.flow = "gpm"; break;
    case FlowUnits::MGD: names.flow = "mgd"; break;
    case FlowUnits::IMGD: names.flow = "Imgd"; break;
    case FlowUnits::AFD: names.flow = "acre-ft/d"; break;
    case FlowUnits::LPS: names.flow = "L/s"; break;
    case FlowUnits::LPM: names.flow = "L/min"; break;
    case FlowUnits::MLD: names.flow = "ML/d"; break;
    case FlowUnits::CMH: names.flow = "m3/h"; break;
    case FlowUnits::CMD: names.flow = "m3/d"; break;
    case FlowUnits::CMS: names.flow = "m3/s"; break;
  }
  names.length = names.us ? "ft" : "m";
  names.diameter = names.us ? "in" : "mm";
  names.pressure = names.us ? "psi" : "m";
  names.velocity = names.us ? "ft/s" : "m/s";
  return names;
}

double PressureInFileUnits(const Network& net, double headFt, double elevationFt, double psi) {
  // US files take the psi value and ignore the heads; the others ignore psi and use the heads. A
  // head of 200 ft over an elevation of 100 ft gives 30.48 m.
  if (IsUsCustomary(net.options.flowUnits)) return psi;
  return (headFt - elevationFt) * MetresPerFoot;
}

double VelocityInFileUnits(const Network& net, double feetPerSecond) {
  return IsUsCustomary(net.options.flowUnits) ? feetPerSecond : feetPerSecond * MetresPerFoot;
}

double LengthInFileUnits(const Network& net, double feet) {
  return IsUsCustomary(net.options.flowUnits) ? feet : feet * MetresPerFoot;
}

double FlowInFileUnits(const Network& net, double gpm) {
  double perCfs = 448.831;
  switch (net.options.flowUnits) {
    case FlowUnits::CFS: perCfs = 1; break;
    // Returned as given, without the rounding that a division and a multiplication could add.
    case FlowUnits::GPM: return gpm;
    case FlowUnits::MGD: perCfs = 0.64632; break;
    case FlowUnits::IMGD: perCfs = 0.5382; break;
    case FlowUnits::AFD: perCfs = 1.9837; break;
    case FlowUnits::LPS: perCfs = 28.317; break;
    case FlowUnits::LPM: perCfs = 1699.0; break;
    case FlowUnits::MLD: perCfs = 2.4466; break;
    case FlowUnits::CMH: perCfs = 101.94; break;
    case FlowUnits::CMD: perCfs = 2446.6; break;
    case FlowUnits::CMS: perCfs = 0.028317; break;
  }
  // The flow goes through cfs: 100 gpm in L/s is 100 / 448.831 * 28.317, about 6.31.
  return gpm / 448.831 * perCfs;
}

const char* FlowUnitsKeyword(FlowUnits u) {
  switch (u) {
    case FlowUnits::CFS: return "CFS";
    case FlowUnits::GPM: return "GPM";
    case FlowUnits::MGD: return "MGD";
    case FlowUnits::IMGD: return "IMGD";
    case FlowUnits::AFD: return "AFD";
    case FlowUnits::LPS: return "LPS";
    case FlowUnits::LPM: return "LPM";
    case FlowUnits::MLD: return "MLD";
    case FlowUnits::CMH: return "CMH";
    case FlowUnits::CMD: return "CMD";
    case FlowUnits::CMS: return "CMS";
  }
  return "GPM";
}

}  // namespace vorta
