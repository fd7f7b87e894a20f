#include "batch/study/sweep_command.h"

#include "batch/common/batch_options.h"

#include "batch/common/method_option.h"
#include "batch/common/quiet_option.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <istream>
#include <ostream>
#include <thread>

#include "batch/common/batch_model.h"
#include "batch/common/interrupt_request.h"
#include "batch/common/model_settings.h"
#include "batch/solve/network_solve_command.h"
#include "batch/study/network_sweep_setup.h"
#include "core/files/atomic_file.h"
#include "core/files/input_file.h"
#include "core/files/text_file.h"
#include "core/model/visible_text.h"
#include "core/compiler/compile_model.h"
#include "core/study/case_figures.h"
#include "core/study/case_file.h"
#include "core/study/case_grid.h"
#include "core/study/case_sources.h"
#include "core/study/sweep_run.h"
#include "platform/cp437.h"

namespace vorta {
namespace {

struct Usage {
  std::ostream& err;
  ExitStatus operator()(const std::string& text) const {
    err << "vorta: " << text << "\n";
    return ExitUsage;
  }
};

// The output file, written by AtomicFile (core/files/atomic_file.h): the target is checked when
// it is opened, before the first case, as every other writer checks its target (a FIFO or a
// device refused, a link written through, the mode kept); the rows go to a temporary file that
// takes the target's name only once every row is in. Standard output when no file is named.
class RowOutput {
 public:
  RowOutput(const std::string& path, std::ostream& stdOut) : path_(path), out_(stdOut) {}
  bool Open(std::string& error) {
    if (path_.empty()) return true;
    if (file_.Begin(path_, failure_)) return true;
    error = WriteFailureText(path_, failure_);
    return false;
  }
  // False once a write has failed.
  bool Write(std::string_view text) {
    if (path_.empty()) {
      out_ << text;
      return static_cast<bool>(out_);
    }
    if (failed_) return false;
    pending_ += text;
    if (pending_.size() >= (1u << 16)) Flush();
    return !failed_;
  }
  // Nothing is kept: the temporary file goes.
  void Discard() { file_.Abandon(); }
  // Why a write failed.
  std::string Problem() const {
    if (path_.empty()) return "cannot write standard output";
    return WriteFailureText(path_, failure_);
  }
  // Everything written: the file takes its name. False with `error` when a write failed.
  bool Finish(std::string& error) {
    if (path_.empty()) {
      out_.flush();
      if (out_) return true;
      error = "cannot write standard output";
      return false;
    }
    Flush();
    if (!failed_ && file_.Finish(failure_) && file_.Place(failure_)) return true;
    error = WriteFailureText(path_, failure_);
    return false;
  }

 private:
  void Flush() {
    if (!failed_ && !pending_.empty() && !file_.Write(pending_, failure_)) failed_ = true;
    pending_.clear();
  }

