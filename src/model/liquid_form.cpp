/*
 * LiquidForm returns at once and leaves the app untouched.
 */
#include "model/liquid_form.h"

#include "shell/app.h"

namespace vorta {
void LiquidForm(App& app) { (void)app; }
}  // namespace vorta
