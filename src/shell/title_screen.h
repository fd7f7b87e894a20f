// The title screen shown at start-up: the product name in block letters, the description and
// the maker's address, until any key.
#pragma once

namespace vorta {

struct App;

inline constexpr const char* ProductName = "VORTA";
inline constexpr const char* ProductDescription = "Piping Network Analysis";

void ShowTitleScreen(App& app);

}  // namespace vorta
