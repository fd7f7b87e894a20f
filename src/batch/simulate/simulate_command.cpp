/*
 * Turns typed options into an extended-period run and writes its results. RunSimulateCommand
 * checks the option values before it opens the network, so a usage error costs no reading or
 * solving. It then simulates, reports faults, and writes CSV files, JSON or a summary. For JSON, a
 * SeriesTexts receives each report time through the run's onReport callback and must be finished
 * before the writer reads it.
 */
#include "batch/simulate/simulate_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <sstream>

#include "batch/common/batch_output.h"
#include "batch/simulate/simulation_output.h"
#include "core/files/atomic_files.h"
#include "core/hydraulics/extended_period.h"
#include "core/network/inp_values.h"
#include "core/network/inp_reader.h"

namespace vorta {

namespace {

// A time as typed: decimal hours or H:MM[:SS], rounded to seconds as the same time in the file's
// [TIMES]; -1 when it is not a time.
long SecondsTyped(const std::string& text) {
  // Empty text is turned into -1 here and so is refused by the range test below.
  const double hours = text.empty() ? -1.0 : InpHours(text, "");
  // The upper limit of a million hours is 3.6e9 seconds, which fits a 64-bit long.
  if (hours < 0.0 || hours > 1.0e6) return -1;
  return InpSeconds(hours);
}

// Leaves `seconds` unset when the option was not given, so that the file's own value applies;
// false, with a message, when the text is not a time.
bool TimeOption(const std::string& text, const char* what, std::optional<long>* seconds,
                std::ostream& err) {
  if (text.empty()) return true;
  const long s = SecondsTyped(text);
  if (s < 0) {
    err << "vorta: " << what << " " << ArgumentText(text)
        << " is not a time: give hours, as 24, 0.5 or 1:30\n";
    return false;
  }
  *seconds = s;
  return true;
}

}  // namespace

ExitStatus RunSimulateCommand(const SimulateOptions& options, std::ostream& out,
                              std::ostream& err) {
  hydraulics::SimulationOptions run;
  // The chain stops at the first bad time, so one message is printed.
  if (!TimeOption(options.duration, "--duration", &run.duration, err) ||
      !TimeOption(options.hydraulicStep, "--hydraulic-step", &run.hydraulicStep, err) ||
      !TimeOption(options.reportStep, "--report-step", &run.reportStep, err))
    return ExitUsage;
  // Only the steps must be longer than 0; a duration of 0 is accepted.
  if ((run.hydraulicStep && *run.hydraulicStep == 0) || (run.reportStep && *run.reportStep == 0)) {
    err << "vorta: a time step must be longer than 0\n";
    return ExitUsage;
  }
  if (!options.units.empty() && options.units != "us" && options.units != "si") {
    err << "vorta: --units " << ArgumentText(options.units) << ": give us or si\n";
    return ExitUsage;
  }
  SeriesChoice series;
  std::string bad;
  // With no --report names the choice keeps its defaults.
  if (!ParseSeriesChoice(options.report, &series, &bad)) {
    err << "vorta: --report " << ArgumentText(bad)
        << ": give head, pressure, demand, flow or status\n";
    return ExitUsage;
  }

  InpReadResult read = ReadInpFile(options.network);
  // An unreadable file is a usage error, while a file that was read but has faults in it, below,
  // gives ExitFault.
  if (!read.file) {
    err << "vorta: cannot read " << ArgumentText(options.network) << ": "
        << MessageText(read.file.text) << "\n";
    return ExitUsage;
  }
  if (!read.errors.empty()) {
    for (const Status& e : read.errors) err << "vorta: " << MessageText(InpErrorText(e)) << "\n";
    if (read.errorsLeftOut > 0) err << "vorta: and " << read.errorsLeftOut << " more faults\n";
    return ExitFault;
  }
  const Network& net = read.network;

  // The JSON document's numbers formatted while the run goes on.
  std::unique_ptr<SeriesTexts> texts;
  if (options.json) {
    const long duration = run.duration.value_or(net.times.duration);
    const long step = run.reportStep.value_or(net.times.reportStep);
    // A day reported hourly gives 86400 / 3600 + 1 = 25 times. The figure only sizes reserved
    // memory, so the cap of 100000 does not limit the run.
    const std::size_t expected =
        step > 0 ? static_cast<std::size_t>(std::min(duration / step + 1, 100000L)) : 1;
    texts = std::make_unique<SeriesTexts>(net, options.units == "si", series, expected);
    // Captured by reference: `texts` is declared before the run and outlives it.
    run.onReport = [&texts](const hydraulics::SimulationResult& r) { texts->Add(r); };
  }
  hydraulics::SimulationSummary summary;
  hydraulics::SimulationResult result = hydraulics::Simulate(net, run, &summary);
  // Joins the formatting thread, after which the texts can be read without a lock.
  if (texts) texts->Finish();
  if (!summary.problems.empty()) {
    for (const ControlProblem& p : summary.problems)
      err << "vorta: LINE " << p.line << ": " << MessageText(p.text) << " (error " << p.code
          << ")\n";
    return ExitFault;
  }
  // These endings write no results; steps that merely did not converge are warned of below and the
  // results still written.
  if (summary.termination == hydraulics::Termination::Singular ||
      summary.termination == hydraulics::Termination::InvalidNetwork) {
    err << "vorta: " << MessageText(summary.status.text);
    if (summary.status.number) err << " (error " << summary.status.number << ")";
    if (summary.failedTime > 0) err << " at " << summary.failedTime << " s";
    err << "\n";
    return ExitFault;
  }
  // Silences the warnings only: the exit status still tells of unconverged steps.
  if (!options.quiet) {
    for (const hydraulics::UnbalancedStep& s : summary.unbalanced)
      err << "vorta: the step at " << s.time << " s did not converge in " << s.iterations
          << " trials (relative error " << s.relativeError << ")\n";
  }

  SimulationReport report{net, result, summary, options.units == "si", series};
  if (!options.csvPrefix.empty()) {
    std::string error;
    // The files go out before anything is written to `out`, so a failure here leaves that stream
    // untouched.
    if (!WriteFilesAtomically(SimulationCsvFiles(report, options.csvPrefix), error)) {
      err << "vorta: " << MessageText(error) << "\n";
      return ExitUsage;
    }
  }
  // JSON and CSV can be asked for together; the summary appears when neither is.
  if (options.json) {
    WriteSimulationJson(report, out, texts.get());
  } else if (options.csvPrefix.empty()) {
    WriteSimulationSummary(report, out);
  }
  const ExitStatus status = summary.unbalanced.empty() ? ExitOk : ExitNotConverged;
  return FinishOutput(out, err, status);
}

CommandWork AddSimulateOptions(CLI::App& command) {
  auto options = std::make_shared<SimulateOptions>();
  command.add_option("NETWORK", options->network, "EPANET input file (.inp)")->required();
  command.add_option("--duration", options->duration,
                     "Hours to simulate: H, H:MM or H:MM:SS (default: the file's DURATION)");
  command.add_option("--hydraulic-step", options->hydraulicStep,
                     "Hydraulic time step, H:MM (default: the file's HYDRAULIC TIMESTEP)");
  command.add_option("--report-step", options->reportStep,
                     "Time between reported results, H:MM (default: the file's REPORT TIMESTEP)");
  command.add_flag("--json", options->json, "Write the time series as one JSON document");
  command.add_option("--csv", options->csvPrefix,
                     "Write PREFIX-series.csv and one PREFIX-FIGURE.csv per figure");
  command.add_option("--units", options->units, "us (default) or si");
  // The delimiter splits one argument: head,flow arrives as two names.
  command
      .add_option("--report", options->report,
                  "Figures of the series: head,pressure,demand,flow,status (default: all)")
      ->delimiter(',');
  command.add_flag("--quiet", options->quiet, "Leave warnings out");
  return [options](std::ostream& out, std::ostream& err) {
    return RunSimulateCommand(*options, out, err);
  };
}

}  // namespace vorta
