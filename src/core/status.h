// The outcome of an engine step, the same for every step that can fail: reading or writing a
// model file, reading an EPANET file, the compile, preparing a solve, the solve itself (of a
// model or of a network), writing or reading another program's file. A step that succeeds gives
// an ok Status; one that fails says what (the code, and the number of the error tables), in the
// engine's words (the text, and a detail naming a value), and where (the equipment item or link,
// the node, the line of a file and its part). A reader that lists every fault of a file in one
// run gives one Status a fault. The front ends word it their own way: a screen shows the text on
// its rows, a command prints "vorta: TEXT" and writes the code's exit status
// (batch/common/batch_output.h).
#pragma once

#include <string>

namespace vorta {

enum class StatusCode {
  Ok,
  FileUnreadable,  // the file system failed: not found, not a regular file, a read failed
  FileRefused,     // the contents of a file are not what the reader takes (at `line`)
  FileUnwritable,  // a file could not be written: a name that cannot be a file, the disk full ...
  NetworkFault,    // a fault of an EPANET network's data (EPANET's error number in `number`)
  OptionRefused,   // a solve option out of its range
  NotCompiled,     // the compile stopped at a fault in the network's shape or data
  NotReady,        // the solve cannot start: not compiled, data missing, a value out of range
  Singular,        // no usable pivot at `node`; heads and flows as before the failed iteration
  Invalid,         // a flow or head came out as no finite number in `element` (or at `node`)
  NotConverged,    // the iteration limit came first; `node` holds the largest imbalance
  Halted,          // the observer asked to halt; the last iteration's results stand
  NotExportable,   // the model cannot be written as the other program's file
  NotImportable,   // the other program's file cannot become a model (at `line`, when on one)
};

// What a failure is about, when it names one thing: the element or the node of the Status.
enum class StatusPlace { None, Element, Node };

struct Status {
  StatusCode code = StatusCode::Ok;
  std::string text{};     // "SINGULAR SYSTEM", "IN/OUTLETS TIED AT NODE A"; empty when ok
  std::string detail{};   // a value the text is about: "DIAMETER = 4.94066E-324 IN", or empty
  std::string element{};  // the equipment item (or link, curve, pattern) it is about, or empty
  std::string node{};     // the node it is about, or empty
  long line = 0;          // the line of a file it is about; 0 when none
  StatusPlace place = StatusPlace::None;
  // The number of the error tables: core/error_numbers.h's for a model file and the system,
  // EPANET's for an EPANET file and the network engine (110: singular); 0 when none.
  int number = 0;
  // The part of the file it is in: an EPANET file's section ("PIPES"), the field of a model
  // file's line ("D2", "NODE NAME"); empty when none.
  std::string part{};

  bool ok() const { return code == StatusCode::Ok; }
  explicit operator bool() const { return ok(); }
};

// The status on one line, as a command line says it: "TEXT" or "TEXT: DETAIL".
std::string StatusText(const Status& status);

// Where a failure is, by its place: "IN ITEM P3", "AT NODE J1", or empty; and what it names:
// "item", "node" or empty.
std::string StatusWhere(const Status& status);
std::string StatusKind(const Status& status);

}  // namespace vorta
