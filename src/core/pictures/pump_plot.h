// A pump's curve as SVG: the pressure rise VORTA's cubic gives over 0 to 150 % of the rated
// flow, the four pressures the pump was given (0, 50, 100, 150 %) marked, the rated point, and
// the operating point of a solve, on axes with units and ticks.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/model/network_model.h"
#include "core/results/derived_figures.h"
#include "core/units/output_units.h"

namespace vorta {

struct PumpPlot {
  std::string title;               // what the plot is of ("PU1 in TRANSFER")
  Equipment pump;                  // its record: the four pressures and the rated flow
  std::optional<double> flow;      // gpm, the operating point once solved
  std::optional<double> rise;      // psi, the pump's pressure rise there
  std::vector<std::string> notes;  // why there is no operating point
  // The units the plot is drawn in; the pump's record and the operating point stay in US units.
  OutputUnits units;
  double psiPerFoot = 0;  // the liquid's, for a pressure in m of liquid
};

// Input: a pump record and, when solved, its figures. Output: the plot's data (texts as in the
// model; the caller makes them UTF-8).
PumpPlot PumpPlotOf(const Equipment& pump, const ItemFigures* solved);

// The pressure rise [psi] of the plotted curve at `flow` [gpm]: the solver's own curve.
double PlottedPumpRise(const Equipment& pump, double flow);

// The SVG document (UTF-8).
std::string PumpPlotSvg(const PumpPlot& plot);

}  // namespace vorta
