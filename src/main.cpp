// vorta: steady-state hydraulic analysis of liquid piping networks.
//
//   vorta [--printer DEST]                           the interactive program in this terminal
//   vorta --keys SCRIPT [--snapshots FILE] [--attrs] headless, driven by a key script
//   vorta solve MODEL [--tolerance T] [--max-iterations N] [--json] [--csv PREFIX] [--set W=V]
//               [--units us|si] [--flow-unit U] [--pressure-unit U] [titles]
//   vorta list MODEL [--set W=V] [titles]
//   vorta export MODEL [-o FILE.inp] [--set W=V] [titles]  the model as an EPANET input file
//   vorta import FILE.inp [-o MODEL] [--rename] [--convert-roughness]  an EPANET input file
//   vorta check MODEL [--json] [--solve] [--min-pressure P] [--max-velocity V] [--set W=V]
//   vorta sweep MODEL --vary W=FROM:TO:N … | --cases FILE [--report WHAT,…] [--threads N] …
//   vorta draw MODEL [-o FILE.svg] [--no-results] [--layout FILE]
//   vorta plot MODEL PUMP [-o FILE.svg]
//   vorta report MODEL [-o FILE.html] [--layout FILE] [--units us|si] [titles]
#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "batch/common/batch_commands.h"
#include "batch/common/method_option.h"
#include "batch/common/quiet_option.h"
#include "batch/common/batch_options.h"
#include "batch/interop/interop_commands.h"
#include "batch/check/check_command.h"
#include "batch/common/model_settings.h"
#include "batch/common/unit_options.h"
#include "batch/recovery/recover_command.h"
#include "batch/pictures/picture_commands.h"
#include "batch/solve/solve_json.h"
#include "batch/study/sweep_command.h"
#include "core/files/recovery_files.h"
#include "core/model/network_model.h"
#include "platform/cp437.h"
#include "platform/key_script.h"
#include "platform/printer.h"
#include "platform/terminal_text.h"
#include "platform/terminal_console.h"
#include "shell/program.h"

namespace {

int RunHeadless(const std::string& scriptPath, const std::string& snapshotPath, bool attrs,
                const vorta::RunOptions& options) {
  std::string error;
  std::optional<vorta::KeyScript> script = vorta::ReadKeyScriptFile(scriptPath, error);
  if (!script) {
    std::cerr << "vorta: " << vorta::Utf8ForTerminal(error) << "\n";
    return 2;
  }
  std::ofstream file;
  std::ostream* out = &std::cout;
  if (!snapshotPath.empty()) {
    // A FIFO that nobody reads would hold the open for ever: it is tried without waiting first.
    if (const int probe = ::open(snapshotPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        probe >= 0) {
      ::close(probe);
    } else if (errno == ENXIO) {
      std::cerr << "vorta: cannot write snapshots to " << vorta::Utf8ForTerminal(snapshotPath)
                << ": nothing reads from it\n";
      return 2;
    }
    file.open(snapshotPath, std::ios::binary | std::ios::trunc);
    if (!file) {
      std::cerr << "vorta: cannot write snapshots to " << snapshotPath << "\n";
      return 2;
    }
    out = &file;
  }
  vorta::ScriptConsole console(std::move(*script), *out, attrs);
  vorta::RunEnd end;
  int status = vorta::RunProgram(console, options, &end);
  out->flush();
  if (!*out) {
    std::cerr << "vorta: cannot write snapshots to "
              << (snapshotPath.empty() ? std::string("standard output") : snapshotPath) << "\n";
    status = 2;
  }
  return vorta::ReportRunEnd(end, status);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"VORTA - steady-state hydraulic analysis of liquid piping networks"};
  cli.require_subcommand(0, 1);

  std::string keys, snapshots, printer;
  bool attrs = false;
  cli.add_option("--keys", keys, "Run headless, reading keys from this script");
  cli.add_option("--snapshots", snapshots, "Write screen snapshots to this file (default stdout)");
  cli.add_flag("--attrs", attrs, "Add the attribute bytes to every snapshot");
  cli.add_option("--printer", printer,
                 "Printer device: a file (reports are appended) or |COMMAND (default VORTA.PRN, "
                 "or $VORTA_PRINTER)");

  vorta::BatchOptions batch;
  auto addTitles = [&batch](CLI::App* sub) {
    sub->add_option("--engineer", batch.engineer, "Report title: engineer");
    sub->add_option("--project", batch.project, "Report title: project");
    sub->add_option("--network", batch.network, "Report title: piping network");
    sub->add_option("--other", batch.other, "Report title: other");
  };
  CLI::App* solve = cli.add_subcommand("solve", "Load, compile and solve a model file");
  solve->add_option("MODEL", batch.model, "Model file")->required();
  solve->add_option("--tolerance", batch.tolerance, "Flowrate error tolerance [gpm] (default 0.1)")
      ->check(CLI::Validator(vorta::CheckToleranceText, "GPM"));
  solve->add_option("--max-iterations", batch.maxIterations, "Iteration limit (default 1000)")
      ->check(CLI::Validator(vorta::CheckIterationLimitText, "1..2147483647"));
  solve->add_flag("--json", batch.json, "Write the results as one JSON document");
  vorta::AddMethodOption(*solve, batch);
  addTitles(solve);
  vorta::AddSetOption(*solve, batch);
  vorta::AddUnitOptions(*solve, batch);
  solve->add_option("--csv", batch.csvPrefix, "Write PREFIX-items.csv and PREFIX-nodes.csv");
  solve->add_option("--csv-separator", batch.csvSeparator,
                    "CSV field separator: , (default), ; or tab");
  vorta::AddQuietOption(*solve, batch);
  CLI::App* list = cli.add_subcommand("list", "Print the input data listing of a model file");
  list->add_option("MODEL", batch.model, "Model file")->required();
  addTitles(list);
  vorta::CheckCommandOptions checkOptions;
  CLI::App* check = vorta::AddCheckCommand(cli, checkOptions);
  vorta::AddSetOption(*list, batch);
  vorta::SweepOptions sweep;
  CLI::App* sweepCommand = vorta::AddSweepCommand(cli, sweep);
  vorta::RecoverOptions recover;
  CLI::App* recoverCommand = vorta::AddRecoverCommand(cli, recover);
  std::string exportOutput;
  CLI::App* exportCmd = cli.add_subcommand("export", "Write a model file as an EPANET input file");
  exportCmd->add_option("MODEL", batch.model, "Model file")->required();
  exportCmd->add_option("-o,--output", exportOutput, "The .inp file to write (default stdout)");
  addTitles(exportCmd);
  vorta::AddSetOption(*exportCmd, batch);
  vorta::AddQuietOption(*exportCmd, batch);
  vorta::ImportOptions import;
  CLI::App* importCmd = cli.add_subcommand("import", "Read an EPANET input file into a model file");
  importCmd->add_option("FILE", import.input, "EPANET input file (.inp)")->required();
  importCmd->add_option("-o,--output", import.output, "The model file to write (default stdout)");
  importCmd->add_flag("--rename", import.rename, "Shorten IDs longer than 10 characters");
  importCmd->add_flag("--convert-roughness", import.convertRoughness,
                      "Turn H-W or C-M roughness into D-W of the same loss at 3 ft/s");
  vorta::PictureOptions picture;
  const vorta::PictureCommands pictures = vorta::AddPictureCommands(cli, batch, picture);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return cli.exit(e);  // --help
    // A usage error is worded like every other message; a solve asked for JSON still gets its
    // one document.
    std::cerr << "vorta: " << vorta::Utf8ForTerminal(e.what())
              << " (vorta --help lists the options)\n";
    if ((solve->parsed() && solve->count("--json") > 0) ||
        (check->parsed() && check->count("--json") > 0))
      vorta::WriteSolveJsonError(e.what(), {}, {}, std::cout);
    return 2;
  }

