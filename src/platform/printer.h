// The printer device. Its destination comes only from the user's own option or environment:
//   a file path   each report is appended, so reports stack up like paper in the tray;
//   "|COMMAND"    each report is piped as one job to COMMAND, run through /bin/sh (e.g. "|lp").
// The command's own output and messages are discarded: the screen belongs to the program.
//
// The device is opened when the first line of a report is written and closed when the report
// ends. A device that cannot be opened is "not ready"; each later line tries to open it again, so
// a printer that comes back mid-report receives the rest of it.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace vorta {

enum class PrinterFault {
  None,
  NotReady,     // the device cannot be opened
  WriteFailed,  // the device took the line only in part, or not at all
};

struct PrinterStatus {
  PrinterFault fault = PrinterFault::None;
  std::string reason;  // short upper-case text of the cause, for the error window
  bool ok() const { return fault == PrinterFault::None; }
};

class PrinterJob {
 public:
  explicit PrinterJob(std::string destination) : destination_(std::move(destination)) {}
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  // Sends the bytes of one line (its line end included), opening the device first when needed.
  PrinterStatus Write(std::string_view bytes);
  // Ends the job: closes the file, or closes the pipe and waits for the command. A command that
  // exits unsuccessfully is reported as a write failure.
  PrinterStatus Close();

  const std::string& Destination() const { return destination_; }

 private:
  PrinterStatus Open();

  std::string destination_;
  int fd_ = -1;
  pid_t child_ = -1;  // the print command of a "|COMMAND" destination
};

}  // namespace vorta
