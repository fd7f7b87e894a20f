// The units a network's values are held in, named as its file's engineer reads them: US customary
// for the flow units CFS, GPM, MGD, IMGD and AFD (lengths in ft, diameters in in, pressures in
// psi), SI otherwise (m, mm, and pressures in m of water, as EPANET reports them).
#pragma once

#include <string_view>

#include "core/network/network.h"

namespace vorta {

struct FileUnitNames {
  bool us = true;
  std::string_view flow;      // "gpm", "L/s", "cfs", ... as EPANET's FLOW UNITS names them
  std::string_view length;    // "ft" or "m"
  std::string_view diameter;  // "in" or "mm"
  std::string_view pressure;  // "psi" or "m"
  std::string_view velocity;  // "ft/s" or "m/s"
};

FileUnitNames UnitNamesOf(const Network& net);

// The flow unit as [OPTIONS] UNITS names it: "CFS", "GPM", "MGD", "IMGD", "AFD", "LPS", "LPM",
// "MLD", "CMH", "CMD", "CMS".
const char* FlowUnitsKeyword(FlowUnits units);

// The engine's results (US customary: ft, psi, ft/s) in the file's units.
// A pressure in m is the head above the node's elevation, as EPANET reports it for SI files.
double PressureInFileUnits(const Network& net, double headFt, double elevationFt, double psi);
double VelocityInFileUnits(const Network& net, double feetPerSecond);
double LengthInFileUnits(const Network& net, double feet);
// A flow in gpm in the file's flow unit, by EPANET's factors (per cfs: 448.831 gpm, 28.317 L/s,
// ...).
double FlowInFileUnits(const Network& net, double gpm);

// Metres in a foot.
inline constexpr double MetresPerFoot = 0.3048;

}  // namespace vorta
