// vorta: steady-state hydraulic analysis of liquid piping networks.
//
//   vorta [--printer DEST]                           the interactive program in this terminal
//   vorta --keys SCRIPT [--snapshots FILE] [--attrs] headless, driven by a key script
//   vorta COMMAND ...                                a batch command (batch/command_table.h)
//   vorta help [COMMAND]                             the commands, or one command's options
//
// main() only picks the front end: the options of the interactive program are its own, a batch
// command's are built from the command table for the command named alone.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command_table.h"
#include "batch/solve/solve_json.h"
#include "core/files/recovery_files.h"
#include "platform/exit_status.h"
#include "platform/printer.h"
#include "platform/process_memory.h"
#include "platform/terminal_console.h"
#include "platform/terminal_text.h"
#include "shell/headless_run.h"
#include "shell/program.h"

namespace {

// The interactive program's own options, and which of them take a value.
struct ProgramOptions {
  std::string keys, snapshots, printer;
  bool attrs = false;
};
bool TakesValue(std::string_view option) {
  return option == "--keys" || option == "--snapshots" || option == "--printer";
}

// Where the first word of the command line that is neither an option of the program nor its
// value stands: the command's name; 0 when there is none. `helpFirst` is set when --help or -h
// comes before it.
int CommandWord(int argc, char** argv, bool& helpFirst) {
  helpFirst = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") return i + 1 < argc ? i + 1 : 0;
    if (word == "--help" || word == "-h") helpFirst = true;
    if (word.empty() || word[0] != '-') return i;
    if (TakesValue(word)) ++i;
  }
  return 0;
}

int UnknownCommand(std::string_view name) {
  std::cerr << "vorta: " << vorta::Utf8ForTerminal(name) << " is not a command";
  if (const vorta::BatchCommand* nearest = vorta::NearestBatchCommand(name))
    std::cerr << "; did you mean " << nearest->name << "?";
  std::cerr << " (vorta help lists the commands)\n";
  return vorta::ExitUsage;
}

// `vorta help [COMMAND]`: what `vorta --help` or `vorta COMMAND --help` says.
int Help(CLI::App& cli, int argc, char** argv, int at) {
  if (at + 2 < argc) {
    std::cerr << "vorta: help takes one command at most (vorta help lists the commands)\n";
    return vorta::ExitUsage;
  }
  vorta::CommandWork unused;
  std::string name, help = "--help";
  if (at + 1 == argc) {
    for (const vorta::BatchCommand& c : vorta::BatchCommands())
      vorta::AddBatchCommand(cli, c, unused);
  } else {
    const vorta::BatchCommand* command = vorta::FindBatchCommand(argv[at + 1]);
    if (!command) return UnknownCommand(argv[at + 1]);
    vorta::AddBatchCommand(cli, *command, unused);
    name = command->name;
  }
  std::vector<char*> words{argv[0]};
  if (!name.empty()) words.push_back(name.data());
  words.push_back(help.data());
  try {
    cli.parse(static_cast<int>(words.size()), words.data());
  } catch (const CLI::ParseError& e) { return cli.exit(e); }
  return vorta::ExitOk;
}

int Run(int argc, char** argv) {
  CLI::App cli{"VORTA - steady-state hydraulic analysis of liquid piping networks"};
  cli.require_subcommand(0, 1);
  ProgramOptions program;
  cli.add_option("--keys", program.keys, "Run headless, reading keys from this script");
  cli.add_option("--snapshots", program.snapshots,
                 "Write screen snapshots to this file (default stdout)");
  cli.add_flag("--attrs", program.attrs, "Add the attribute bytes to every snapshot");
  cli.add_option("--printer", program.printer,
                 "Printer device: a file (reports are appended) or |COMMAND (default VORTA.PRN, "
                 "or $VORTA_PRINTER)");

  bool helpFirst = false;
  const int at = CommandWord(argc, argv, helpFirst);
  const std::string_view word = at > 0 ? std::string_view(argv[at]) : std::string_view();
  const vorta::BatchCommand* named = nullptr;
  CLI::App* command = nullptr;
  vorta::CommandWork run;
  if (word == "help" && !helpFirst) return Help(cli, argc, argv, at);
  if (!word.empty()) {
    named = vorta::FindBatchCommand(word);
    if (!named) return UnknownCommand(word);
    command = &vorta::AddBatchCommand(cli, *named, run);
  } else if (helpFirst) {
    vorta::CommandWork unused;
    for (const vorta::BatchCommand& c : vorta::BatchCommands())
      vorta::AddBatchCommand(cli, c, unused);
  }

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return cli.exit(e);  // --help
    // A usage error is worded like every other message; a command asked for JSON still gets its
    // one document.
    std::cerr << "vorta: " << vorta::Utf8ForTerminal(e.what())
              << " (vorta --help lists the options)\n";
    if (named && named->jsonErrors && command->parsed() && command->count("--json") > 0)
      vorta::WriteSolveJsonError(e.what(), {}, {}, std::cout);
    return vorta::ExitUsage;
  }

  if (command) {
    // The options of the interactive and headless program mean nothing to a batch command.
    for (const char* option : {"--keys", "--snapshots", "--attrs", "--printer"})
      if (cli.count(option) > 0) {
        std::cerr << "vorta: " << option << " is not an option of vorta " << named->name
                  << " (vorta --help lists the options)\n";
        return vorta::ExitUsage;
      }
    return run(std::cout, std::cerr);
  }

  vorta::RunOptions options;
  if (!program.printer.empty()) {
    options.printer = program.printer;
  } else if (const char* env = std::getenv("VORTA_PRINTER"); env && *env) {
    options.printer = env;
  }
  if (std::string problem = vorta::PrinterDestinationProblem(options.printer); !problem.empty()) {
    std::cerr << "vorta: " << vorta::Utf8ForTerminal(options.printer) << ": " << problem << "\n";
    return vorta::ExitUsage;
  }
  options.recoveryFolder = vorta::RecoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"),
                                                 options.recoveryProblem);
  if (!program.keys.empty())
    return vorta::RunHeadless(program.keys, program.snapshots, program.attrs, options);
  if (!program.snapshots.empty() || program.attrs) {
    std::cerr << "vorta: --snapshots and --attrs need --keys\n";
    return vorta::ExitUsage;
  }

  std::string error;
  std::unique_ptr<vorta::Console> console = vorta::OpenTerminalConsole(error);
  if (!console) {
    std::cerr << "vorta: " << error << "\n";
    return vorta::ExitUsage;
  }
  vorta::RunEnd end;
  const int status = vorta::RunProgram(*console, options, &end);
  console.reset();  // the terminal is the shell's again before anything is said on it
  return vorta::ReportRunEnd(end, status);
}

}  // namespace

// Whatever escapes a front end (memory exhausted, say) is said as a message, not as an abort.
int main(int argc, char** argv) {
  vorta::KeepFreedMemory();
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "vorta: " << vorta::Utf8ForTerminal(e.what()) << "\n";
    return vorta::ExitFault;
  }
}
