// `vorta import FILE.inp [-o MODEL]`: read an EPANET input file and write the VORTA model of the
// same network, with the node positions of [COORDINATES] beside it.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "batch/interop/interop_commands.h"
#include "platform/exit_status.h"
#include "batch/interop/pc_text.h"
#include "core/files/model_file.h"
#include "core/files/text_file.h"
#include "core/interop/epanet_import.h"

namespace vorta {
namespace {

// NAME.layout.csv beside a model NAME or NAME.EXT.
std::string LayoutPath(const std::string& model) {
  std::filesystem::path p(model);
  p.replace_extension();
  return p.string() + ".layout.csv";
}

std::string CsvField(const std::string& text) {
  return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

}  // namespace

ExitStatus RunImportCommand(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  std::ifstream in(options.input, std::ios::binary);
  if (!in || std::filesystem::is_directory(options.input, ec)) {
    err << "vorta: cannot read " << options.input << "\n";
    return ExitUsage;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string bytes = buffer.str();
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
    const long line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(nul), '\n');
    err << "vorta: " << options.input << ": not a text file (a NUL byte on line " << line
        << "); an EPANET input file is text\n";
    return ExitUsage;
  }
  if (bytes.find_first_not_of(" \t\r\n\f\v") == std::string::npos) {
    err << "vorta: " << options.input << ": the file is empty\n";
    return ExitUsage;
  }

  epanet::ImportedNetwork network;
  const epanet::ImportSettings settings{.rename = options.rename,
                                        .convertRoughness = options.convertRoughness};
  if (std::optional<epanet::InpProblem> p =
          epanet::ImportEpanet(PcTextOfFile(bytes), settings, network)) {
    err << "vorta: " << (p->line > 0 ? "LINE " + std::to_string(p->line) + ": " : "")
        << Utf8OfPcText(p->text) << "\n";
    return ExitFault;
  }
  for (const std::string& warning : network.warnings)
    err << "vorta: warning: " << Utf8OfPcText(warning) << "\n";
  for (const auto& [id, name] : network.renamed)
    err << "vorta: renamed " << Utf8OfPcText(id) << " to " << Utf8OfPcText(name) << "\n";

  if (options.output.empty()) {
    out << ModelFileText(network.model);
    out.flush();
    if (!out) {
      err << "vorta: cannot write to standard output\n";
      return ExitUsage;
    }
    return ExitOk;
  }
  ModelFileError error;
  if (!WriteModelFile(options.output, network.model, error)) {
    err << "vorta: " << options.output << ": " << error.reason << "\n";
    return ExitUsage;
  }
  if (!network.layout.empty()) {
    std::string csv = "name,x,y\n";
    for (const epanet::LayoutPoint& p : network.layout)
      csv += CsvField(Utf8OfPcText(p.name)) + "," + p.x + "," + p.y + "\n";
    std::string problem;
    if (!WriteTextFile(LayoutPath(options.output), csv, problem)) {
      err << "vorta: " << problem << "\n";
      return ExitUsage;
    }
  }
  return ExitOk;
}

CommandWork AddImportOptions(CLI::App& command) {
  auto options = std::make_shared<ImportOptions>();
  command.add_option("FILE", options->input, "EPANET input file (.inp)")->required();
  command.add_option("-o,--output", options->output, "The model file to write (default stdout)");
  command.add_flag("--rename", options->rename, "Shorten IDs longer than 10 characters");
  command.add_flag("--convert-roughness", options->convertRoughness,
                   "Turn H-W or C-M roughness into D-W of the same loss at 3 ft/s");
  return [options](std::ostream& out, std::ostream& err) {
    return RunImportCommand(*options, out, err);
  };
}

}  // namespace vorta
