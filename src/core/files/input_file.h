// Reading a whole input file that came from outside (a model, an EPANET file, a case file, a
// layout, a recovery file) so that no file can stop or swamp the program: only a regular file
// is read (a FIFO would wait for a writer for ever, /dev/zero never ends), it is opened without
// waiting, and one larger than the caller's limit is refused before it fills memory.
#pragma once

#include <cstddef>
#include <optional>
#include <streambuf>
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

// The same rules for a file read as a stream, a part at a time (a case file of millions of
// lines): Open refuses what ReadInputFile refuses; reading past `limit` bytes (a file that
// grows) ends the stream early with Failure() saying so.
class InputFileBuffer : public std::streambuf {
 public:
  InputFileBuffer() = default;
  ~InputFileBuffer() override;
  InputFileBuffer(const InputFileBuffer&) = delete;
  InputFileBuffer& operator=(const InputFileBuffer&) = delete;

  bool Open(const std::string& path, std::size_t limit, InputFailure& failure);
  // How reading ended: InputRefusal::None at the file's end, otherwise TooLarge or ReadFailed.
  const InputFailure& Failure() const { return failure_; }

 protected:
  int_type underflow() override;

 private:
  int fd_ = -1;
  std::size_t read_ = 0;
  InputFailure failure_;
  char buffer_[65536];
};

// The failure in words for the command line, after "cannot read FILE: ": "No such file or
// directory", "a folder", "not a regular file (a FIFO or a device)", "larger than 64 MiB".
std::string InputFailureText(const InputFailure& failure);

// A size limit in words: "64 MiB", "4 MiB", "512 KiB".
std::string SizeText(std::size_t bytes);

}  // namespace vorta
