/*
 * Widens a value range to round ticks and writes the parts of a plot that do not depend on its
 * data. A plot writes PlotSvgHead first, builds two axes with AxisOver, and puts AxisGridSvg into
 * a group of its own. The grid lines carry no stroke and take it from that group, and the svg
 * element that PlotSvgHead opens is left for the caller to close.
 */
#include "core/pictures/plot_axes.h"

#include <cmath>

#include "core/pictures/svg_text.h"

namespace vorta {

// Takes the first round step not below span / target. A span of 100 with target 6 gives 16.7,
// whose power of ten is 10; 1 x 10 is too small, so the step is 20. A span that is zero, negative
// or NaN gives 1, which keeps log10 away from it.
double TickStep(double span, int target) {
  if (!(span > 0)) return 1;
  const double raw = span / target;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

Axis AxisOver(double low, double high, double pixelLow, double pixelHigh) {
  // An empty range is made one unit wide, since Axis::Pixel divides by high - low.
  if (!(high > low)) high = low + 1;
  Axis a;
  a.step = TickStep(high - low, 6);
  a.low = std::floor(low / a.step) * a.step;
  // The 1e-9 keeps a `high` that rounding puts a hair above a tick from adding a whole step. With
  // values from 3 to 97 the step is 20 and the axis runs from 0 to 100.
  a.high = std::ceil(high / a.step - 1e-9) * a.step;
  a.pixelLow = pixelLow;
  a.pixelHigh = pixelHigh;
  return a;
}

std::string AxisGridSvg(const Axis& x, const Axis& y) {
  // SVG's y grows downwards, so the low end of the y axis is the bottom edge and has the larger
  // pixel value.
  const double left = x.pixelLow, right = x.pixelHigh, bottom = y.pixelLow, top = y.pixelHigh;
  std::string out;
  // Adding the step again and again gathers rounding errors; the half step of slack keeps the last
  // tick without letting in another.
  for (double v = x.low; v <= x.high + x.step / 2; v += x.step) {
    const double px = x.Pixel(v);
    out += "<line x1=\"" + Fixed1(px) + "\" y1=\"" + Fixed1(top) + "\" x2=\"" + Fixed1(px) +
           "\" y2=\"" + Fixed1(bottom + 4) + "\"/>\n";
    out += "<text x=\"" + Fixed1(px) + "\" y=\"" + Fixed1(bottom + 16) +
           "\" text-anchor=\"middle\" stroke=\"none\" fill=\"#000000\">" + ShortNumber(v) +
           "</text>\n";
  }
  for (double v = y.low; v <= y.high + y.step / 2; v += y.step) {
    const double py = y.Pixel(v);
    out += "<line x1=\"" + Fixed1(left - 4) + "\" y1=\"" + Fixed1(py) + "\" x2=\"" + Fixed1(right) +
           "\" y2=\"" + Fixed1(py) + "\"/>\n";
    out += "<text x=\"" + Fixed1(left - 8) + "\" y=\"" + Fixed1(py + 3.5) +
           "\" text-anchor=\"end\" stroke=\"none\" fill=\"#000000\">" + ShortNumber(v) +
           "</text>\n";
  }
  out += "<rect x=\"" + Fixed1(left) + "\" y=\"" + Fixed1(top) + "\" width=\"" +
         Fixed1(right - left) + "\" height=\"" + Fixed1(bottom - top) +
         "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1\"/>\n";
  return out;
}

std::string PlotSvgHead(const std::string& title, double width, double height, double left) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed1(width) + "\" height=\"" +
         Fixed1(height) + "\" viewBox=\"0 0 " + Fixed1(width) + " " + Fixed1(height) +
         "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"10.0\">\n";
  out += "<title>" + XmlText(title) + "</title>\n";
  out += "<rect x=\"0\" y=\"0\" width=\"" + Fixed1(width) + "\" height=\"" + Fixed1(height) +
         "\" fill=\"#ffffff\"/>\n";
  out += "<text class=\"title\" x=\"" + Fixed1(left) +
         "\" y=\"24.0\" font-size=\"12\" font-weight=\"bold\">" + XmlText(title) + "</text>\n";
  return out;
}

}  // namespace vorta
