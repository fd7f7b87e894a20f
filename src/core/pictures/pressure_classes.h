// The colour classes of a network map: the junctions' pressures (reservoirs and tanks are drawn
// by their own symbols and take no part) cut into at most five classes, each drawn in one colour
// of the picture scale (pressure_scale.h). The classes are of equal width unless the pressures
// bunch up so that one class would hold more than twice its share; then each class holds about
// a fifth of the junctions (quantile steps), so that what differs still looks different.
#pragma once

#include <string>
#include <vector>

#include "core/pictures/pressure_scale.h"

namespace vorta {

struct PressureClass {
  double low = 0,
         high = 0;  // the class holds low <= p <= high (the first also below, the last above)
  Rgb colour;
  int count = 0;  // junctions in the class
};

struct PressureClasses {
  std::vector<PressureClass> classes;  // lowest first; empty when no pressure is known
  bool quantiles = false;              // the steps are quantiles, not equal widths
};

// At most this many classes.
inline constexpr int MaxPressureClasses = 5;

// The classes of `pressures` (values that are not finite are left out).
PressureClasses PressureClassesFor(const std::vector<double>& pressures);

// The class of pressure `p`, or -1 when `p` is not finite or there are no classes.
int PressureClassOf(const PressureClasses& classes, double p);

// The bounds of each class as the legend shows them, with as many decimals as it takes for
// neighbouring bounds to differ ("111.2", "111.4"); one text per bound, classes.size() + 1 of them.
std::vector<std::string> PressureClassBounds(const PressureClasses& classes);

}  // namespace vorta
