// The colour scale of node pressures: five colours at equally spaced pressures from `low` to
// `high` (round numbers of psig that take in every pressure drawn), a pressure between two of
// them coloured in proportion. Dark blue is the lowest pressure, yellow the highest; the scale
// stays readable for the colour-blind and in grey print.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vorta {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr int ScaleStops = 5;
inline constexpr std::array<Rgb, ScaleStops> ScaleColours{{{0x44, 0x01, 0x54},
                                                           {0x3b, 0x52, 0x8b},
                                                           {0x21, 0x91, 0x8c},
                                                           {0x5e, 0xc9, 0x62},
                                                           {0xfd, 0xe7, 0x25}}};
// A node without a pressure (not solved, or not part of the solved network).
inline constexpr Rgb NoPressureColour{0xbb, 0xbb, 0xbb};

struct PressureScale {
  double low = 0;   // psig at the first colour
  double high = 1;  // psig at the last colour
};

// The scale for `pressures` (psig; values that are not finite are left out): its stops are
// multiples of 1, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten.
PressureScale PressureScaleFor(const std::vector<double>& pressures);

// Pressure at stop i (0..ScaleStops-1).
double ScaleStopPressure(const PressureScale& scale, int i);

// The colour of `pressure` on the scale; a pressure outside it takes the end colour, one that
// is not finite NoPressureColour.
Rgb PressureColour(const PressureScale& scale, double pressure);

// "#rrggbb".
std::string HexColour(Rgb colour);

}  // namespace vorta
