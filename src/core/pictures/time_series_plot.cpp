/*
 * Draws series of values over the hours of a run as coloured lines, with their names in a key on
 * the right. The ranges of both axes are settled first, from the hours and from the finite values
 * of all series together, because each point's pixels depend on them. Then come head, grid and
 * axis titles, and last the series, each followed by its entry in the key.
 */
#include "core/pictures/time_series_plot.h"

#include <algorithm>
#include <cmath>

#include "core/pictures/plot_axes.h"
#include "core/pictures/svg_text.h"

namespace vorta {

namespace {

constexpr double Width = 640, Height = 400;
constexpr double Left = 72, Right = 150, Top = 48, Bottom = 56;  // px around the plot area
// A ninth series takes the first colour again.
constexpr const char* Colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                   "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};

}  // namespace

std::string TimeSeriesPlotSvg(const TimeSeriesPlot& plot) {
  double tLow = 0, tHigh = 1;
  if (!plot.hours.empty()) {
    // The first and last hours are taken as the ends of the axis, so the hours must ascend.
    tLow = plot.hours.front();
    tHigh = std::max(plot.hours.back(), tLow + 1e-9);
  }
  double vLow = INFINITY, vHigh = -INFINITY;
  for (const TimeSeries& s : plot.series)
    for (double v : s.values)
      if (std::isfinite(v)) {
        vLow = std::min(vLow, v);
        vHigh = std::max(vHigh, v);
      }
  // vLow is still infinite when no finite value was found; the axis then runs over 0 to 1 before
  // padding.
  if (!std::isfinite(vLow)) vLow = 0, vHigh = 1;
  // Keeps the lines off the frame: values from 10 to 20 get 0.5 on each side. A constant series
  // has no height to take 5 % of and gets 1 unit instead.
  const double pad = vHigh > vLow ? 0.05 * (vHigh - vLow) : 1.0;
  const Axis x = AxisOver(tLow, tHigh, Left, Width - Right);
  const Axis y = AxisOver(vLow - pad, vHigh + pad, Height - Bottom, Top);

  std::string out = PlotSvgHead(plot.title, Width, Height, Left);
  out += "<g class=\"axes\" stroke=\"#999999\" stroke-width=\"0.5\">\n";
  out += AxisGridSvg(x, y);
  out += "</g>\n";
  out += "<text x=\"" + Fixed1((Left + Width - Right) / 2) + "\" y=\"" +
         Fixed1(Height - Bottom + 34) + "\" text-anchor=\"middle\">Time [h]</text>\n";
  out += "<text x=\"16\" y=\"" + Fixed1((Top + Height - Bottom) / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
         Fixed1((Top + Height - Bottom) / 2) + ")\">" + XmlText(plot.quantity) + "</text>\n";

  for (std::size_t i = 0; i < plot.series.size(); ++i) {
    const TimeSeries& s = plot.series[i];
    const char* colour = Colours[i % std::size(Colours)];
    std::string points;
    // A series may be shorter than the hours, or longer; only values that have a time are drawn.
    const std::size_t n = std::min(s.values.size(), plot.hours.size());
    for (std::size_t t = 0; t < n; ++t) {
      // A value that is not finite is left out, and the line runs straight from the point before
      // to the one after.
      if (!std::isfinite(s.values[t])) continue;
      if (!points.empty()) points += ' ';
      points += Fixed1(x.Pixel(plot.hours[t])) + "," + Fixed1(y.Pixel(s.values[t]));
    }
    out += "<polyline class=\"series\" data-name=\"" + XmlText(s.name) + "\" points=\"" + points +
           "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
    const double ky = Top + 6 + 16.0 * static_cast<double>(i);
    // Names are 16 px apart and must start within the plot area, which gives room for 19. Later
    // series keep their line, already written above, but have no name in the key.
    if (ky > Height - Bottom) continue;  // a key of the first series that fit
    out += "<line x1=\"" + Fixed1(Width - Right + 12) + "\" y1=\"" + Fixed1(ky) + "\" x2=\"" +
           Fixed1(Width - Right + 32) + "\" y2=\"" + Fixed1(ky) + "\" stroke=\"" + colour +
           "\" stroke-width=\"2\"/>\n";
    out += "<text x=\"" + Fixed1(Width - Right + 38) + "\" y=\"" + Fixed1(ky + 3.5) + "\">" +
           XmlText(s.name) + "</text>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace vorta
