/*
 * Reads the key script, chooses the snapshot output, runs the program on a scripted console and
 * turns the outcome into the exit status. The script is read first, so a bad one leaves an
 * existing snapshot file untouched.
 */
#include "shell/headless_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <optional>

#include "platform/exit_status.h"
#include "platform/key_script.h"
#include "platform/terminal_text.h"
#include "shell/program.h"

namespace vorta {

int RunHeadless(const std::string& scriptPath, const std::string& snapshotPath, bool attrs,
                const RunOptions& options) {
  std::string error;
  std::optional<KeyScript> script = ReadKeyScriptFile(scriptPath, error);
  if (!script) {
    std::cerr << "vorta: " << Utf8ForTerminal(error) << "\n";
    return ExitUsage;
  }
  // Declared outside the branch because the console is given this stream by reference for the
  // whole run.
  std::ofstream file;
  std::ostream* out = &std::cout;
  if (!snapshotPath.empty()) {
    // A FIFO that nobody reads would hold the open for ever: it is tried without waiting first.
    if (const int probe = ::open(snapshotPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        probe >= 0) {
      ::close(probe);
    } else if (errno == ENXIO) {
      std::cerr << "vorta: cannot write snapshots to " << Utf8ForTerminal(snapshotPath)
                << ": nothing reads from it\n";
      return ExitUsage;
    }
    // Also reached when the probe failed for another reason, such as a file that does not exist
    // yet, which this open creates.
    file.open(snapshotPath, std::ios::binary | std::ios::trunc);
    if (!file) {
      std::cerr << "vorta: cannot write snapshots to " << snapshotPath << "\n";
      return ExitUsage;
    }
    out = &file;
  }
  ScriptConsole console(std::move(*script), *out, attrs);
  RunEnd end;
  int status = RunProgram(console, options, &end);
  // Flushed before the test so that a late write failure is seen; it replaces the program's own
  // status.
  out->flush();
  if (!*out) {
    std::cerr << "vorta: cannot write snapshots to "
              << (snapshotPath.empty() ? std::string("standard output") : snapshotPath) << "\n";
    status = ExitUsage;
  }
  return ReportRunEnd(end, status);
}

}  // namespace vorta
