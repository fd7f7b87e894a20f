// "Solve System": checks, tolerance dialog, iteration with its status lines, solution menu.
#pragma once

namespace vorta {
struct App;
void SolveModel(App& app);
}  // namespace vorta
