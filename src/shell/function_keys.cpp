/*
 * Sets the screen's text attribute to colour 7 on 1.
 */
#include "shell/function_keys.h"

#include "shell/app.h"

namespace vorta {

void SetUpFunctionKeys(App& app) { app.screen.textAttr = ColorAttr(7, 1); }

}  // namespace vorta
