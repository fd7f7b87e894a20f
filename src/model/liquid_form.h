// The liquid data screen.
#pragma once

namespace vorta {
struct App;
void LiquidForm(App& app);
}  // namespace vorta
