// `vorta export MODEL [-o FILE]`: load and compile the model as `vorta solve` does, check that
// it could be solved, and write the EPANET input file of the same network.
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <vector>

#include "batch/common/batch_model.h"
#include "batch/common/batch_output.h"
#include "platform/exit_status.h"
#include "batch/interop/interop_commands.h"
#include "batch/common/model_settings.h"
#include "batch/common/quiet_option.h"
#include "batch/interop/pc_text.h"
#include "batch/common/title_options.h"
#include "core/compiler/compile_model.h"
#include "core/files/text_file.h"
#include "core/interop/epanet_export.h"
#include "core/solver/solve_setup.h"

namespace vorta {
namespace {

// The tables of one export.
struct ExportRun {
  NetworkModel model;
  CompiledNetwork net;
};

}  // namespace

ExitStatus RunExportCommand(const BatchOptions& options, const std::string& output,
                            std::ostream& out, std::ostream& err) {
  auto run = std::make_unique<ExportRun>();
  if (const Status loaded = LoadBatchModel(options, run->model); !loaded) {
    err << "vorta: " << options.model << ": " << loaded.text << "\n";
    return ExitUsage;
  }
  if (std::optional<std::string> message = ApplyBatchSettings(options, run->model)) {
    err << "vorta: " << *message << "\n";
    return ExitUsage;
  }
  std::vector<CompileNote> notes;
  const Status compiled = CompileNetwork(run->model, run->net, CollectNotes(notes));
  if (!options.quiet)
    for (const std::string& warning : CompileWarningTexts(notes))
      err << "vorta: " << warning << "\n";
  if (!compiled) {
    err << "vorta: " << compiled.text << "\n";
    return ExitFault;
  }
  if (const Status ready = CheckSolveReady(run->model, run->net); !ready) {
    err << "vorta: " << Utf8OfPcText(StatusText(ready)) << "\n";
    return ExitFault;
  }
  if (const Status guard = UndefinedQuotient(run->model, run->net); !guard) {
    err << "vorta: " << guard.text << "\n";
    return ExitFault;
  }
  // A value vorta solve refuses (a placeholder diameter of 0.0001 mm) is refused here with the
  // same words: EPANET would be handed a network VORTA does not solve.
  if (std::optional<OutOfRangeValue> v = FindValueOutOfRange(run->model)) {
    err << "vorta: " << Utf8OfPcText(StatusText(OutOfRangeProblem(*v))) << "\n";
    return ExitFault;
  }

  epanet::ExportedFile file;
  if (const Status exported = epanet::ExportEpanet(run->model, run->net, file); !exported) {
    err << "vorta: " << Utf8OfPcText(exported.text) << "\n";
    return ExitStatusOf(exported);
  }
  if (!options.quiet)
    for (const std::string& warning : file.warnings)
      err << "vorta: warning: " << Utf8OfPcText(warning) << "\n";
  // Names and titles are held in the PC character set; the file carries them as UTF-8.
  const std::string text = Utf8OfPcText(file.text);
  if (output.empty()) {
    out << text;
    out.flush();
    if (!out) {
      err << "vorta: cannot write to standard output\n";
      return ExitUsage;
    }
    return ExitOk;
  }
  std::string error;
  if (!WriteTextFile(output, text, error)) {
    err << "vorta: " << error << "\n";
    return ExitUsage;
  }
  return ExitOk;
}

CommandWork AddExportOptions(CLI::App& command) {
  struct Export {
    BatchOptions batch;
    std::string output;
  };
  auto options = std::make_shared<Export>();
  command.add_option("MODEL", options->batch.model, "Model file")->required();
  command.add_option("-o,--output", options->output, "The .inp file to write (default stdout)");
  AddTitleOptions(command, options->batch);
  AddSetOption(command, options->batch);
  AddQuietOption(command, options->batch);
  return [options](std::ostream& out, std::ostream& err) {
    if (!ConvertTitles(options->batch, err)) return ExitUsage;
    return RunExportCommand(options->batch, options->output, out, err);
  };
}

}  // namespace vorta
