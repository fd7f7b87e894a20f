// The error numbers of the failures the engine reports (files, arithmetic, devices): the
// program's one table of them. The screens show them in the program error window; the batch
// commands word them on standard error.
#pragma once

#include <string>

namespace vorta {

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

// The error number for a failed file operation, from the system's errno value: "does not exist"
// is 53, a name that cannot be a file (a symbolic link loop among them) is 64, no space 61, no permission 70, any other failure 57.
int FileErrorNumber(int errnoValue);

}  // namespace vorta
