// The two ways a run ends early: the program ends (Exit, the F10 exit) or starts over (the F10
// restart). Both unwind to the top-level loop, so no open window, file or half-done action
// survives them.
#pragma once

namespace vorta {

struct ProgramExit {};
struct ProgramRestart {};

}  // namespace vorta
