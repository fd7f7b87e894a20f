// Figures over time as SVG: one line per series (tank levels, chosen heads or flows) against
// the hours of an extended-period run, on axes with units and ticks, with a key.
#pragma once

#include <string>
#include <vector>

namespace vorta {

struct TimeSeries {
  std::string name;            // UTF-8
  std::vector<double> values;  // one per time
};

struct TimeSeriesPlot {
  std::string title;          // UTF-8
  std::string quantity;       // the y axis: "Level [ft]"
  std::vector<double> hours;  // the times, h
  std::vector<TimeSeries> series;
};

// The SVG document (UTF-8). Series past the eighth share the eight colours.
std::string TimeSeriesPlotSvg(const TimeSeriesPlot& plot);

}  // namespace vorta
