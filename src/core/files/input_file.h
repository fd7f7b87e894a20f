// Reading a whole input file that came from outside (a model, an EPANET file, a case file, a
// layout, a recovery file) so that no file can stop or swamp the program: only a regular file
// is read (a FIFO would wait for a writer for ever, /dev/zero never ends), it is opened without
// waiting, and one larger than the caller's limit is refused before it fills memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vorta {

enum class InputRefusal {
  None,
  CannotOpen,      // the system refused to open it (`cause` says why: no such file, ...)
  Directory,       // a folder of that name
  NotRegularFile,  // a FIFO, a device, a socket
  TooLarge,        // more bytes than the limit
  ReadFailed,      // a read failed part way (`cause` says why)
};

struct InputFailure {
  InputRefusal refusal = InputRefusal::None;
  int cause = 0;          // errno of the failed call, for CannotOpen and ReadFailed
  std::size_t limit = 0;  // the limit, for TooLarge
};

// Reads all of `path` into `text` (replaced). `limit` is the largest size accepted, in bytes.
// With `endMark`, reading stops after the first such byte (which is kept), and a file that
// holds one within the limit is read even when it is longer. False with `failure` set.
bool ReadInputFile(const std::string& path, std::size_t limit, std::string& text,
                   InputFailure& failure, std::optional<char> endMark = std::nullopt);

// The failure in words for the command line, after "cannot read FILE: ": "No such file or
// directory", "a folder", "not a regular file (a FIFO or a device)", "larger than 64 MiB".
std::string InputFailureText(const InputFailure& failure);

// A size limit in words: "64 MiB", "4 MiB", "512 KiB".
std::string SizeText(std::size_t bytes);

}  // namespace vorta
