/*
 * Draws a pump's pressure rise against flow as an SVG document. PumpPlotOf takes the record and
 * the solved figures in US units; the caller fills in the title, the units and the notes.
 * PumpPlotSvg converts to the plot's units, widens the axes over the curve, the given points and
 * the operating point, and then writes axes, curve, markers and key. That order matters, because
 * later SVG elements are painted over earlier ones.
 */
#include "core/pictures/pump_plot.h"

#include <algorithm>
#include <cmath>

#include "core/model/equipment_data.h"
#include "core/pictures/layout_request.h"
#include "core/pictures/plot_axes.h"
#include "core/pictures/svg_text.h"
#include "core/solver/element_equations.h"
#include "core/units/unit_conversions.h"

namespace vorta {
namespace {

constexpr double Width = 640, Height = 440;
// Bottom has to hold the tick labels, the axis title 34 px below the plot area and the key, which
// starts 56 px below it.
constexpr double Left = 72, Right = 24, Top = 56, Bottom = 96;  // px around the plot area
// Over 150 % of the rated flow this makes a step of 0.5 % of it.
constexpr int CurveSamples = 300;
constexpr const char* CurveColour = "#1f4e9c";
constexpr const char* PointColour = "#333333";
constexpr const char* OperatingColour = "#d62728";

// `data` goes into the tag as it stands, so it must be empty or begin with a blank and hold
// attributes that are already escaped.
std::string Marker(const char* cls, double x, double y, const std::string& data) {
  return std::string("<circle class=\"") + cls + "\" cx=\"" + Fixed1(x) + "\" cy=\"" + Fixed1(y) +
         "\" r=\"4\" fill=\"#ffffff\" stroke=\"" + PointColour + "\" stroke-width=\"1.5\"" + data +
         "/>\n";
}

}  // namespace

PumpPlot PumpPlotOf(const Equipment& pump, const ItemFigures* solved) {
  PumpPlot plot;
  plot.pump = pump;
  // Without a solve, or without pump figures in it, flow and rise stay empty and PumpPlotSvg
  // leaves out the operating point.
  if (solved && solved->pump) {
    plot.flow = solved->flow;
    plot.rise = solved->pump->pressureRise;
  }
  return plot;
}

double PlottedPumpRise(const Equipment& pump, double flow) {
  return PumpPressure(PumpBlockPressure(pump), PumpCurveOf(pump), flow);
}

std::string PumpPlotSvg(const PumpPlot& plot) {
  const Equipment& p = plot.pump;
  // Everything below is in the plot's units.
  auto flowIn = [&plot](double gpm) { return FromUs(gpm, plot.units.flow); };
  // The liquid's psi per foot goes along because a pressure expressed as metres of liquid depends
  // on it; a flow needs no such figure.
  auto riseIn = [&plot](double psi) { return FromUs(psi, plot.units.pressure, plot.psiPerFoot); };
  const std::string flowSymbol(InfoOf(plot.units.flow).symbol);
  const std::string riseSymbol(InfoOf(plot.units.pressure).symbol);
  const double rated = flowIn(PumpRatedFlow(p));
  // In the order 0, 50, 100 and 150 % of the rated flow, so index i stands at i times half of it
  // and given[2] is the rated point. The marker loop and the rated square rely on this.
  const std::array<double, 4> given = {
      riseIn(PumpBlockPressure(p)), riseIn(PumpPressureAtHalfFlow(p)),
      riseIn(PumpPressureAtRatedFlow(p)), riseIn(PumpPressureAtOneAndHalfFlow(p))};
  const std::optional<double> flow =
      plot.flow ? std::optional<double>(flowIn(*plot.flow)) : std::nullopt;
  const std::optional<double> operatingRise =
      plot.rise ? std::optional<double>(riseIn(*plot.rise)) : std::nullopt;
  // The flow axis covers 150 % of the rated flow and reaches further for a solved flow beyond it:
  // rated 200 and solved 350 give 350, not 300. A negative solved flow moves the low end below
  // zero in the same way.
  const double top = std::max(1.5 * rated, flow ? *flow : 0.0);
  const double qLow = std::min(0.0, flow ? *flow : 0.0);
  std::vector<Point> curve;
  // Starting at zero keeps zero pressure rise on the axis whatever the curve does.
  double pLow = 0, pHigh = 0;
  for (int i = 0; i <= CurveSamples; ++i) {
    // The samples are taken in gpm, since PlottedPumpRise works in US units, and only the results
    // are converted. Both ends are included, which makes CurveSamples + 1 points.
    const double gpm = 1.5 * PumpRatedFlow(p) * i / CurveSamples;
    const double q = flowIn(gpm);
    const double rise = riseIn(PlottedPumpRise(p, gpm));
    curve.push_back({q, rise});
    // An infinite rise would stretch the axis without end, so it has no say in the range; the
    // point itself is skipped when the curve is written.
    if (std::isfinite(rise)) {
      pLow = std::min(pLow, rise);
      pHigh = std::max(pHigh, rise);
    }
  }
  for (double g : given)
    if (std::isfinite(g)) {
      pLow = std::min(pLow, g);
      pHigh = std::max(pHigh, g);
    }
  // The operating rise may lie outside the sampled curve when the solved flow does, so it widens
  // the range as well.
  if (operatingRise && std::isfinite(*operatingRise)) {
    pLow = std::min(pLow, *operatingRise);
    pHigh = std::max(pHigh, *operatingRise);
  }
  // With a rated flow of 0 and no solved flow both ends are 0, and the axis takes one unit of
  // flow.
  const Axis x = AxisOver(qLow, top > qLow ? top : qLow + 1, Left, Width - Right);
  // Leaves 5 % of headroom above the highest point before rounding to ticks: 100 becomes 105, and
  // from 0 the axis then ends at 120. The bottom pixel comes first because SVG's y grows
  // downwards.
  const Axis y = AxisOver(pLow, pHigh * 1.05, Height - Bottom, Top);

  std::string out = PlotSvgHead(plot.title, Width, Height, Left);
  // The data attributes give the axis ranges and the plot area in pixels (left, right, bottom,
  // top), enough to turn a position in the picture back into flow and rise.
  out += "<g class=\"axes\" data-flow=\"" + ShortNumber(x.low, 6) + " " + ShortNumber(x.high, 6) +
         "\" data-rise=\"" + ShortNumber(y.low, 6) + " " + ShortNumber(y.high, 6) +
         "\" data-box=\"" + Fixed1(Left) + " " + Fixed1(Width - Right) + " " +
         Fixed1(Height - Bottom) + " " + Fixed1(Top) +
         "\" stroke=\"#999999\" stroke-width=\"0.5\">\n";
  out += AxisGridSvg(x, y);
  out += "</g>\n";
  out += "<text x=\"" + Fixed1((Left + Width - Right) / 2) + "\" y=\"" +
         Fixed1(Height - Bottom + 34) + "\" text-anchor=\"middle\">Flow [" + XmlText(flowSymbol) +
         "]</text>\n";
  out += "<text x=\"16\" y=\"" + Fixed1((Top + Height - Bottom) / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
         Fixed1((Top + Height - Bottom) / 2) + ")\">Pressure rise [" + XmlText(riseSymbol) +
         "]</text>\n";

  std::string points;
  for (const Point& c : curve) {
    // A point without a finite rise is dropped, and the line joins its neighbours directly.
    if (!std::isfinite(c.y)) continue;
    if (!points.empty()) points += ' ';
    points += Fixed1(x.Pixel(c.x)) + "," + Fixed1(y.Pixel(c.y));
  }
  out += "<polyline class=\"curve\" points=\"" + points + "\" fill=\"none\" stroke=\"" +
         CurveColour + "\" stroke-width=\"2\"/>\n";
  for (int i = 0; i < 4; ++i) {
    const double q = rated * 0.5 * i;
    out += Marker("given", x.Pixel(q), y.Pixel(given[static_cast<std::size_t>(i)]),
                  " data-flow=\"" + ShortNumber(q) + "\" data-rise=\"" +
                      ShortNumber(given[static_cast<std::size_t>(i)]) + "\"");
  }
  // The square is centred on the third given point and, at 12 px, leaves that point's round marker
  // of radius 4 visible inside.
  const double rx = x.Pixel(rated), ry = y.Pixel(given[2]);
  out += "<rect class=\"rated\" x=\"" + Fixed1(rx - 6) + "\" y=\"" + Fixed1(ry - 6) +
         "\" width=\"12\" height=\"12\" fill=\"none\" stroke=\"" + PointColour +
         "\" stroke-width=\"1.5\"/>\n";
  // Stays empty when no operating point is drawn, and the key below uses that to leave out its
  // entry.
  std::string operating;
  if (flow && operatingRise && std::isfinite(*flow) && std::isfinite(*operatingRise)) {
    const double ox = x.Pixel(*flow), oy = y.Pixel(*operatingRise);
    out += "<path class=\"operating\" d=\"M" + Fixed1(ox) + "," + Fixed1(oy - 7) + " L" +
           Fixed1(ox + 7) + "," + Fixed1(oy) + " L" + Fixed1(ox) + "," + Fixed1(oy + 7) + " L" +
           Fixed1(ox - 7) + "," + Fixed1(oy) + " Z\" fill=\"" + OperatingColour +
           "\" data-flow=\"" + ShortNumber(*flow, 6) + "\" data-rise=\"" +
           ShortNumber(*operatingRise, 6) + "\"/>\n";
    // The share of the rated flow is a whole per cent: 150 at a rated 200 reads "75 % of rated". A
    // rated flow of 0 shows 0 and avoids the division.
    operating = "operating point " + Fixed1(*flow) + " " + flowSymbol + ", " +
                Fixed1(*operatingRise) + " " + riseSymbol + " (" +
                ShortNumber(rated != 0 ? 100 * *flow / rated : 0, 0) + " % of rated)";
  }

  // The key below the axes.
  const double ky = Height - Bottom + 56;
  out += "<g class=\"key\">\n";
  out += "<line x1=\"" + Fixed1(Left) + "\" y1=\"" + Fixed1(ky - 3) + "\" x2=\"" +
         Fixed1(Left + 20) + "\" y2=\"" + Fixed1(ky - 3) + "\" stroke=\"" + CurveColour +
         "\" stroke-width=\"2\"/>\n";
  out += "<text x=\"" + Fixed1(Left + 26) + "\" y=\"" + Fixed1(ky) + "\">curve</text>\n";
  // Has a class of its own, so the sample in the key can be told from the four markers that stand
  // for data.
  out += Marker("key-given", Left + 80, ky - 3, "");
  out += "<text x=\"" + Fixed1(Left + 88) + "\" y=\"" + Fixed1(ky) +
         "\">given at 0, 50, 100, 150 %</text>\n";
  out += "<rect x=\"" + Fixed1(Left + 270) + "\" y=\"" + Fixed1(ky - 9) +
         "\" width=\"12\" height=\"12\" fill=\"none\" stroke=\"" + PointColour + "\"/>\n";
  out += "<text x=\"" + Fixed1(Left + 288) + "\" y=\"" + Fixed1(ky) + "\">rated " +
         ShortNumber(rated) + " " + XmlText(flowSymbol) + ", " + ShortNumber(given[2]) + " " +
         XmlText(riseSymbol) + "</text>\n";
  if (!operating.empty()) {
    // The same diamond as on the plot, 7 px each way, written with relative steps from its top
    // corner.
    out += "<path d=\"M" + Fixed1(Left + 10) + "," + Fixed1(ky + 9) +
           " l7,7 l-7,7 l-7,-7 Z\" fill=\"" + OperatingColour + "\"/>\n";
    out += "<text x=\"" + Fixed1(Left + 26) + "\" y=\"" + Fixed1(ky + 19) + "\">" +
           XmlText(operating) + "</text>\n";
  }
  // The notes begin on the row that the operating point's text uses, so a plot is meant to carry
  // one or the other. Each further note is 14 px lower.
  for (std::size_t i = 0; i < plot.notes.size(); ++i)
    out += "<text class=\"note\" x=\"" + Fixed1(Left) + "\" y=\"" +
           Fixed1(ky + 19 + 14 * static_cast<double>(i)) + "\" fill=\"#b00000\">" +
           XmlText(plot.notes[i]) + "</text>\n";
  // Closes the key and the svg element that PlotSvgHead opened.
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace vorta
