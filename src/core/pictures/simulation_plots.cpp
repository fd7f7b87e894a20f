/*
 * Picks out of an extended-period run what is worth plotting and converts it to the report's
 * units. The run holds one row of values per time, and a row is indexed like net.nodes (head,
 * pressure) or net.links (flow), so network and run must belong together. Up to three plots come
 * out, in the order tanks, junctions, pumps, on the same hours; one without a series is left out.
 */
#include "core/pictures/simulation_plots.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "core/units/unit_conversions.h"

namespace vorta {

namespace {

std::string Symbol(Unit unit) { return std::string(InfoOf(unit).symbol); }

}  // namespace

std::vector<TimeSeriesPlot> SimulationPlots(const Network& net,
                                            const hydraulics::SimulationResult& run,
                                            const OutputUnits& units) {
  std::vector<TimeSeriesPlot> plots;
  std::vector<double> hours;
  // The run's times are in seconds: 5400 becomes 1.5 h.
  for (long t : run.times) hours.push_back(static_cast<double>(t) / 3600.0);
  // The run's heads are in feet, while elevations are in metres when the network's flow unit is
  // not a US one. They are brought to feet first: 30.48 m is 100 ft.
  const bool us = IsUsCustomary(net.options.flowUnits);
  auto elevationFt = [&](std::size_t i) {
    return us ? net.nodes[i].elevation : net.nodes[i].elevation / 0.3048;
  };

  TimeSeriesPlot tanks{"Tank levels", "Level [" + Symbol(units.length) + "]", hours, {}};
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    if (net.nodes[i].kind != NodeKind::Tank) continue;
    TimeSeries s{net.nodes[i].name, {}};
    // The level is head minus elevation, both in feet, and only the difference is converted.
    for (const std::vector<double>& h : run.head)
      s.values.push_back(FromUs(h[i] - elevationFt(i), units.length));
    tanks.series.push_back(std::move(s));
  }
  if (!tanks.series.empty()) plots.push_back(std::move(tanks));

  // The junctions whose lowest pressure over the run is lowest, lowest first.
  std::vector<std::pair<double, std::size_t>> lowest;
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    if (net.nodes[i].kind != NodeKind::Junction) continue;
    // Infinity gives way to the first pressure met; a run without pressures leaves it in place for
    // each junction.
    double low = std::numeric_limits<double>::infinity();
    for (const std::vector<double>& p : run.pressure) low = std::min(low, p[i]);
    lowest.push_back({low, i});
  }
  // Pairs compare by pressure and then by node index, so junctions with equal pressures stay in
  // network order and the choice is the same on each run.
  std::sort(lowest.begin(), lowest.end());
  if (lowest.size() > PlottedSeries) lowest.resize(PlottedSeries);
  TimeSeriesPlot heads{"Heads of the junctions of lowest pressure",
                       "Head [" + Symbol(units.length) + "]",
                       hours,
                       {}};
  for (const auto& [low, i] : lowest) {
    TimeSeries s{net.nodes[i].name, {}};
    for (const std::vector<double>& h : run.head) s.values.push_back(FromUs(h[i], units.length));
    heads.series.push_back(std::move(s));
  }
  if (!heads.series.empty()) plots.push_back(std::move(heads));

  TimeSeriesPlot pumps{"Pump flows", "Flow [" + Symbol(units.flow) + "]", hours, {}};
  // Pumps are not ranked: the first PlottedSeries of them in link order are shown, and the loop
  // stops there.
  for (std::size_t k = 0; k < net.links.size() && pumps.series.size() < PlottedSeries; ++k) {
    if (net.links[k].kind != LinkKind::Pump) continue;
    TimeSeries s{net.links[k].name, {}};
    for (const std::vector<double>& q : run.flow) s.values.push_back(FromUs(q[k], units.flow));
    pumps.series.push_back(std::move(s));
  }
  if (!pumps.series.empty()) plots.push_back(std::move(pumps));
  return plots;
}

}  // namespace vorta
