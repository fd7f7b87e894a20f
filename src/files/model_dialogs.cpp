/*
 * Both entry points return at once and leave the app untouched.
 */
#include "files/model_dialogs.h"

#include "shell/app.h"

namespace vorta {
void SaveModel(App& app) { (void)app; }
void LoadModel(App& app) { (void)app; }
}  // namespace vorta
