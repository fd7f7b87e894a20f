/*
 * Defines SolveModel, which returns at once and leaves app untouched.
 */
#include "solver/solve_screen.h"

#include "shell/app.h"

namespace vorta {
void SolveModel(App& app) { (void)app; }
}  // namespace vorta
