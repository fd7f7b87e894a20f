// The two conversions between doubles and text that every listing, form, report and model file
// uses.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// Number text: a sign position (blank for zero or more, "-" for negative values), then the
// shortest decimal that reads back as the same double, rounded to 16 significant digits where
// the shortest would need 17. No leading zero before the point (" .5"), no trailing zeros, no
// point for whole numbers (" 2"). Fixed form while it needs at most 16 digit positions (leading
// zeros after the point included), otherwise " 1.5E+020" / " 2.471169686985173E-005".
std::string NumberText(double value);

// Number text cut to a column of `width` characters, as the listings show it. A fixed-form text
// keeps its first `width` characters. An exponent-form text longer than the column would lose its
// exponent ("4.72222" for 4.722222222222222E-005), so it is shown instead in fixed form rounded
// to the column (sign position, no leading zero, trailing zeros dropped: " .000047" in 8) when
// that keeps at least two significant digits, otherwise in a short exponent form: the mantissa
// rounded to as many digits as fit, "E", the exponent's sign and at least two digits (" 4.7E-09"
// in 8, " 2E-05" in 7). Rounding is printf's. A column too narrow for either is cut as text.
std::string CutNumberText(double value, int width);

// Number text without the sign blank of a value of zero or more: "12", ".5", "-3".
std::string PlainNumberText(double value);

// Numeric value of a text: leading blanks skipped, then the longest leading part that forms a
// decimal number (optional sign, digits, optional point and digits, optional exponent) is read;
// a text without such a part gives 0. `consumed`, when given, receives the number of characters
// read (0 when there was no number).
double NumericValue(std::string_view text, std::size_t* consumed = nullptr);

}  // namespace vorta
