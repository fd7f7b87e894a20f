// What the batch commands write to standard output and standard error: text a terminal reads as
// UTF-8, with no control character from a model or an argument in it, and a failed standard
// output said as such.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "core/status.h"
#include "platform/exit_status.h"

namespace vorta {

// A printed report (PC character set, page layout of CR LF and form feeds) as UTF-8 on `out`.
void WriteReportText(std::ostream& out, std::string_view cp437);

// A message text in the PC character set (it may hold a model's names), every control character
// shown as '?', in UTF-8.
std::string MessageText(std::string_view cp437);

// A path or other UTF-8 argument from the command line as a message shows it.
std::string ArgumentText(std::string_view utf8);

// The exit status of a command that ends on `status`: ExitOk, ExitNotConverged, ExitUsage for a
// refused option or a file that cannot be read, ExitFault for a fault of the model or network.
ExitStatus ExitStatusOf(const Status& status);

// Flushes `out`. When anything written to it was lost (a full disk, a closed pipe), says
// "vorta: cannot write the output: CAUSE" on `err` and gives ExitUsage; otherwise gives `status`.
ExitStatus FinishOutput(std::ostream& out, std::ostream& err, ExitStatus status);

}  // namespace vorta
