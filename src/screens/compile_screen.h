// "Compile Model": the compile window over the main menu. Runs CompileNetwork on the model in
// memory and shows its progress lines and messages, waiting for a key at each message.
#pragma once

namespace vorta {
struct App;
void CompileModel(App& app);
}  // namespace vorta
