// Pump energy over an extended-period run, as EPANET's getenergy(), addenergy() and its energy
// report compute it: each pump's power from its head gain and flow over its efficiency (its
// efficiency curve at the flow for its speed, or the global efficiency), summed over the time
// steps with the price of each moment (the pump's price or the global price, times its price
// pattern or the global one), and the peak of all pumps together for the demand charge.
#pragma once

#include <vector>

#include "core/hydraulics/run_state.h"
#include "core/network/network.h"

namespace vorta::hydraulics {

struct SimulationResult;

// Input: the flow through a pump (ft3/s), its head gain (ft), its efficiency (fraction) and the
// specific gravity. Output: the power it draws, kW.
double PumpPowerKw(double flowCfs, double headGainFt, double efficiency, double specificGravity);

class PumpEnergyMeter {
 public:
  PumpEnergyMeter() = default;
  explicit PumpEnergyMeter(const Network& net);

  // The power and efficiency of every pump at the state's solution (EPANET's getallpumpsenergy).
  void Measure(const Network& net, const RunState& state);
  // Adds `hours` at the last measured power, priced at pattern period `period`.
  void Add(const Network& net, const RunState& state, double hours, long period);
  // The totals as EPANET's energy report gives them, into result.energy, peakKw, demandCharge.
  void Finish(const Network& net, long duration, SimulationResult& result) const;

 private:
  struct Pump {
    ElementId link = kNone;
    double kw = 0, efficiency = 0;  // at the last Measure
    double hours = 0, efficiencyHours = 0, kwhPerFlow = 0, kwh = 0, maxKw = 0, cost = 0;
  };
  std::vector<Pump> pumps_;
  double maxTotalKw_ = 0;
};

}  // namespace vorta::hydraulics
