/*
 * Prepares text for the terminal, maps a command's status to its exit status, and checks at the
 * end that the output was written.
 */
#include "batch/common/batch_output.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/exit_status.h"
#include "core/model/visible_text.h"
#include "platform/terminal_text.h"

namespace vorta {

void WriteReportText(std::ostream& out, std::string_view cp437) { out << Cp437ForTerminal(cp437); }

// Control characters are replaced while the text is still in code page 437, before the conversion
// to UTF-8.
std::string MessageText(std::string_view cp437) { return Cp437ForTerminal(VisibleText(cp437)); }

std::string ArgumentText(std::string_view utf8) { return Utf8ForTerminal(utf8); }

ExitStatus ExitStatusOf(const Status& status) {
  // Without a default label, a compiler can warn when a new status code has no case here.
  switch (status.code) {
    case StatusCode::Ok: return ExitOk;
    case StatusCode::NotConverged: return ExitNotConverged;
    case StatusCode::FileUnreadable:
    case StatusCode::FileRefused:
    case StatusCode::FileUnwritable:
    case StatusCode::OptionRefused: return ExitUsage;
    case StatusCode::NetworkFault:
    case StatusCode::NotCompiled:
    case StatusCode::NotReady:
    case StatusCode::Singular:
    case StatusCode::Invalid:
    case StatusCode::Halted:
    case StatusCode::NotExportable:
    case StatusCode::NotImportable: return ExitFault;
  }
  return ExitFault;
}

ExitStatus FinishOutput(std::ostream& out, std::ostream& err, ExitStatus status) {
  // Buffered text may fail only when it is flushed, so the stream is tested afterwards.
  out.flush();
  if (out) return status;
  // Read before anything is written to err, as that could change errno.
  const int cause = errno;
  err << "vorta: cannot write the output: "
      << (cause != 0 ? std::string(std::strerror(cause)) : std::string("the write failed")) << "\n";
  return ExitUsage;
}

}  // namespace vorta
