/*
 * Defines CompileModel, which leaves the app unchanged.
 */
#include "compiler/compile_screen.h"

#include "shell/app.h"

namespace vorta {
void CompileModel(App& app) { (void)app; }
}  // namespace vorta