  // The options of the interactive and headless program mean nothing to a batch command.
  if (CLI::App* command = cli.get_subcommands().empty() ? nullptr : cli.get_subcommands().front()) {
    for (const char* option : {"--keys", "--snapshots", "--attrs", "--printer"})
      if (cli.count(option) > 0) {
        std::cerr << "vorta: " << option << " is not an option of vorta " << command->get_name()
                  << " (vorta --help lists the options)\n";
        return 2;
      }
  }

  vorta::RunOptions options;
  if (!printer.empty()) {
    options.printer = printer;
  } else if (const char* env = std::getenv("VORTA_PRINTER"); env && *env) {
    options.printer = env;
  }
  const bool batchCommand = !cli.get_subcommands().empty();
  if (std::string problem = vorta::PrinterDestinationProblem(options.printer);
      !problem.empty() && !batchCommand) {
    std::cerr << "vorta: " << vorta::Utf8ForTerminal(options.printer) << ": " << problem << "\n";
    return 2;
  }
  options.recoveryFolder = vorta::RecoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"),
                                                 options.recoveryProblem);

  // Titles come as UTF-8 and go into the report in the PC character set, as typed ones do; the
  // limit counts characters, not bytes.
  for (std::string* title : {&batch.engineer, &batch.project, &batch.network, &batch.other}) {
    *title = vorta::Utf8ToCp437(*title);
    if (title->size() > static_cast<std::size_t>(vorta::TitleWidth)) {
      std::cerr << "vorta: a report title has at most 20 characters\n";
      return 2;
    }
  }

  batch.toleranceGiven = solve->count("--tolerance") > 0;
  batch.maxIterationsGiven = solve->count("--max-iterations") > 0;
  if (*solve) return vorta::RunSolveCommand(batch, std::cout, std::cerr);
  if (*list) return vorta::RunListCommand(batch, std::cout, std::cerr);
  if (*exportCmd) return vorta::RunExportCommand(batch, exportOutput, std::cout, std::cerr);
  if (*importCmd) return vorta::RunImportCommand(import, std::cout, std::cerr);
  if (*check) return vorta::RunCheckCommand(checkOptions, std::cout, std::cerr);
  if (*sweepCommand) {
    sweep.progress = ::isatty(STDERR_FILENO) != 0;
    return vorta::RunSweepCommand(sweep, std::cout, std::cerr);
  }
  if (*recoverCommand) {
    recover.folder = options.recoveryFolder;
    recover.folderProblem = options.recoveryProblem;
    return vorta::RunRecoverCommand(recover, std::cout, std::cerr);
  }
  if (*pictures.draw) return vorta::RunDrawCommand(batch, picture, std::cout, std::cerr);
  if (*pictures.plot) return vorta::RunPlotCommand(batch, picture, std::cout, std::cerr);
  if (*pictures.report) return vorta::RunReportCommand(batch, picture, std::cout, std::cerr);
  if (!keys.empty()) return RunHeadless(keys, snapshots, attrs, options);
  if (!snapshots.empty() || attrs) {
    std::cerr << "vorta: --snapshots and --attrs need --keys\n";
    return 2;
  }

  std::string error;
  std::unique_ptr<vorta::Console> console = vorta::OpenTerminalConsole(error);
  if (!console) {
    std::cerr << "vorta: " << error << "\n";
    return 2;
  }
  vorta::RunEnd end;
  const int status = vorta::RunProgram(*console, options, &end);
  console.reset();  // the terminal is the shell's again before anything is said on it
  return vorta::ReportRunEnd(end, status);
}
