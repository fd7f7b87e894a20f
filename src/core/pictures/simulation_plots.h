// The plots of an extended-period run for the HTML report: every tank's level, the heads of the
// junctions whose pressure fell lowest, and every pump's flow, over the hours of the run.
#pragma once

#include <vector>

#include "core/hydraulics/extended_period.h"
#include "core/network/network.h"
#include "core/pictures/time_series_plot.h"
#include "core/units/output_units.h"

namespace vorta {

// How many junctions of lowest pressure, and pumps, a plot shows at most.
inline constexpr std::size_t PlottedSeries = 8;

// Input: the network (names as they are to be shown), the run and the units of the report.
// Output: the plots that have something to show (no tank plot without tanks, and so on).
std::vector<TimeSeriesPlot> SimulationPlots(const Network& net,
                                            const hydraulics::SimulationResult& run,
                                            const OutputUnits& units);

}  // namespace vorta
