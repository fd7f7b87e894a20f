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

#include <string>

namespace vorta {

struct App;

// Error numbers, shown to the user; the handler itself tells apart only 53 and 64.
enum ErrorNumber : int {
  ErrOverflow = 6,           // a result too large for its number (arithmetic overflow)
  ErrOutOfMemory = 7,        // the program has run short of working memory
  ErrSubscriptRange = 9,     // an index outside a table
  ErrDivisionByZero = 11,    // a division by zero the solver's own guards did not catch
  ErrTypeMismatch = 13,      // an item of the wrong kind in a file (text where a number belongs)
  ErrDeviceFault = 25,       // the printer failed while a line was written
  ErrPrinterNotReady = 27,   // the printer device cannot be opened
  ErrInternal = 51,          // a failure inside the program that has no kind of its own
  ErrFileNotFound = 53,      // a file to read does not exist
  ErrDeviceIO = 57,          // a read or write failure of a file
  ErrDiskFull = 61,          // no room left for a file being written
  ErrInputPastEnd = 62,      // a file that ends before all its records were read
  ErrBadFileName = 64,       // a name that cannot be a file name (empty, a directory, ...)
  ErrPermissionDenied = 70,  // the file exists but may not be read or written
  ErrBadFileData = 71,       // a file whose contents cannot be a model (counters out of range ...)
};

struct RunError {
  int number = 0;
  long location = 0;   // identifies the failing step; each call site has its own number
  std::string reason;  // short text for the free row 3 of the window, may be empty
};

enum class ErrorResume {
  RestartDialog,  // 53 and 64: the file dialog that failed starts again from its beginning
  NextStep,       // any other number: the procedure goes on with the step after the failed one
};

// Shows the "File Name Error" window (53, 64) or the "Program Error Window" (all others), waits
// for a key, closes it and says how to go on. The screen beneath is shown again unchanged.
ErrorResume HandleRunError(App& app, const RunError& error);

// The error number for a failed file operation, from the system's errno value: "does not exist"
// is 53, a name that cannot be a file is 64, no space 61, no permission 70, any other failure 57.
int FileErrorNumber(int errnoValue);

}  // namespace vorta
