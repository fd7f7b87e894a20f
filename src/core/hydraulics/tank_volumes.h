// The water a tank holds at a level and the level it holds a volume at: a cylinder of the tank's
// diameter, or the tank's volume curve (level above the bottom against volume, in the units of
// the file), as EPANET's tankvolume() and tankgrade() give them. Heads in ft, volumes in ft3.
#pragma once

#include <vector>

#include "core/hydraulics/engine_units.h"
#include "core/network/network.h"

namespace vorta::hydraulics {

struct TankGeometry {
  ElementId node = kNone;
  double elevation = 0;  // ft: the bottom
  double area = 0;       // ft2 (nominal where a volume curve gives the volumes)
  double minHead = 0, maxHead = 0, initialHead = 0;        // ft
  double minVolume = 0, maxVolume = 0, initialVolume = 0;  // ft3
  const Curve* curve = nullptr;                            // the volume curve, or none
  UnitFactors units;
  bool canOverflow = false;
};

// Input: the network. Output: one geometry per tank, in node order.
std::vector<TankGeometry> TankGeometries(const Network& net);

// Input: a tank and the head of its water surface. Output: the volume of water in it.
double TankVolume(const TankGeometry& tank, double head);

// Input: a tank and a volume of water. Output: the head of its water surface.
double TankHead(const TankGeometry& tank, double volume);

// Linear interpolation on a curve's points (x ascending), held at the end values beyond them,
// as EPANET's interp().
double Interpolate(const std::vector<double>& x, const std::vector<double>& y, double at);

}  // namespace vorta::hydraulics
