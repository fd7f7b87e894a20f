// F1 help, F4 information window and F10 exit prompt, trapped at the keyboard, and the key
// legend on screen row 25.
#pragma once

namespace vorta {

struct App;

// Start-up step: text colour 7 on 1, labels and trapping for F1, F4, F10, legend on row 25.
void SetUpFunctionKeys(App& app);

}  // namespace vorta
