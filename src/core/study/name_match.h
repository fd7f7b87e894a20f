// How a study matches the names typed on a command line with the model's: field and figure
// names in any letter case, item and node names as stored or else as the forms would have
// stored them (upper case).
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// Equal but for the case of the letters A..Z.
bool SameLetters(std::string_view a, std::string_view b);

// The letters a..z in upper case, everything else as it is.
std::string UpperAscii(std::string_view text);

}  // namespace vorta
