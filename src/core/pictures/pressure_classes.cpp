/*
 * Cuts pressures into classes for colouring and writes the texts of their bounds.
 * PressureClassesFor sorts the finite pressures, tries breaks of equal width, and changes to
 * quantile breaks when one class is too full. Counts and PressureClassOf must place a pressure by
 * the same rule, or the counts would not agree with the colours drawn: a pressure on an inner
 * break belongs to the class above it.
 */
#include "core/pictures/pressure_classes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorta {
namespace {

// The colours of n classes: spread over the scale's five, its ends kept.
Rgb ClassColour(int i, int n) {
  if (n <= 1) return ScaleColours[ScaleStops / 2];
  // Rounds i * 4 / (n - 1) to the nearest stop in whole numbers: three classes take stops 0, 2 and
  // 4, four take 0, 1, 3 and 4.
  const int stop = (i * (ScaleStops - 1) + (n - 1) / 2) / (n - 1);
  return ScaleColours[static_cast<std::size_t>(stop)];
}

// The last break is `high` itself, not a computed value that rounding could move off the largest
// pressure.
std::vector<double> EqualBreaks(double low, double high, int n) {
  std::vector<double> breaks;
  for (int i = 0; i <= n; ++i) breaks.push_back(i == n ? high : low + (high - low) * i / n);
  return breaks;
}

// Breaks at the quantiles of `sorted`, duplicates merged.
std::vector<double> QuantileBreaks(const std::vector<double>& sorted, int n) {
  std::vector<double> breaks{sorted.front()};
  for (int i = 1; i < n; ++i) {
    // With 10 pressures and 5 classes the inner breaks are the sorted values at indices 2, 4, 6
    // and 8.
    const double q = sorted[static_cast<std::size_t>(
        std::min<double>(sorted.size() - 1, std::floor(i * sorted.size() / double(n))))];
    // A break must lie above the one before and below the maximum, so repeated pressures lead to
    // fewer classes, not to empty ones.
    if (q > breaks.back() && q < sorted.back()) breaks.push_back(q);
  }
  breaks.push_back(sorted.back());
  return breaks;
}

// Searches the inner breaks only, so the maximum falls into the last class. With breaks 0, 10, 20
// both 10 and 20 count in the second.
std::vector<int> Counts(const std::vector<double>& sorted, const std::vector<double>& breaks) {
  std::vector<int> counts(breaks.size() - 1, 0);
  for (double p : sorted) {
    std::size_t k =
        std::upper_bound(breaks.begin() + 1, breaks.end() - 1, p) - (breaks.begin() + 1);
    ++counts[k];
  }
  return counts;
}

}  // namespace

PressureClasses PressureClassesFor(const std::vector<double>& pressures) {
  std::vector<double> sorted;
  for (double p : pressures)
    if (std::isfinite(p)) sorted.push_back(p);
  PressureClasses result;
  if (sorted.empty()) return result;
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> breaks;
  // Equal pressures form one class of zero width, drawn in the middle colour.
  if (sorted.front() == sorted.back()) {
    breaks = {sorted.front(), sorted.back()};
  } else {
    breaks = EqualBreaks(sorted.front(), sorted.back(), MaxPressureClasses);
    const std::vector<int> counts = Counts(sorted, breaks);
    const int most = *std::max_element(counts.begin(), counts.end());
    // More than twice the even share: of 100 pressures, over 40 in one of the five classes.
    if (most * MaxPressureClasses > 2 * static_cast<int>(sorted.size())) {
      breaks = QuantileBreaks(sorted, MaxPressureClasses);
      result.quantiles = true;
    }
  }
  const std::vector<int> counts = Counts(sorted, breaks);
  const int n = static_cast<int>(counts.size());
  for (int i = 0; i < n; ++i)
    result.classes.push_back({breaks[i], breaks[i + 1], ClassColour(i, n), counts[i]});
  return result;
}

int PressureClassOf(const PressureClasses& classes, double p) {
  if (!std::isfinite(p) || classes.classes.empty()) return -1;
  const int n = static_cast<int>(classes.classes.size());
  // Only lower bounds are compared, so a pressure below the first class gets class 0 and one above
  // the last gets the last.
  for (int i = 0; i + 1 < n; ++i)
    if (p < classes.classes[i + 1].low) return i;
  return n - 1;
}

std::vector<std::string> PressureClassBounds(const PressureClasses& classes) {
  std::vector<double> bounds;
  for (const PressureClass& c : classes.classes) bounds.push_back(c.low);
  if (!classes.classes.empty()) bounds.push_back(classes.classes.back().high);
  // Decimals are added until neighbours differ, six at most: 111.2 and 111.4 both read "111" at
  // first, so one decimal is tried next.
  for (int decimals = 0;; ++decimals) {
    std::vector<std::string> texts;
    char buf[64];
    for (double b : bounds) {
      std::snprintf(buf, sizeof buf, "%.*f", decimals, b);
      // A bound such as -0.3 prints as "-0" without decimals.
      texts.emplace_back(std::string(buf) == "-0" ? "0" : buf);
    }
    bool distinct = true;
    // Bounds that are truly equal, as in a class of zero width, may share a text; otherwise they
    // would always run to six decimals.
    for (std::size_t i = 1; i < texts.size(); ++i)
      distinct = distinct && (texts[i] != texts[i - 1] || bounds[i] == bounds[i - 1]);
    if (distinct || decimals >= 6) return texts;
  }
}

}  // namespace vorta
