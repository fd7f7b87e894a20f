// The window placements that recur across the screens, named once. A window used by one screen
// only keeps its placement at its call site.
#pragma once

#include "ui/window_kit.h"

namespace vorta::place {

// The 40-column pane at row 5 on the left: menus, dialogs, the liquid form, the solve window.
inline constexpr WindowPlace LeftPane{.row = 5, .col = 1, .height = 10, .width = 40};
// The same pane one row taller: the compile window and the equipment and node forms.
inline constexpr WindowPlace LeftPaneTall{.row = 5, .col = 1, .height = 11, .width = 40};
// The right-hand pane beside it: help beside a form, the file-name error.
inline constexpr WindowPlace RightPane{.row = 5, .col = 41, .height = 10, .width = 40};
inline constexpr WindowPlace RightPaneTall{.row = 5, .col = 41, .height = 11, .width = 40};
// The listing window across the bottom rows 16 to 24: the equipment and node listings and the
// table of typical liquids.
inline constexpr WindowPlace ListingWindow{.row = 16, .col = 1, .height = 9, .width = 80};
// Full width from row 5 to row 24: the result tables and the help screen.
inline constexpr WindowPlace WidePane{.row = 5, .col = 1, .height = 20, .width = 80};

}  // namespace vorta::place
