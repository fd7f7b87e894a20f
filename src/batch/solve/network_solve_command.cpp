/*
 * Tells whether a path names an EPANET network, and carries one network solve from parsed options
 * to exit status. The command refuses unfit options before it opens the file, then reads the
 * network, applies the settings to it, solves it, and words the warnings. The figures are made
 * once in the chosen units and shared by the CSV files and the document on standard output.
 * Failures that stop the run go through Output::Fail, which writes the message, the JSON error
 * document if asked for, and finishes the streams, so callers just return its result.
 */
#include "batch/solve/network_solve_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string_view>

#include "batch/common/batch_output.h"
#include "platform/exit_status.h"
#include "batch/common/unit_options.h"
#include "batch/solve/network_csv.h"
#include "batch/solve/network_figures.h"
#include "batch/solve/network_json.h"
#include "batch/solve/network_table.h"
#include "batch/solve/network_warnings.h"
#include "batch/solve/solve_csv.h"
#include "core/hydraulics/solve.h"
#include "core/hydraulics/solve_notes.h"
#include "core/network/inp_reader.h"
#include "core/network/network_edit.h"

namespace vorta {
namespace {

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed.
std::string Upper(std::string_view text) {
  std::string u(text);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The sections of EPANET 2.2 and 2.3 input files.
bool IsEpanetSection(std::string_view name) {
  static constexpr std::array<std::string_view, 31> kSections = {
      "TITLE",    "JUNCTIONS", "RESERVOIRS",  "TANKS",    "PIPES",     "PUMPS",    "VALVES",
      "CONTROLS", "RULES",     "DEMANDS",     "SOURCES",  "EMITTERS",  "PATTERNS", "CURVES",
      "QUALITY",  "STATUS",    "ROUGHNESS",   "ENERGY",   "REACTIONS", "MIXING",   "REPORT",
      "TIMES",    "OPTIONS",   "COORDINATES", "VERTICES", "LABELS",    "BACKDROP", "TAGS",
      "LEAKAGE",  "END",       "DEMANDS"};
  // Letter case is ignored but the whole name must match: "pipes" is found, "PIPE" is not.
  const std::string u = Upper(name);
  return std::find(kSections.begin(), kSections.end(), u) != kSections.end();
}

// The first 64 KB of a regular file, read without waiting on a FIFO or device. The buffer is
// the size of the file where that is less (a file that gives no size, as /proc's do, gets the
// 64 KB), so that a small file costs no 64 KB of memory.
std::string FileStart(const std::string& path) {
  // With the error code, a missing or unreachable path gives an empty text instead of an
  // exception.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  // The path may have become a FIFO since the check above; without O_NONBLOCK the open would then
  // wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  constexpr std::size_t kStart = 65536;
  struct stat st;
  const std::size_t size =
      ::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<std::size_t>(st.st_size) < kStart
          ? static_cast<std::size_t>(st.st_size)
          : kStart;
  std::string text(size, '\0');
  // One read may bring fewer bytes than asked for, and a failure gives -1; the resize below cuts
  // the text to what came, or to nothing.
  const ssize_t n = ::read(fd, text.data(), text.size());
  ::close(fd);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

// Holds references, so it must not outlive the options and the two streams.
struct Output {
  const BatchOptions& options;
  std::ostream& out;
  std::ostream& err;

  // A failure: the message on standard error, with --json the error document on standard output.
  ExitStatus Fail(ExitStatus status, const std::string& text, int code = 0,
                  const std::string& node = {}, const std::vector<Status>& faults = {}) {
    err << "vorta: " << text << "\n";
    if (options.json) out << NetworkJsonError(text, code, node, faults);
    return FinishOutput(out, err, status);
  }
};

// The node is put in the words just where the status has no text of its own: number 110, no text
// and node J1 give "the network cannot be solved: error 110 at node J1". The caller also hands the
// node to Fail for the JSON document.
std::string SolveFailure(const Status& status) {
  std::string text = "the network cannot be solved";
  if (status.number != 0) text += ": error " + std::to_string(status.number);
  if (!status.text.empty()) text += ": " + status.text;
  if (status.text.empty() && !status.node.empty()) text += " at node " + NameText(status.node);
  return text;
}

}  // namespace

// The extension decides without opening the file, so a missing "x.inp" is still taken as a network
// and the reader reports it.
bool IsNetworkFile(const std::string& path) {
  const std::string extension = Upper(std::filesystem::path(path).extension().string());
  if (extension == ".INP") return true;
  const std::string text = FileStart(path);
  std::size_t i = 0;
  // compare() stops at the end of a shorter text, so an empty or two-byte file is simply no match.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;  // a UTF-8 byte-order mark
  while (i < text.size()) {
    // A last line without a line ending gives npos, which min() turns into the end of the text. In
    // a CR LF file the LF leaves an empty line, skipped like other blank ones.
    const std::size_t end = std::min(text.find_first_of("\r\n", i), text.size());
    const std::string_view line = std::string_view(text).substr(i, end - i);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] != ';') {
      // The first line with content settles the answer either way; later lines are not looked at.
      if (line[first] != '[') return false;
      // The bracket must close on the same line. Text after it is ignored, so "[PIPES] ;main"
      // passes PIPES on.
      const std::size_t close = line.find(']', first);
      return close != std::string_view::npos &&
             IsEpanetSection(line.substr(first + 1, close - first - 1));
    }
    i = end + 1;
  }
  // Reached when the start of the file holds nothing but blanks and comments, or could not be
  // read.
  return false;
}

ExitStatus RunNetworkSolveCommand(const BatchOptions& options, std::ostream& out,
                                  std::ostream& err) {
  Output o{options, out, err};
  // Options that have no effect on a network are refused, not silently ignored.
  if (options.toleranceGiven || options.maxIterationsGiven || options.methodGiven)
    return o.Fail(ExitUsage,
                  "--tolerance, --max-iterations and --method are for model files: a network is "
                  "solved as its [OPTIONS] say (ACCURACY, TRIALS, HEADERROR, FLOWCHANGE)");
  if (!options.engineer.empty() || !options.project.empty() || !options.network.empty() ||
      !options.other.empty())
    return o.Fail(ExitUsage, "report titles are for model files: a network's title is its [TITLE]");
  UnitChoice units;
  if (std::optional<std::string> refused = ResolveUnits(options, units))
    return o.Fail(ExitUsage, *refused);
  // Checked whether or not CSV files are asked for, so the dereference further down has a value.
  const std::optional<char> separator = CsvSeparatorNamed(options.csvSeparator);
  if (!separator) return o.Fail(ExitUsage, "--csv-separator must be ',', ';' or tab");

  const std::string file = ArgumentText(options.model);
  // The reader gets the path as given; the text in `file` is for messages.
  InpReadResult read = ReadInpFile(options.model);
  if (!read.file) return o.Fail(ExitUsage, file + ": " + read.file.text);
  // A file with faults is not solved in part: the listed faults go to standard error, then a
  // summary ends the run.
  if (!read.errors.empty()) {
    for (const Status& e : read.errors)
      err << "vorta: " << file << ": " << NameText(InpErrorText(e)) << "\n";
    // The count includes faults the reader left out of its list: 50 listed and 3 left out give "53
    // errors in the file, nothing solved (3 not listed)".
    std::string text = file + ": " + std::to_string(read.errors.size() + read.errorsLeftOut) +
                       (read.errors.size() + read.errorsLeftOut == 1 ? " error" : " errors") +
                       " in the file, nothing solved";
    if (read.errorsLeftOut > 0) text += " (" + std::to_string(read.errorsLeftOut) + " not listed)";
    return o.Fail(ExitFault, text, read.errors.front().number, {}, read.errors);
  }
  // --set NAME.FIELD=VALUE on the network as read (core/network/network_edit.h).
  for (const std::string& setting : options.settings) {
    // Settings change the network in place, in the order given, and the first one refused ends the
    // run before anything is solved.
    std::string reason;
    if (!ApplyNetworkSetting(read.network, setting, reason))
      return o.Fail(ExitUsage, "--set " + reason);
  }
  // Refers into `read`, which must therefore live until the results are written.
  const Network& net = read.network;

  hydraulics::SolveSummary summary;
  const hydraulics::Solution solution = hydraulics::Solve(net, {}, &summary);
  using hydraulics::Termination;
  // These two endings leave no results to write. The others go on below, even without convergence.
  if (summary.termination == Termination::Singular ||
      summary.termination == Termination::InvalidNetwork) {
    return o.Fail(ExitFault, file + ": " + SolveFailure(summary.status), summary.status.number,
                  summary.status.node);
  }
  const bool converged = summary.termination == Termination::Converged;
  // Goes to standard error, so the document on standard output stays whole; the exit status at the
  // end tells the same.
  if (!converged) {
    err << "vorta: " << file << ": not converged in " << summary.iterations
        << (summary.iterations == 1 ? " trial" : " trials") << " (relative error "
        << summary.relativeError << ")"
        << (summary.termination == Termination::Unbalanced ? ", UNBALANCED CONTINUE" : "")
        << "; the results of the last trial are written\n";
  }

  // The same texts go to standard error and into the JSON document; the table does not carry them.
  const std::vector<std::string> warnings =
      NetworkWarnings(net, hydraulics::NotesOfSolve(net, solution), solution, units.units);
  for (const std::string& w : warnings) err << "vorta: warning: " << w << "\n";

  const NetworkFigures figures = NetworkFiguresIn(net, solution, units.units);
  // The CSV files come before anything is written to `out`, so a failure here can still give the
  // error document alone.
  if (!options.csvPrefix.empty()) {
    std::string error;
    if (!WriteNetworkCsv(options.csvPrefix, net, figures, solution.status, *separator, error))
      return o.Fail(ExitUsage, error);
  }
  if (options.json) {
    WriteNetworkJson(out, net, summary, figures, solution.status, warnings);
  } else {
    out << NetworkTable(std::filesystem::path(options.model).filename().string(), net, summary,
                        figures, solution.status);
  }
  return FinishOutput(out, err, converged ? ExitOk : ExitNotConverged);
}

}  // namespace vorta
