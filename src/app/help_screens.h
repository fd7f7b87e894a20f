// F1: the help window over the current screen. The page shown depends on the help context:
// 0 the entry-field page, 1 the main menu page, any other value a single line saying that no
// further help is available. Waits for a key, closes, and the interrupted activity goes on.
#pragma once

namespace vorta {

struct App;

void ShowHelp(App& app);

}  // namespace vorta
