/*
 * ShowResults returns at once, leaving the application state as it was.
 */
#include "reports/results_display.h"

#include "shell/app.h"

namespace vorta {
void ShowResults(App& app) { (void)app; }
}  // namespace vorta
