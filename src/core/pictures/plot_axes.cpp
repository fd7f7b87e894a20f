#include "core/pictures/plot_axes.h"

#include <cmath>

namespace vorta {

double TickStep(double span, int target) {
  if (!(span > 0)) return 1;
  const double raw = span / target;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

Axis AxisOver(double low, double high, double pixelLow, double pixelHigh) {
  if (!(high > low)) high = low + 1;
  Axis a;
  a.step = TickStep(high - low, 6);
  a.low = std::floor(low / a.step) * a.step;
  a.high = std::ceil(high / a.step - 1e-9) * a.step;
  a.pixelLow = pixelLow;
  a.pixelHigh = pixelHigh;
  return a;
}

}  // namespace vorta
