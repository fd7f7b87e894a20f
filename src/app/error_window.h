// The one handler for run-time failures the program does not handle itself (files, printer,
// arithmetic). The failing operation reports here explicitly; the handler shows its window and
// says how the program goes on: back to the beginning of the file dialog that failed (file not
// found, bad file name) or on with the step after the failed one.
//
// How a caller uses it, at each operation that can fail on its own:
//
//   for (;;) {                               // a file dialog
//     std::string name = AskFileName(app);
//     if (!OpenTheFile(name, ...)) {
//       if (HandleRunError(app, {ErrFileNotFound, kLoadOpenStep, ""}) ==
//           ErrorResume::RestartDialog)
//         continue;                           // the dialog asks for the name again
//     }
//     ...
//   }
//
//   for (each line of a printed report)      // a procedure that carries on
//     if (!WriteLine(...)) HandleRunError(app, {ErrPrinterNotReady, kResultsLineStep,
//                                               "PRINTER NOT READY"});   // then the next line
//
// The failed step has had no effect; whatever follows it runs normally and reports again if it
// fails too. F1, F4 and F10 stay live while the window waits for its key.
#pragma once

#include "core/error_numbers.h"

namespace vorta {

struct App;

enum class ErrorResume {
  RestartDialog,  // 53 and 64: the file dialog that failed starts again from its beginning
  NextStep,       // any other number: the procedure goes on with the step after the failed one
};

// Shows the "File Name Error" window (53, 64) or the "Program Error Window" (all others), waits
// for a key, closes it and says how to go on. The screen beneath is shown again unchanged.
ErrorResume HandleRunError(App& app, const RunError& error);

}  // namespace vorta
