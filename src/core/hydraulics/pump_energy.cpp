/*
 * Meters the pumps' power, energy and cost over a run. Measure stores each pump's power and
 * efficiency for a hydraulic state, Add accumulates them over the hours that state lasts, and
 * Finish turns the totals into averages and daily costs. Add takes the power from the last Measure
 * but the flow from its own argument, so both need the same state.
 */
#include "core/hydraulics/pump_energy.h"

#include <algorithm>
#include <cmath>

#include "core/hydraulics/extended_period.h"
#include "core/hydraulics/engine_units.h"
#include "core/hydraulics/tank_volumes.h"

namespace vorta::hydraulics {

namespace {

constexpr double kZeroFlowCfs = 1.e-6;

double Multiplier(const Network& net, ElementId pattern, long period) {
  if (pattern == kNone) return 1.0;
  const std::vector<double>& f = net.patterns[static_cast<std::size_t>(pattern)].multipliers;
  // No pattern or an empty one leaves the price unscaled; otherwise the periods wrap, so with 24
  // multipliers period 25 reads index 1.
  if (f.empty()) return 1.0;
  return f[static_cast<std::size_t>(period % static_cast<long>(f.size()))];
}

}  // namespace

// The efficiency is a fraction above 0: 8.814 ft at 1 ft^3/s, gravity 1 and efficiency 0.5 take 2
// hp.
double PumpPowerKw(double flowCfs, double headGainFt, double efficiency, double specificGravity) {
  // Water horsepower: ft x ft3/s x SG / 8.814 (550 ft lb/s per hp over 62.4 lb/ft3).
  return headGainFt * flowCfs * specificGravity / 8.814 / efficiency * kKwPerHp;
}

PumpEnergyMeter::PumpEnergyMeter(const Network& net) {
  for (std::size_t i = 0; i < net.links.size(); ++i)
    if (net.links[i].kind == LinkKind::Pump) pumps_.push_back({static_cast<ElementId>(i)});
}

void PumpEnergyMeter::Measure(const Network& net, const RunState& state) {
  const UnitFactors units = FactorsOf(net.options);
  for (Pump& p : pumps_) {
    const std::size_t k = static_cast<std::size_t>(p.link);
    const Link& link = net.links[k];
    if (IsClosed(state.status[k])) {
      p.kw = 0;
      // Efficiency 0 marks the pump as off, and Add skips it.
      p.efficiency = 0;
      continue;
    }
    const double q = std::fabs(state.flow[k]);
    const double dh = std::fabs(state.head[static_cast<std::size_t>(link.from)] -
                                state.head[static_cast<std::size_t>(link.to)]);
    double e = net.energy.globalEfficiency;
    const double speed = state.setting[k];
    if (link.efficiencyCurve != kNone) {
      const Curve& c = net.curves[static_cast<std::size_t>(link.efficiencyCurve)];
      const double flowForEfficiency = q / speed * units.flow;  // file flow units at speed 1
      e = Interpolate(c.x, c.y, flowForEfficiency);
      // Sarbu and Borza's correction of the efficiency for the speed.
      e = 100.0 - (100.0 - e) * std::pow(1.0 / speed, 0.1);
    }
    // The lower bound of 1 percent keeps the power's divisor above 0 and a running pump distinct
    // from a closed one.
    e = std::clamp(e, 1.0, 100.0) / 100.0;
    p.kw = PumpPowerKw(q, dh, e, net.options.specificGravity);
    p.efficiency = e;
  }
}

void PumpEnergyMeter::Add(const Network& net, const RunState& state, double hours, long period) {
  if (hours == 0.0) return;
  const double globalFactor = Multiplier(net, net.energy.globalPricePattern, period);
  double total = 0;
  for (Pump& p : pumps_) {
    if (p.efficiency == 0.0) continue;
    const Link& link = net.links[static_cast<std::size_t>(p.link)];
    const double q =
        std::max(kZeroFlowCfs, std::fabs(state.flow[static_cast<std::size_t>(p.link)]));
    double price = link.energyPrice > 0.0 ? link.energyPrice : net.energy.globalPrice;
    // The pump's own pattern replaces the global one, independently of whose price applies.
    price *= link.pricePattern != kNone ? Multiplier(net, link.pricePattern, period) : globalFactor;
    total += p.kw;
    p.hours += hours;
    p.efficiencyHours += p.efficiency * hours;
    p.kwhPerFlow += p.kw / q * hours;
    p.kwh += p.kw * hours;
    p.maxKw = std::max(p.maxKw, p.kw);
    p.cost += price * p.kw * hours;
  }
  // The peak is of the pumps' simultaneous power, which can be less than the sum of their own
  // peaks.
  maxTotalKw_ = std::max(maxTotalKw_, total);
}

void PumpEnergyMeter::Finish(const Network& net, long duration, SimulationResult& result) const {
  const double hdur = static_cast<double>(duration) / 3600.0;
  const bool si = !IsUsCustomary(net.options.flowUnits);
  result.energy.clear();
  for (const Pump& p : pumps_) {
    PumpEnergy e;
    e.pump = p.link;
    e.kwh = p.kwh;
    e.hoursOnLine = p.hours;
    double online = p.hours, eff = p.efficiencyHours, perFlow = p.kwhPerFlow, kw = p.kwh;
    double cost = p.cost;
    // With no duration the totals stand as averages, which holds if one hour was added.
    if (hdur == 0.0) {
      cost *= 24.0;
    } else {
      online = p.hours / hdur;
      if (p.hours > 0.0) {
        // Averages are over running time, while utilization and cost are over the whole run: 12
        // hours on in 48 is 25 percent, and the cost is halved to a day's.
        eff /= p.hours;
        perFlow /= p.hours;
        kw /= p.hours;
      }
      cost *= 24.0 / hdur;
    }
    e.utilization = online * 100.0;
    e.averageEfficiency = eff * 100.0;
    // Converts kWh per (ft^3/s x hour) to kWh per cubic metre, or per million gallons in US units.
    e.kwhPerFlow = perFlow * (si ? 1000.0 / kLpsPerCfs / 3600.0 : 1.0e6 / kGpmPerCfs / 60.0);
    e.averageKw = kw;
    e.peakKw = p.maxKw;
    e.costPerDay = cost;
    result.energy.push_back(e);
  }
  result.peakKw = maxTotalKw_;
  result.demandCharge = maxTotalKw_ * net.energy.demandCharge;
}

}  // namespace vorta::hydraulics
