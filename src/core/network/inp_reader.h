// The reader of EPANET 2.2 and 2.3 input files (.inp): the whole text into a `Network`, by the
// rules of EPANET's own reader (every section it reads, its defaults, its error numbers), with
// every fault of the file listed in one run.
//
// What the reader does where EPANET's reader does something unsound, and why:
//   - a [PIPES], [PUMPS] or [VALVES] line too short to name its nodes (and a valve's type) is
//     refused (error 201): EPANET drops such a line without a word;
//   - a line longer than 1023 characters is refused (error 214): EPANET reads its remainder as
//     the next line;
//   - "inf" and "nan" are not numbers (error 202): no figure of a network can be either;
//   - a lone CR ends a line, as LF and CR LF do (EPANET would read one line of the whole file);
//   - a link named in [LEAKAGE] or [TAGS] that is not in the file is error 204 (EPANET: 203).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/network/inp_errors.h"
#include "core/network/network.h"

namespace vorta {

struct InpReadResult {
  Network network;  // what was read; a valid network only when ok()
  // Whether the file could be read as text at all (a command exits 2 when not; on faults of the
  // content, 1): ok, FileUnreadable (cannot be opened or read, not a regular file, too large) or
  // FileRefused (nothing but blanks and line ends; or a NUL byte before [END], on `line`), with
  // what is wrong in `text` ("not a text file (a NUL byte on line 3)").
  Status file;
  // Every fault of the content, in file order (up to kMaxInpErrors): NetworkFault statuses
  // (core/network/inp_errors.h).
  std::vector<Status> errors;
  std::size_t errorsLeftOut = 0;  // further faults beyond kMaxInpErrors
  // The line each node, link and curve (its first point) was read from, by id, for messages
  // about an element.
  std::vector<long> nodeLines, linkLines, curveLines;

  bool ok() const { return file.ok() && errors.empty(); }
};

// Largest .inp file read (the benchmark grids of two million pipes are about 150 MB).
inline constexpr std::size_t kMaxInpFileBytes = std::size_t{1} << 30;

struct InpReadOptions {
  // Also check what EPANET checks when it opens a network for a solve: at least two nodes, a
  // reservoir or tank, tank levels, pump curves, curves and patterns with data, every junction
  // linked (errors 223 to 233). Off, the file is judged as EPANET reads it, not as it solves it.
  bool checkNetwork = true;
};

// Reads the text of an input file (bytes as in the file; names keep their bytes).
InpReadResult ReadInpText(std::string_view text, const InpReadOptions& options = {});

// Reads the file at `path`: a regular file only, opened without blocking, at most
// kMaxInpFileBytes.
InpReadResult ReadInpFile(const std::string& path);

// The whole contents of a regular file, or false with `problem` set ("not a regular file",
// "no such file or directory", "larger than 1 GB").
bool ReadInpFileBytes(const std::string& path, std::string& bytes, std::string& problem);

}  // namespace vorta
