// `vorta import FILE.inp [-o MODEL]`: read an EPANET input file and write the VORTA model of the
// same network, with the node positions of [COORDINATES] beside it.
#include <CLI/CLI.hpp>

#include <cctype>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "batch/interop/interop_commands.h"
#include "platform/exit_status.h"
#include "batch/interop/pc_text.h"
#include "batch/common/batch_output.h"
#include "core/error_numbers.h"
#include "core/files/atomic_files.h"
#include "core/files/file_names.h"
#include "core/files/model_file.h"
#include "core/check/figure_text.h"
#include "core/interop/epanet_import.h"
#include "core/solver/solve_setup.h"
#include "core/network/inp_reader.h"
#include "core/network/inp_sections.h"

namespace vorta {
namespace {

// "pipe P1: diameter 3.94e-06 in is outside 0.001 to 10000 in; vorta solve refuses it".
std::string OutOfRangeWarning(const OutOfRangeValue& v) {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string unit = v.unit.empty() ? "" : " " + lower(v.unit);
  std::string where = v.where == OutOfRangeValue::Liquid ? "the liquid"
                      : v.where == OutOfRangeValue::Node ? "node " + v.name
                                                         : lower(v.kind) + " " + v.name;
  return where + ": " + lower(v.quantity) + " " + FigureText(v.value) + unit + " is outside " +
         FigureText(v.low) + " to " + FigureText(v.high) + unit + "; vorta solve refuses it";
}

}  // namespace
namespace {

// NAME.layout.csv beside a model NAME or NAME.EXT.
std::string LayoutPath(const std::string& model) {
  std::filesystem::path p(model);
  p.replace_extension();
  return p.string() + ".layout.csv";
}

// The lines of an input file up to its [END], each ending in LF: without a byte-order mark,
// CR LF and lone CR line ends read as LF, and nothing after [END] (NUL padding included).
std::string InpLinesOnly(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  InpLineCursor lines(bytes);
  std::string_view line;
  InpWords words;
  while (lines.Next(line)) {
    text.append(line);
    text += '\n';
    SplitInpLine(line, words);
    if (words.count > 0 && InpSectionOfHeader(words.word[0]) == InpSection::End) break;
  }
  return text;
}

// A layout file's field: quoted (a quote doubled) where the reader would not give it back as it
// is, a comma, a quote or blanks at either end.
std::string CsvField(const std::string& text) {
  const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                     (text.empty() || (text.front() != ' ' && text.front() != '\t' &&
                                       text.back() != ' ' && text.back() != '\t'));
  if (plain) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// "LINE 12: " for the file line of the value, or nothing when it is not known.
std::string LineOf(const epanet::ImportedNetwork& network, const UnwritableValue& v) {
  int line = 0;
  if (v.equipment > 0 && static_cast<std::size_t>(v.equipment) <= network.equipmentLines.size())
    line = network.equipmentLines[static_cast<std::size_t>(v.equipment - 1)];
  else if (v.node > 0 && static_cast<std::size_t>(v.node) <= network.nodeLines.size())
    line = network.nodeLines[static_cast<std::size_t>(v.node - 1)];
  else if (v.field == "LIQUID NAME")
    line = network.liquidLine;
  return line > 0 ? "LINE " + std::to_string(line) + ": " : "";
}

}  // namespace

ExitStatus RunImportCommand(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  // The file is read as EPANET reads it (core/network/inp_reader.h): a file EPANET would refuse
  // is refused with every fault, before anything is converted.
  std::string bytes, problem;
  if (!ReadInpFileBytes(options.input, bytes, problem)) {
    err << "vorta: cannot read " << ArgumentText(options.input) << ": " << problem << "\n";
    return ExitUsage;
  }
  // EPANET's checks of a network for a solve are the conversion's own business here (a curve
  // written by vorta export may rise, and the model's limits are named first).
  const InpReadResult read = ReadInpText(bytes, InpReadOptions{.checkNetwork = false});
  if (!read.file) {
    // A file refused on a line is one with a NUL byte on it.
    const bool binary = read.file.code == StatusCode::FileRefused && read.file.line > 0;
    err << "vorta: " << options.input << ": " << read.file.text
        << (binary ? "; an EPANET input file is text\n" : "\n");
    return ExitUsage;
  }
  if (!read.errors.empty()) {
    for (const Status& e : read.errors)
      err << "vorta: " << Utf8OfPcText(PcTextOfFile(InpErrorText(e))) << "\n";
    if (read.errorsLeftOut > 0)
      err << "vorta: " << read.errorsLeftOut << " more faults not listed\n";
    return ExitFault;
  }

  epanet::ImportedNetwork network;
  const epanet::ImportSettings settings{.rename = options.rename,
                                        .convertRoughness = options.convertRoughness};
  if (const std::vector<Status> problems =
          epanet::ImportEpanetProblems(PcTextOfFile(InpLinesOnly(bytes)), settings, network);
      !problems.empty()) {
    for (const Status& p : problems)
      err << "vorta: " << (p.line > 0 ? "LINE " + std::to_string(p.line) + ": " : "")
          << Utf8OfPcText(p.text) << "\n";
    return ExitFault;
  }
  for (const std::string& warning : network.warnings)
    err << "vorta: warning: " << Utf8OfPcText(warning) << "\n";
  // Values the solve will refuse (a design network's placeholder diameters): the model is
  // written as the file has it, and every such value is named.
  for (const OutOfRangeValue& v : ValuesOutOfRange(network.model))
    err << "vorta: warning: " << Utf8OfPcText(OutOfRangeWarning(v)) << "\n";
  for (const auto& [id, name] : network.renamed)
    err << "vorta: renamed " << Utf8OfPcText(id) << " to " << Utf8OfPcText(name) << "\n";

  // Every name and value is checked as it is about to be written, whatever part of the file it
  // came from (an ID, a ;VORTA note, the importer's own arithmetic): a model no command could
  // load is never written.
  if (std::optional<UnwritableValue> bad = FindUnwritableValue(network.model)) {
    err << "vorta: " << LineOf(network, *bad)
        << Utf8OfPcText(UnwritableValueText(network.model, *bad))
        << "; a VORTA model file cannot hold it, so nothing was written\n";
    return ExitFault;
  }

  if (options.output.empty()) {
    out << ModelFileText(network.model);
    out.flush();
    if (!out) {
      err << "vorta: cannot write to standard output\n";
      return ExitUsage;
    }
    return ExitOk;
  }
  // The model and its layout are written together or not at all: a layout that cannot be
  // written leaves an earlier model as it was.
  std::string modelPath;
  if (!TypedNamePath(options.output, modelPath) || modelPath.back() == '/') {
    err << "vorta: " << ArgumentText(options.output) << ": " << FileErrorText(ErrBadFileName)
        << "\n";
    return ExitUsage;
  }
  std::vector<std::pair<std::string, std::string>> files{
      {MatchFileIgnoringCase(modelPath), ModelFileText(network.model)}};
  if (!network.layout.empty()) {
    std::string csv = "name,x,y\n";
    for (const epanet::LayoutPoint& p : network.layout)
      csv += CsvField(Utf8OfPcText(p.name)) + "," + p.x + "," + p.y + "\n";
    files.push_back({LayoutPath(options.output), std::move(csv)});
  }
  if (!WriteFilesAtomically(files, problem)) {
    err << "vorta: " << ArgumentText(problem) << "\n";
    return ExitUsage;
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
