/*
 * Picks the number of decimals from the size of the value, prints it, and then strips what carries
 * no information.
 */
#include "core/check/figure_text.h"

#include <cmath>
#include <cstdio>

namespace vorta {

std::string FigureText(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "not a number" : "infinite";
  const double magnitude = std::fabs(value);
  int decimals = 0;
  if (magnitude < 100) decimals = 1;
  if (magnitude < 10) decimals = 2;
  if (magnitude < 1) decimals = 3;
  // For 0.00123 the logarithm's floor is -3, which gives 5 decimals and keeps three digits.
  if (magnitude > 0 && magnitude < 0.01)
    decimals = 2 - static_cast<int>(std::floor(std::log10(magnitude)));
  char buf[64];
  if (magnitude >= 1e7 || (magnitude > 0 && magnitude < 1e-6)) {
    std::snprintf(buf, sizeof buf, "%.3g", value);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  // Without a point the zeros are part of the number: 1200 must not become 12.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace vorta
