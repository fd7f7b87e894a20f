// "File Data" and "Load Data": the save and load dialogs.
#pragma once

namespace vorta {
struct App;
void SaveModel(App& app);
void LoadModel(App& app);
}  // namespace vorta
