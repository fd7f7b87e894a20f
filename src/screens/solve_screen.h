// "Solve System": the checks, the tolerance dialog, the iteration with its status lines and the
// halt key, the end-of-run screen and the solution menu.
#pragma once

#include "ui/menu.h"

namespace vorta {
struct App;

// The solution menu's items, as the menu engine draws them.
const MenuDef& SolutionMenuDef();

// Runs one solve in the solve window (screen rows 5 to 14, columns 1 to 40), from the start
// flows, until the solution menu's Exit or ESC, a singular system or a failed calculation.
void SolveModel(App& app);
}  // namespace vorta
