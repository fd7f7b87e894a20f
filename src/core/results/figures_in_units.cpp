/*
 * Converts a set of US-unit figures by copying it whole and then overwriting, in the copy, the
 * numbers that carry a unit. Whatever is not overwritten, such as Reynolds numbers, friction
 * factors, percentages and flags, passes through as it was. A new field with a unit therefore
 * stays in US units until its conversion is added here.
 */
#include "core/results/figures_in_units.h"

namespace vorta {

DerivedFigures FiguresInUnits(const DerivedFigures& us, const OutputUnits& units) {
  // Read from the input, not the copy: the copy's run.psiPerFoot is replaced below, while the item
  // and node pressures converted after it still need psi per US foot.
  const double psiPerFoot = us.run.psiPerFoot;
  auto flow = [&](double v) { return FromUs(v, units.flow); };
  auto pressure = [&](double v) { return FromUs(v, units.pressure, psiPerFoot); };
  auto length = [&](double v) { return FromUs(v, units.length); };
  // A pressure per length of the US unit into the same per length of units.length.
  auto pressurePerLength = [&](double v) { return pressure(v) / InfoOf(units.length).factor; };

  DerivedFigures f = us;
  RunFigures& run = f.run;
  run.maxImbalance = flow(us.run.maxImbalance);
  run.tolerance = flow(us.run.tolerance);
  run.density = FromUs(us.run.density, units.density);
  run.viscosity = FromUs(us.run.viscosity, units.viscosity);
  run.psiPerFoot = pressurePerLength(us.run.psiPerFoot);
  run.datumElevation = length(us.run.datumElevation);

  for (ItemFigures& item : f.items) {
    item.flow = flow(item.flow);
    if (item.upPressure) item.upPressure = pressure(*item.upPressure);
    item.dnPressure = pressure(item.dnPressure);
    if (item.pipe) {
      PipeFigures& p = *item.pipe;
      p.diameter = FromUs(p.diameter, units.diameter);
      p.length = length(p.length);
      p.velocity = FromUs(p.velocity, units.velocity);
      p.headLossPsi = pressure(p.headLossPsi);
      p.headLossFt = length(p.headLossFt);
      // The 1000 is the same on both sides, so the per-foot conversion serves: 1 psi per 1000 ft
      // becomes 1 / 0.3048 = 3.28 psi per 1000 m.
      p.headLossPsiPer1000Ft = pressurePerLength(p.headLossPsiPer1000Ft);
      p.floorFlow = flow(p.floorFlow);
    }
    if (item.valve) item.valve->pressureDrop = pressure(item.valve->pressureDrop);
    if (item.pump) {
      PumpFigures& p = *item.pump;
      p.pressureRise = pressure(p.pressureRise);
      p.head = length(p.head);
      p.floorFlow = flow(p.floorFlow);
    }
  }
  for (NodeFigures& node : f.nodes) {
    node.elevation = length(node.elevation);
    node.headPsi = pressure(node.headPsi);
    node.headFt = length(node.headFt);
    node.pressure = pressure(node.pressure);
    node.netFlow = flow(node.netFlow);
    if (node.imbalance) node.imbalance = flow(*node.imbalance);
  }
  return f;
}

}  // namespace vorta
