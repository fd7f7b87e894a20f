/*
 * Converts between the head of a tank's water surface and the volume below it. TankGeometries puts
 * heads and volumes into feet, and TankVolume and TankHead then read that geometry in opposite
 * directions. A volume curve stays in file units, so both scale on the way in and out. The
 * geometry points at the network's own curve, so the network must outlive it unchanged.
 */
#include "core/hydraulics/tank_volumes.h"

#include <cmath>
#include <numbers>

namespace vorta::hydraulics {

double Interpolate(const std::vector<double>& x, const std::vector<double>& y, double at) {
  const std::size_t n = x.size();
  if (n == 0) return 0;
  if (n == 1) return y[0];
  if (at <= x[0]) return y[0];
  for (std::size_t i = 1; i < n; ++i) {
    const double dx = x[i] - x[i - 1];
    if (at <= x[i]) {
      // Two points at nearly the same x give the upper one's y, which avoids dividing by almost
      // zero.
      if (std::fabs(dx) < 1.e-6) return y[i];
      // Measured back from the upper point: between (0, 0) and (10, 500), x = 4 gives 500 - 6 *
      // 500 / 10 = 200.
      return y[i] - (x[i] - at) * (y[i] - y[i - 1]) / dx;
    }
  }
  return y[n - 1];
}

std::vector<TankGeometry> TankGeometries(const Network& net) {
  const UnitFactors units = FactorsOf(net.options);
  std::vector<TankGeometry> tanks;
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    const NetworkNode& node = net.nodes[i];
    if (node.kind != NodeKind::Tank) continue;
    TankGeometry t;
    t.node = static_cast<ElementId>(i);
    t.units = units;
    t.canOverflow = node.canOverflow;
    const double l = units.length, v = units.length * units.length * units.length;
    t.elevation = node.elevation / l;
    t.minHead = (node.elevation + node.minimumLevel) / l;
    t.maxHead = (node.elevation + node.maximumLevel) / l;
    t.initialHead = (node.elevation + node.initialLevel) / l;
    if (node.volumeCurve != kNone) {
      const Curve& c = net.curves[static_cast<std::size_t>(node.volumeCurve)];
      t.curve = &c;
      t.minVolume = Interpolate(c.x, c.y, node.minimumLevel) / v;
      t.maxVolume = Interpolate(c.x, c.y, node.maximumLevel) / v;
      t.initialVolume = Interpolate(c.x, c.y, node.initialLevel) / v;
      const std::size_t last = c.x.size() - 1;
      // The nominal area is the curve's mean slope: volumes 0 to 500 over levels 0 to 10 give 50
      // square file units, turned into ft2 by way of the equivalent diameter.
      const double a = (c.y[last] - c.y[0]) / (c.x[last] - c.x[0]);
      const double diameter = std::sqrt(4.0 * a / std::numbers::pi);
      t.area = std::numbers::pi * (diameter / l) * (diameter / l) / 4.0;
    } else {
      const double area = std::numbers::pi * node.diameter * node.diameter / 4.0;  // file units
      double minVolume = area * node.minimumLevel;
      // A given minimum volume replaces the cylinder below the minimum level, and the other
      // volumes build on it. With area 100, levels 2 and 5 and a minimum volume of 50, the initial
      // volume is 50 + 300 = 350, not 500.
      if (node.minimumVolume > 0.0) minVolume = node.minimumVolume;
      t.minVolume = minVolume / v;
      t.initialVolume = (minVolume + area * (node.initialLevel - node.minimumLevel)) / v;
      t.maxVolume = (minVolume + area * (node.maximumLevel - node.minimumLevel)) / v;
      t.area = std::numbers::pi * (node.diameter / l) * (node.diameter / l) / 4.0;
    }
    tanks.push_back(t);
  }
  return tanks;
}

double TankVolume(const TankGeometry& tank, double head) {
  if (!tank.curve) return tank.minVolume + (head - tank.minHead) * tank.area;
  const double level = (head - tank.elevation) * tank.units.length;
  const double l = tank.units.length;
  return Interpolate(tank.curve->x, tank.curve->y, level) / (l * l * l);
}

double TankHead(const TankGeometry& tank, double volume) {
  if (!tank.curve) return tank.minHead + (volume - tank.minVolume) / tank.area;
  const double l = tank.units.length;
  // The axes are swapped to read level from volume, so the curve's volumes must ascend as well;
  // beyond its ends the level stays at the end value.
  const double level = Interpolate(tank.curve->y, tank.curve->x, volume * (l * l * l));
  return tank.elevation + level / tank.units.length;
}

}  // namespace vorta::hydraulics
