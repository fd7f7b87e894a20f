// "Compile Model": the compile window over the main menu.
#pragma once

namespace vorta {
struct App;
void CompileModel(App& app);
}  // namespace vorta
