// Figures as the review's texts show them: rounded for reading, not for computing.
#pragma once

#include <string>

namespace vorta {

// A value with about three significant digits and no trailing zeros: 12.35 becomes "12.3",
// 0.004 "0.004", 1234.5 "1235", -0.5 "-0.5".
std::string FigureText(double value);

}  // namespace vorta
