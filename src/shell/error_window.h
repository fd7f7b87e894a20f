// The one handler for run-time failures the program does not handle itself (files, printer,
// arithmetic). The failing operation reports here explicitly; the handler shows its window and
// says how the program goes on: back to the beginning of the file dialog that failed (file not
// found, bad file name) or on with the step after the failed one.
#pragma once

#include <string>

namespace vorta {

struct App;

// Error numbers. 53, 64 and 7 are fixed; the others are this program's own choice.
enum ErrorNumber : int {
  ErrOverflow = 6,
  ErrOutOfMemory = 7,
  ErrSubscriptRange = 9,
  ErrDivisionByZero = 11,
  ErrTypeMismatch = 13,      // an item of the wrong kind in a file
  ErrDeviceFault = 25,       // printer write failure
  ErrPrinterNotReady = 27,   // printer device cannot be opened
  ErrFileNotFound = 53,
  ErrDeviceIO = 57,          // read or write failure of a file
  ErrDiskFull = 61,
  ErrInputPastEnd = 62,      // a file that ends early
  ErrBadFileName = 64,
  ErrPermissionDenied = 70,
  ErrBadFileData = 71,       // a file whose contents cannot be a model (counters out of range ...)
};

struct RunError {
  int number = 0;
  long location = 0;   // identifies the failing step; each call site has its own number
  std::string reason;  // short text for the free row 3 of the window, may be empty
};

enum class ErrorResume { RestartDialog, NextStep };

ErrorResume HandleRunError(App& app, const RunError& error);

}  // namespace vorta
