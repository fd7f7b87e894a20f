/*
 * Draws and reports networks read from EPANET input files. Both commands go through Load into a
 * NetworkRun, then Solve, then MapSvg, with the drawing command leaving out the solve on request.
 * The NetworkRun carries the network, the results, the problems and the exit status between these
 * steps. Lookups use the names as read, and NameText is applied to copies meant for display. An
 * unsolved or unconverged network still produces its document, and the exit status reports the
 * outcome.
 */
#include "batch/pictures/network_pictures.h"

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>

#include "batch/common/batch_output.h"
#include "batch/common/unit_options.h"
#include "batch/pictures/draw_network.h"
#include "batch/pictures/layout_program.h"
#include "batch/pictures/output_file.h"
#include "batch/solve/network_figures.h"
#include "batch/solve/network_input.h"
#include "core/check/network_check.h"
#include "core/files/input_file.h"
#include "core/network/inp_reader.h"
#include "core/network/network_edit.h"
#include "core/pictures/network_map_svg.h"
#include "core/hydraulics/extended_period.h"
#include "core/pictures/network_report_html.h"
#include "core/pictures/simulation_plots.h"
#include "core/pictures/node_positions.h"

namespace vorta {
namespace {

// A network read for a picture, solved unless asked not to.
struct NetworkRun {
  Network net;
  bool solved = false;  // a solution to show (converged or not)
  hydraulics::Solution solution;
  hydraulics::SolveSummary summary;
  // Filled by Solve; shown on the error stream, as notes on the map and in the report.
  std::vector<std::string> problems;
  // The outcome of the solve. Failures to read, draw or write are returned by the commands
  // themselves.
  ExitStatus status = ExitOk;
};

// Reads the file and applies --set; the exit status on failure, said on `err`.
std::optional<ExitStatus> Load(const BatchOptions& batch, NetworkRun& run, std::ostream& err) {
  // These options would have no effect on a network, so giving one is refused instead of passed
  // over in silence. The same holds for the titles below.
  if (batch.toleranceGiven || batch.maxIterationsGiven || batch.methodGiven) {
    err << "vorta: --tolerance, --max-iterations and --method are for model files: a network is "
           "solved as its [OPTIONS] say\n";
    return ExitUsage;
  }
  if (!batch.engineer.empty() || !batch.project.empty() || !batch.network.empty() ||
      !batch.other.empty()) {
    err << "vorta: report titles are for model files: a network's title is its [TITLE]\n";
    return ExitUsage;
  }
  return ReadCommandNetwork(batch.model, batch.settings, "nothing drawn", run.net, err);
}

// Sorts the ways a solve can end into two kinds: those with results to show, where solved is set,
// and those without. Problems are printed here and also kept for the document.
void Solve(NetworkRun& run, std::ostream& err) {
  using hydraulics::Termination;
  run.solution = hydraulics::Solve(run.net, {}, &run.summary);
  switch (run.summary.termination) {
    // Returns directly, as a converged run has no problem to print.
    case Termination::Converged: run.solved = true; return;
    // The last trial's values are still shown, with ExitNotConverged and a note that says what
    // they are.
    case Termination::IterationLimit:
    case Termination::Unbalanced:
      run.solved = true;
      run.status = ExitNotConverged;
      run.problems.push_back("not converged in " + std::to_string(run.summary.iterations) +
                             " trials: the results are those of the last trial");
      break;
    // No usable solution exists, so solved stays false and the map is drawn without results.
    case Termination::Singular:
    case Termination::InvalidNetwork:
      run.status = ExitFault;
      run.problems.push_back("not solved: " + NameText(run.summary.status.text));
      break;
  }
  for (const std::string& p : run.problems) err << "vorta: " << p << "\n";
}

// The map with the review's errors marked, the names fit to show, and every node placed.
std::optional<std::string> MapSvg(const NetworkRun& run, const PictureOptions& options,
                                  const OutputUnits& units, const std::string& title,
                                  std::string& error) {
  // The map's nodes and links share their indexes with run.net, which is why the ids and positions
  // found there can index the map directly below.
  NetworkMap map = NetworkMapOf(run.net);
  map.title = title;
  map.notes = run.problems;
  if (run.solved) AddMapResults(map, run.solution, units);
  // This review looks at the data without a solve, so faults are marked even when results were not
  // asked for. Findings below Error leave no mark.
  for (const Finding& f : CheckNetworkData(run.net)) {
    if (f.severity != Severity::Error) continue;
    if (f.hasNode)
      if (ElementId n = FindNode(run.net, f.node); n != kNone) map.nodes[n].fault = true;
    if (f.hasItem)
      if (ElementId l = FindLink(run.net, f.item); l != kNone) map.links[l].fault = true;
  }
  // Done after the fault lookups. From here on a map name may differ from the one in run.net.
  for (MapNode& n : map.nodes) n.name = NameText(n.name);
  for (MapLink& l : map.links) l.name = NameText(l.name);
  if (!options.layout.empty()) {
    std::string text;
    InputFailure failure;
    if (!ReadInputFile(options.layout, MaxLayoutFileBytes, text, failure)) {
      error = "cannot read the layout file " + ArgumentText(options.layout) + ": " +
              InputFailureText(failure);
      return std::nullopt;
    }
    std::map<std::string, Point> positions;
    if (!ParseNodePositions(text, positions, error)) {
      error = ArgumentText(options.layout) + ": " + error;
      return std::nullopt;
    }
    // Looks up the names as read, because those on the map have been through NameText. A position
    // from the layout file replaces the one the map had; other nodes keep theirs.
    for (std::size_t i = 0; i < run.net.nodes.size(); ++i)
      if (auto it = positions.find(run.net.nodes[i].name); it != positions.end())
        map.nodes[i].at = it->second;
  }
  // The layout program runs when at least one node is still without a place. A network whose file
  // or layout gives every position needs no layout program.
  if (!HasAllPositions(map)) {
    std::optional<std::vector<Point>> centres = RunLayoutProgram(MapLayoutRequest(map), error);
    if (!centres) return std::nullopt;
    PlaceByLayout(map, *centres);
  }
  return NetworkMapSvg(map);
}

std::string FileTitle(const std::string& path) {
  return NameText(std::filesystem::path(path).filename().string());
}

}  // namespace

// Shows results in US units, as this command resolves no unit options. The picture is written even
// after an unconverged or failed solve, and the status of that solve is returned at the end.
ExitStatus RunNetworkDrawCommand(const BatchOptions& batch, const PictureOptions& options,
                                 std::ostream& out, std::ostream& err) {
  auto run = std::make_unique<NetworkRun>();
  if (std::optional<ExitStatus> failed = Load(batch, *run, err)) return *failed;
  if (!options.noResults) Solve(*run, err);
  std::string error;
  const std::optional<std::string> svg =
      MapSvg(*run, options, UsUnits(), FileTitle(batch.model), error);
  if (!svg) {
    err << "vorta: " << error << "\n";
    return ExitUsage;
  }
  if (!WriteOutput(options.output, *svg, out, error)) {
    err << "vorta: " << error << "\n";
    return ExitUsage;
  }
  return run->status;
}

// Solves, reviews, draws and optionally simulates the network, then writes one page. A map that
// cannot be drawn is replaced by its reason, while the tables and findings are still written.
ExitStatus RunNetworkReportCommand(const BatchOptions& batch, const PictureOptions& options,
                                   std::ostream& out, std::ostream& err) {
  UnitChoice units;
  if (std::optional<std::string> refused = ResolveUnits(batch, units)) {
    err << "vorta: " << *refused << "\n";
    return ExitUsage;
  }
  auto run = std::make_unique<NetworkRun>();
  if (std::optional<ExitStatus> failed = Load(batch, *run, err)) return *failed;
  Solve(*run, err);
  NetworkReportContent c;
  c.fileName = FileTitle(batch.model);
  c.summary = run->summary;
  c.problems = run->problems;
  c.units = units.units;
  // Unlike the marks on the map, this list comes from a review that includes a solve, with a
  // lowest pressure of 0 and no velocity limit set.
  c.findings = CheckNetwork(run->net, {.solve = true, .minPressure = 0, .maxVelocity = {}});
  for (Finding& f : c.findings) {
    f.item = NameText(f.item);
    f.node = NameText(f.node);
    f.text = NameText(f.text);
  }
  ExitStatus status = run->status;
  std::string error;
  if (std::optional<std::string> svg = MapSvg(*run, options, c.units, c.fileName, error)) {
    c.mapSvg = std::move(*svg);
  } else {
    err << "vorta: " << error << "\n";
    c.mapProblem = "No map: " + error;
    // Takes precedence over the status of the solve: an unconverged network whose map also fails
    // ends with ExitUsage.
    status = ExitUsage;
  }
  // The tables show the names as UTF-8.
  Network shown = run->net;
  // shown is a copy, so run->net keeps the names as read for the simulation below.
  shown.title = NameText(shown.title);
  for (NetworkNode& n : shown.nodes) n.name = NameText(n.name);
  for (Link& l : shown.links) l.name = NameText(l.name);
  // The content holds pointers to shown and to run->solution, so both must stay alive until
  // NetworkReportHtml has run.
  c.net = &shown;
  // Null tells the report that there are no results to tabulate.
  c.solution = run->solved ? &run->solution : nullptr;
  if (options.simulate) {
    hydraulics::SimulationSummary summary;
    // Simulates the network as read, while the plots further down take shown for its display
    // names. Trouble in the simulation becomes notes on the page and leaves the exit status alone.
    const hydraulics::SimulationResult series = hydraulics::Simulate(run->net, {}, &summary);
    for (const ControlProblem& p : summary.problems)
      c.simulationNotes.push_back("LINE " + std::to_string(p.line) + ": " + NameText(p.text));
    // The time at which the run broke off is given in seconds; the plots are still made from the
    // series returned.
    if (summary.termination == hydraulics::Termination::Singular ||
        summary.termination == hydraulics::Termination::InvalidNetwork)
      c.simulationNotes.push_back("The run stopped at " + std::to_string(summary.failedTime) +
                                  " s: " + NameText(summary.status.text));
    // Gives the number of steps that did not converge and the time of the first, so many bad steps
    // still make a single note.
    if (!summary.unbalanced.empty())
      c.simulationNotes.push_back(std::to_string(summary.unbalanced.size()) +
                                  " steps did not converge, the first at " +
                                  std::to_string(summary.unbalanced.front().time) + " s");
    for (const TimeSeriesPlot& plot : SimulationPlots(shown, series, c.units))
      c.timeSeriesSvgs.push_back(TimeSeriesPlotSvg(plot));
  }
  if (!WriteOutput(options.output, NetworkReportHtml(c), out, error)) {
    err << "vorta: " << error << "\n";
    return ExitUsage;
  }
  return status;
}

}  // namespace vorta
