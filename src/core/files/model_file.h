// The model file: one NetworkModel as comma-separated text lines ending in CR LF.
//
//   header    EquipmentCount,NodeCount,InOutCount,PipeCount,PumpCount,ValveCount,
//             LiquidEntered,LiquidDensity,LiquidViscosity,"LiquidName"
//   equipment "EName","UpNode","DnNode",D1,D2,D3,D4,D5,EType      (EquipmentCount lines)
//   node      "NodeName",NodeElev,NetFlow                          (NodeCount lines)
//
// Numbers are number text without the sign blank (12, .5, -3, 1.5E+020); texts are quoted with
// nothing escaped, so a text cannot hold a double quote. Report titles, the compiled network and
// results are not part of the file.
//
// Reading follows the comma-separated rules: items are split by commas or line ends (CR LF, LF
// or CR), a quoted item runs to its closing quote on the same line, blanks around unquoted items
// are ignored, a text item may also be unquoted, and character 26 ends the file. The reader
// checks the whole file before it changes anything: an item of the wrong kind, a file that ends
// early, counters outside 0..100, type counters that disagree with the records' types, an EType
// outside 0..4, a LiquidEntered other than 0 or 1, a value that is not a finite number (INF, NAN,
// 1E+999), a text longer than 10 characters (the entry screens could not address it), an
// unquoted text holding a double quote (it could not be saved again), or data after the last
// node record refuse the file with the line (and the field) named, and the model stays exactly
// as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/network_model.h"
#include "core/status.h"

namespace vorta {

// No model file comes near this size (100 records); the limit keeps a stray huge file from
// filling memory.
inline constexpr std::size_t MaxModelFileBytes = 4u << 20;

// What is wrong with the contents of a model file that the reader refuses.
enum class FileProblem {
  None,  // nothing, or not the contents: the file system failed
  FileEndsEarly,
  ClosingQuoteMissing,
  CommaExpected,  // after a quoted text
  QuoteInsideText,
  NumberExpected,
  CounterOutOfRange,
  LiquidEnteredNotZeroOrOne,
  ETypeOutOfRange,
  DataAfterLastRecord,
  TypeCountersDisagree,  // the header's type counters and the records' types
  NotAFiniteNumber,      // INF, NAN or a number too large for a double, in a field
  TextTooLong,           // a name of more than 10 characters, in a field
  FileTooLarge,
};

// The problem in upper-case words, e.g. "NUMBER EXPECTED"; empty for FileProblem::None.
const char* FileProblemText(FileProblem problem);

// What reading or writing a model file gives: an ok Status, or
//   FileRefused     the contents refused: `number` the ErrorNumber of core/error_numbers.h, `line`
//                   the line, `part` the field of the line it is in ("D2", "NODE NAME") when
//                   named, `text` the problem with its line ("LINE 4: D2 NUMBER EXPECTED"); or a
//                   file too large ("FILE TOO LARGE FOR A MODEL", no line)
//   FileUnreadable  the file system failed on reading: `number` says how, `text` in its words
//                   ("FILE NOT FOUND")
//   FileUnwritable  the save failed: `number` says how, `text` in its words ("DISK FULL")
// The text is the failure in words for the error window and the command line.

// A value of a model that its model file would not give back, so that no command could load the
// file: a text longer than 10 characters or holding a double quote or a control character, a
// number that is not finite or whose written form reads back as infinite, a counter outside
// its range.
struct UnwritableValue {
  int equipment = 0;   // the item's slot (1..), or 0
  int node = 0;        // the node's slot (1..), or 0; both 0: the header (counters, liquid)
  std::string field;   // as the reader names it: "NAME", "UPSTREAM NODE", "D3", "ELEVATION" ...
  std::string reason;  // "holds a double quote", "is not a finite number (inf)" ...
};

// The first such value of `model`, in file order, or nothing when its file reads back. Whatever
// made the model (an import, edits by name), a writer that cannot trust its source checks here
// before it writes.
std::optional<UnwritableValue> FindUnwritableValue(const NetworkModel& model);

// The value in words: "item P1: UPSTREAM NODE A\"B\"C holds a double quote" (the text as
// VisibleText shows it, cut by EchoText).
std::string UnwritableValueText(const NetworkModel& model, const UnwritableValue& value);

// The exact bytes of the file for `model`.
std::string ModelFileText(const NetworkModel& model);

// Reads the file contents `text`. On success the equipment and node tables (slots beyond the
// loaded counts cleared), the counters, the liquid data and LiquidEntered are replaced,
// NotCompiled becomes 1 and the report titles are kept. On failure `model` is untouched and the
// status says why.
Status ParseModelText(std::string_view text, NetworkModel& model);

// Loads a file as ParseModelText does. `path` is a name as the user types it (see
// TypedNamePath): when no file has exactly that name, a file whose name differs only in letter
// case is read, and so for each directory on the way (MatchFileIgnoringCase). The status's
// `number` is ErrFileNotFound (53) when the name names no file, ErrBadFileName (64) when it
// cannot be a file name, otherwise the kind of failure. `loadedPath`, when given, receives the
// path actually read.
Status ReadModelFile(const std::string& path, NetworkModel& model,
                     std::string* loadedPath = nullptr);

// Saves `model` under `path`, whose parts are matched without regard to case as on loading (a
// file whose name differs only in case is replaced), by WriteFileAtomically: a failed save leaves
// an earlier file as it was, a saved file keeps its mode (and owner where that may be set). A
// target that is not a regular file (a FIFO, a device) is refused without waiting for it. The
// status's `number` is ErrBadFileName (64) for a name that cannot be a file name or a target that
// is not a regular file, ErrDiskFull (61) when the disk is full, ErrPermissionDenied (70), or
// ErrDeviceIO (57).
Status WriteModelFile(const std::string& path, const NetworkModel& model);

}  // namespace vorta
