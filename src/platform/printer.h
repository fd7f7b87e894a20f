// The printer device. Its destination comes only from the user's own option or environment:
//   a file path   each report is appended, so reports stack up like paper in the tray;
//   "|COMMAND"    each report is piped as one job to COMMAND, run through /bin/sh (e.g. "|lp").
// The command's own output and messages are discarded: the screen belongs to the program.
//
// The device is opened when the first line of a report is written and closed when the report
// ends. A device that cannot be opened is "not ready"; each later line tries to open it again, so
// a printer that comes back mid-report receives the rest of it.
//
// Nothing here waits for ever: a FIFO that nobody reads is "not ready" (it is opened without
// waiting); a pipe, FIFO or device that stops taking data fails the line after the wait limit
// and every later line of the report at once; and a print command that has not ended within the
// wait limit after the report was written is reported as not finished and left running (it is
// reaped in the background when it ends). "|" with no command is a bad destination.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vorta {

enum class PrinterFault {
  None,
  NotReady,     // the device cannot be opened
  WriteFailed,  // the device took the line only in part, or not at all
  Unfinished,   // the print command had not ended within the wait limit; it goes on running
};

// What is wrong with a destination before anything is printed: "|" followed by no command.
// Empty when it can be tried.
std::string PrinterDestinationProblem(const std::string& destination);

struct PrinterStatus {
  PrinterFault fault = PrinterFault::None;
  std::string reason;  // short upper-case text of the cause, for the error window
  bool ok() const { return fault == PrinterFault::None; }
};

class PrinterJob {
 public:
  // How long a line may wait for the device to take it, and the print command to end after the
  // report was written.
  static constexpr std::chrono::milliseconds DefaultWaitLimit{10000};

  explicit PrinterJob(std::string destination,
                      std::chrono::milliseconds waitLimit = DefaultWaitLimit)
      : destination_(std::move(destination)), waitLimit_(waitLimit) {}
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  // Sends the bytes of one line (its line end included), opening the device first when needed.
  PrinterStatus Write(std::string_view bytes);
  // Ends the job: closes the file, or closes the pipe and waits for the command at most the wait
  // limit. A command that exits unsuccessfully is reported as a write failure, one that is still
  // running as Unfinished.
  PrinterStatus Close();

  const std::string& Destination() const { return destination_; }

 private:
  PrinterStatus Open();

  PrinterStatus WriteWithin(std::string_view bytes);

  std::string destination_;
  std::chrono::milliseconds waitLimit_;
  int fd_ = -1;
  bool waitForData_ = false;  // fd_ is a pipe, FIFO or device: writes wait at most the limit
  bool stalled_ = false;      // a line has waited out the limit: the rest of the report fails
  pid_t child_ = -1;          // the print command of a "|COMMAND" destination
};

}  // namespace vorta
