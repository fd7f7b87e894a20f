// The output-device prompt, the results menu and its screen tables, the printed results report.
#pragma once

namespace vorta {
struct App;
void ShowResults(App& app);
}  // namespace vorta
