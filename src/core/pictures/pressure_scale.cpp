/*
 * Chooses a round pressure range for a set of values and turns pressures into colours on it.
 * PressureScaleFor fixes the range, ScaleStopPressure gives the pressure at each stop, and
 * PressureColour blends the two stops around a pressure.
 */
#include "core/pictures/pressure_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorta {

PressureScale PressureScaleFor(const std::vector<double>& pressures) {
  double lo = INFINITY, hi = -INFINITY;
  for (double p : pressures) {
    if (!std::isfinite(p)) continue;
    lo = std::min(lo, p);
    hi = std::max(hi, p);
  }
  if (!std::isfinite(lo)) return {0, 100};
  // Equal pressures would give a zero span, whose logarithm is no use below; one unit either side
  // opens it.
  if (hi - lo < 1e-9) {
    lo -= 1;
    hi += 1;
  }
  const int intervals = ScaleStops - 1;
  // The largest power of ten not above a quarter of the span, so no smaller step could reach. For
  // 42 to 87 it is 10: step 10 covers only 40 to 80, step 20 covers 40 to 120 and is taken.
  double power = std::pow(10.0, std::floor(std::log10((hi - lo) / intervals)));
  // The smallest round step whose stops, from a multiple of it at or below the lowest pressure,
  // reach the highest.
  for (;;) {
    for (double m : {1.0, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}) {
      const double step = m * power;
      const double low = std::floor(lo / step) * step;
      if (low + intervals * step >= hi) return {low, low + intervals * step};
    }
    power *= 10;
  }
}

double ScaleStopPressure(const PressureScale& scale, int i) {
  return scale.low + (scale.high - scale.low) * i / (ScaleStops - 1);
}

Rgb PressureColour(const PressureScale& scale, double pressure) {
  if (!std::isfinite(pressure)) return NoPressureColour;
  double t = (pressure - scale.low) / (scale.high - scale.low) * (ScaleStops - 1);
  t = std::clamp(t, 0.0, static_cast<double>(ScaleStops - 1));
  // At the top t is 4; holding i at 3 keeps i + 1 inside the table, and f = 1 then gives the last
  // colour exactly.
  const int i = std::min(static_cast<int>(t), ScaleStops - 2);
  const double f = t - i;
  const Rgb a = ScaleColours[static_cast<std::size_t>(i)];
  const Rgb b = ScaleColours[static_cast<std::size_t>(i + 1)];
  auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

std::string HexColour(Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r & 0xff, c.g & 0xff, c.b & 0xff);
  return buf;
}

}  // namespace vorta
