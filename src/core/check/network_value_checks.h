// The review of an EPANET network's values: diameters and lengths that are placeholders or no
// real pipe's, roughnesses outside the range the network's head-loss law was made for, pump
// curves whose head does not fall with flow, and valve settings outside their meaning. Values
// are judged in the file's units.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/network/network.h"

namespace vorta {

// Below these a diameter is a placeholder (0.1 in, 2.5 mm) and a length is nothing (0.001 ft,
// 0.3 mm: a pipe of that length has no resistance worth a pipe).
inline constexpr double SmallestDiameterIn = 0.1;
inline constexpr double SmallestDiameterMm = 2.5;
inline constexpr double ShortestLengthFt = 0.001;
inline constexpr double ShortestLengthM = 0.0003;

// The roughnesses each head-loss law was fitted for: Hazen-Williams C from 20 (very old, heavily
// tuberculated iron) to 200 (above the smoothest plastic's 150), Darcy-Weisbach relative
// roughness up to 0.05 (the top curve of the Moody chart), Manning's n from 0.005 to 0.05.
inline constexpr double HazenWilliamsLowest = 20, HazenWilliamsHighest = 200;
inline constexpr double DarcyRelativeHighest = 0.05;
inline constexpr double ManningLowest = 0.005, ManningHighest = 0.05;

// Appends implausible-diameter, zero-length and roughness-out-of-range (pipes; diameters of
// valves too), pump-curve-rises (pumps) and bad-valve-setting (valves), in link order.
void CheckNetworkValues(const Network& net, std::vector<Finding>& findings);

}  // namespace vorta
