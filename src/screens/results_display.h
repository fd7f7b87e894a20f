// "Results Print" and the solution menu's "Display Solution": the output-device prompt, then
// either the results menu with its screen tables or the printed results report.
#pragma once

#include "ui/menu.h"

namespace vorta {

struct App;

// The results menu's items, as the menu engine draws them.
const MenuDef& ResultsMenuDef();

// Returns when the user leaves the results. With ESC from the results menu the caller goes back
// where it came from (the solver shows its end-of-run screen again while SolveActive is 1); every
// way that leads to the main menu ends the solve run (SolveActive 0).
void ShowResults(App& app);

// The results menu and its actions.
void ResultsMenu(App& app);

}  // namespace vorta
