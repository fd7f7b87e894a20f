// The order of equipment names within a group of the compiled equipment table.
#pragma once

#include <string_view>

namespace vorta {

// True when name `a` (the item at the lower slot) must come after name `b`.
//
// Names of the same length compare in plain text order (character codes, left to right).
// Otherwise each name is split into its prefix, the leading characters with code 58 or more
// (letters and most punctuation; digits, blanks, "-" and "." end it), and the rest. The prefixes
// compare in plain text order; when they are equal, the numeric values of the rests decide (an
// empty rest is 0). So P9 comes before P10, and V2 before VB1 because prefix V comes before VB.
//
// This is not a strict weak order for every set of names (P9 < P10 < P1A < P9), so it must only
// be used by SortEquipmentRange, never by a library sort.
bool NameOrder(std::string_view a, std::string_view b);

}  // namespace vorta