  std::string path_;
  std::ostream& out_;
  AtomicFile file_;
  FileWriteFailure failure_;
  std::string pending_;
  bool failed_ = false;
};

// "1234/10000 cases, 2345/s, 0:04 left", redrawn at most four times a second.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, long total, bool shown)
      : err_(err), total_(total), shown_(shown) {}
  void Update(long done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (done < total_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? done / seconds : 0;
    const long left = rate > 0 ? std::lround((total_ - done) / rate) : 0;
    char line[128];
    std::snprintf(line, sizeof line, "\rvorta sweep: %ld/%ld cases, %.0f/s, %ld:%02ld left   ",
                  done, total_, rate, left / 60, left % 60);
    err_ << line << std::flush;
    drawn_ = true;
  }
  ~ProgressLine() {
    if (drawn_) err_ << "\n";
  }

 private:
  std::ostream& err_;
  long total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_{};
};

// "cannot read case file F: REASON" for a case file that is not read, or whose reading ended
// early.
std::string CaseFileFailure(const std::string& path, const InputFailure& failure) {
  return "cannot read case file " + path + ": " + InputFailureText(failure);
}

// The case file read once through to check every line and count the cases before anything is
// solved, so that a bad line is refused with nothing written. Only a regular file is read,
// opened without waiting (a FIFO without a writer would wait for ever) and of at most
// MaxCaseFileBytes.
std::optional<std::string> CheckCaseFile(const std::string& path, long& cases) {
  InputFileBuffer buffer;
  InputFailure failure;
  if (!buffer.Open(path, MaxCaseFileBytes, failure)) return CaseFileFailure(path, failure);
  std::istream in(&buffer);
  CaseFileReader reader(in, path);
  std::vector<std::string> wheres;
  std::string error;
  if (!reader.ReadHeader(wheres, error) && buffer.Failure().refusal == InputRefusal::None)
    return error;
  std::vector<double> values;
  cases = 0;
  while (error.empty() && reader.Next(values, error)) ++cases;
  if (buffer.Failure().refusal != InputRefusal::None)
    return CaseFileFailure(path, buffer.Failure());
  if (!error.empty()) return error;
  if (cases == 0) return path + ": no cases after the header line";
  return std::nullopt;
}

// The figures --report names (each option may list several, comma-separated), or the default
// ones. Returns the message of the first that names nothing.
std::optional<std::string> ReportFigures(const std::vector<std::string>& report,
                                         const NetworkModel& base, const CompiledNetwork& net,
                                         std::vector<Figure>& figures) {
  if (report.empty()) {
    figures = DefaultFigures(base, net);
    return std::nullopt;
  }
  for (const std::string& list : report) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = list.find(',', from);
      const std::string what = list.substr(from, comma == std::string::npos ? comma : comma - from);
      std::string reason;
      std::optional<Figure> f = ParseFigure(base, Utf8ToCp437(what), reason);
      if (!f) return "--report " + what + ": " + reason;
      f->label = what;
      figures.push_back(std::move(*f));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  return std::nullopt;
}

// The header line: each WHERE and WHAT as given, with its unit in brackets.
std::string Heading(const SweepPlan& plan) {
  std::string heading;
  for (std::size_t j = 0; j < plan.targets.size(); ++j) {
    if (j > 0) heading += ',';
    const std::string_view unit = EditUnit(plan.targets[j].field);
    heading += plan.labels[j];
    if (!unit.empty()) heading += " [" + std::string(unit) + "]";
  }
  for (const Figure& f : plan.figures) heading += "," + FigureHeading(f);
  return heading;
}

}  // namespace

CommandWork AddSweepOptions(CLI::App& command) {
  auto shared = std::make_shared<SweepOptions>();
  SweepOptions& options = *shared;
  CLI::App* sweep = &command;
  sweep->add_option("MODEL", options.batch.model, "Model file")->required();
  sweep->add_option("--vary", options.vary, "WHERE=FROM:TO:N, e.g. P1.diameter=6:12:7 (repeatable)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  sweep->add_option("--cases", options.cases, "CSV file: a header of WHERE names, a case a row");
  sweep
      ->add_option("--report", options.report,
                   "WHAT,... per case (default converged,iterations and every node pressure)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  sweep->add_option("--threads", options.threads, "Cases solved at once (default: one per core)")
      ->check(CLI::Range(1, 1024));
  sweep->add_option("--shard", options.shard, "K/N: only cases K, K+N, K+2N, ...");
  sweep->add_option("-o,--output", options.output, "CSV file (default: standard output)");
  CLI::Option* tolerance = sweep
                               ->add_option("--tolerance", options.batch.tolerance,
                                            "Flowrate error tolerance [gpm] (default 0.1)")
                               ->check(CLI::Validator(CheckToleranceText, "GPM"));
  CLI::Option* maxIterations =
      sweep
          ->add_option("--max-iterations", options.batch.maxIterations,
                       "Iteration limit per case (default 1000)")
          ->check(CLI::Validator(CheckIterationLimitText, "1..2147483647"));
  AddSetOption(*sweep, options.batch);
  AddMethodOption(*sweep, options.batch);
  AddQuietOption(*sweep, options.batch);
  return [shared, tolerance, maxIterations](std::ostream& out, std::ostream& err) {
    shared->progress = ::isatty(STDERR_FILENO) != 0;
    shared->batch.toleranceGiven = tolerance->count() > 0;
    shared->batch.maxIterationsGiven = maxIterations->count() > 0;
    return RunSweepCommand(*shared, out, err);
  };
}

ExitStatus RunSweepCommand(const SweepOptions& options, std::ostream& out, std::ostream& err) {
  const Usage usage{err};
  const BatchOptions& batch = options.batch;
  if (Status refused = CheckSolveOptions(SolveOptionsOf(batch)); !refused)
    return usage(refused.text);
  if (options.vary.empty() == options.cases.empty())
    return usage(
        "a sweep takes its cases from --vary WHERE=FROM:TO:N (repeatable) or from "
        "--cases FILE.csv, one of the two");
  Shard shard;
  if (!options.shard.empty()) {
    std::string reason;
    std::optional<Shard> s = ParseShard(options.shard, reason);
    if (!s) return usage(reason);
    shard = *s;
  }

  const bool isNetwork = IsNetworkFile(batch.model);
  auto network = std::make_unique<Network>();
  NetworkSweepPlan networkPlan;
  if (isNetwork) {
    if (std::optional<ExitStatus> failed = LoadSweepNetwork(batch, *network, err)) return *failed;
    networkPlan.base = network.get();
    networkPlan.threads = options.threads > 0
                              ? options.threads
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }

  auto base = std::make_unique<NetworkModel>();
  auto compiled = std::make_unique<NetworkModel>();
  auto net = std::make_unique<CompiledNetwork>();
  if (!isNetwork) {
    if (const Status loaded = LoadBatchModel(batch, *base); !loaded)
      return usage(batch.model + ": " + loaded.text);
    if (std::optional<std::string> message = ApplyBatchSettings(batch, *base))
      return usage(*message);

    // The network's shape is the same in every case: a model that does not compile is refused
    // once, as vorta solve refuses it.
    *compiled = *base;
    std::vector<CompileNote> notes;
    const Status compiles = CompileNetwork(*compiled, *net, CollectNotes(notes));
    if (!batch.quiet)
      for (const std::string& warning : CompileWarningTexts(notes))
        err << "vorta: " << warning << "\n";
    if (!compiles) {
      err << "vorta: " << compiles.text << "\n";
      return ExitFault;
    }
  }

  SweepPlan plan;
  plan.base = base.get();
  plan.solve = SolveOptionsOf(batch);
  plan.threads = options.threads > 0
                     ? options.threads
                     : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  auto addTarget = [&](const std::string& where,
                       const std::string& flag) -> std::optional<std::string> {
    if (isNetwork) {
      std::optional<std::string> problem = AddNetworkTarget(networkPlan, where);
      return problem ? std::optional<std::string>(flag + *problem) : std::nullopt;
    }
    std::string reason;
    std::optional<EditTarget> t = FindEditTarget(*base, Utf8ToCp437(where), reason);
    if (!t) return flag + EchoText(where) + ": " + reason;
    plan.targets.push_back(*t);
    plan.labels.push_back(where);
    return std::nullopt;
  };

  CaseGrid grid;
  long total = 0;
  for (const std::string& text : options.vary) {
    std::string reason;
    std::optional<VaryRange> r = ParseVaryRange(text, reason);
    if (!r) return usage("--vary " + reason);
    if (std::optional<std::string> problem = addTarget(r->where, "--vary ")) return usage(*problem);
    grid.ranges.push_back(std::move(*r));
  }
  InputFileBuffer caseBuffer;
  std::istream caseStream(&caseBuffer);
  std::unique_ptr<CaseFileReader> caseReader;
  if (!options.cases.empty()) {
    if (std::optional<std::string> problem = CheckCaseFile(options.cases, total))
      return usage(*problem);
    InputFailure failure;
    if (!caseBuffer.Open(options.cases, MaxCaseFileBytes, failure))
      return usage(CaseFileFailure(options.cases, failure));
    caseReader = std::make_unique<CaseFileReader>(caseStream, options.cases);
    std::vector<std::string> wheres;
    std::string error;
    if (!caseReader->ReadHeader(wheres, error)) return usage(error);
    for (const std::string& where : wheres)
      if (std::optional<std::string> problem = addTarget(where, options.cases + ": column "))
        return usage(*problem);
  } else {
    total = grid.CaseCount();
    if (total == 0) return usage("--vary: more than a million million cases");
  }

  if (std::optional<std::string> problem =
          isNetwork ? NetworkReportFigures(options.report, networkPlan)
                    : ReportFigures(options.report, *base, *net, plan.figures))
    return usage(*problem);

  // The handlers are in place before the temporary file exists, so that a signal at any time
  // after it is made is noted and the file removed.
  InterruptRequest interrupt;
  RowOutput output(options.output, out);
  std::string error;
  if (!output.Open(error)) return usage(error);
  // The shards after the first leave the header out, so that their files concatenate to one CSV.
  if (shard.index == 1)
    output.Write((isNetwork ? NetworkSweepHeading(networkPlan) : Heading(plan)) + "\n");

  GridCases gridCases(grid, shard);
  std::unique_ptr<FileCases> fileCases;
  if (caseReader) fileCases = std::make_unique<FileCases>(*caseReader, shard);
  CaseSource& source = fileCases ? static_cast<CaseSource&>(*fileCases) : gridCases;

  SweepCounts counts;
  {
    ProgressLine progress(err, shard.CasesOf(total), options.progress);
    const auto row = [&output, &interrupt](const std::string& text) {
      return output.Write(text) && interrupt.Signal() == 0;
    };
    const auto done = [&progress](long n) { progress.Update(n); };
    counts = isNetwork ? RunNetworkSweep(networkPlan, source, row, done)
                       : RunSweep(plan, source, row, done);
  }
  if (const int sig = interrupt.Signal()) {
    const long done = counts.converged + counts.notConverged + counts.failed;
    err << "vorta: the sweep was stopped after " << done << " of " << shard.CasesOf(total)
        << " cases" << (options.output.empty() ? "" : "; " + options.output + " was not written")
        << "\n";
    err.flush();
    output.Discard();
    interrupt.EndBy(sig);
  }
  if (!counts.sourceError.empty()) return usage(counts.sourceError);
  if (counts.stopped) {
    // A row could not be written: nothing takes the target's name.
    output.Discard();
    return usage(output.Problem());
  }
  if (!output.Finish(error)) return usage(error);
  return counts.notConverged + counts.failed > 0 ? ExitNotConverged : ExitOk;
}

}  // namespace vorta
