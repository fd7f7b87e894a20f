// The axes of a plot: a value range widened to round ticks (1, 2, 2.5 or 5 times a power of
// ten) and its mapping onto a pixel range, and the SVG of a plot's frame with its ticks.
#pragma once

#include <string>

namespace vorta {

// Round tick spacing: 1, 2, 2.5 or 5 times a power of ten, about `target` ticks over `span`.
double TickStep(double span, int target);

struct Axis {
  double low = 0, high = 1, step = 1;
  double pixelLow = 0, pixelHigh = 1;
  double Pixel(double v) const {
    return pixelLow + (v - low) / (high - low) * (pixelHigh - pixelLow);
  }
};

// Input: the values' range and the pixels they take. Output: the axis, its ends on ticks.
Axis AxisOver(double low, double high, double pixelLow, double pixelHigh);

// The grid lines and tick labels of a plot on axes x (left to right) and y (bottom to top), and
// the frame around the plot area: SVG elements for the plot's axes group.
std::string AxisGridSvg(const Axis& x, const Axis& y);

// The start of a plot's SVG document, `width` x `height` px on white: the XML declaration, the
// svg element, its title, and the title written in bold at `left` px, 24 px from the top.
std::string PlotSvgHead(const std::string& title, double width, double height, double left);

}  // namespace vorta
