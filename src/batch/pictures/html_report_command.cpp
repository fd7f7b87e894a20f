// `vorta report MODEL`: the whole analysis as one self-contained HTML page.
#include <filesystem>
#include <memory>
#include <ostream>

#include "batch/common/batch_model.h"
#include "platform/exit_status.h"
#include "batch/pictures/batch_solution.h"
#include "batch/pictures/draw_network.h"
#include "batch/common/model_settings.h"
#include "batch/pictures/output_file.h"
#include "batch/pictures/network_pictures.h"
#include "batch/pictures/picture_commands.h"
#include "batch/solve/network_solve_command.h"
#include "batch/common/unit_options.h"
#include "core/check/model_check.h"
#include "core/pictures/html_report.h"
#include "core/pictures/pump_plot.h"
#include "core/results/figures_in_units.h"
#include "platform/cp437.h"

namespace vorta {
namespace {

std::string Utf8(const std::string& cp437) { return Cp437StringToUtf8(cp437); }

// The figures the tables show: the solve's, or without one the items and nodes as the model
// names them, with the liquid.
DerivedFigures TableFigures(const BatchSolution& s, const NetworkPicture& picture) {
  // Returns a copy, so the unit and name conversions made on it later leave s.figures as solved
  // for the pump plots.
  if (s.solved) return s.figures;
  DerivedFigures f;
  f.run.liquidName = s.model.LiquidName;
  f.run.density = s.model.LiquidDensity;
  f.run.viscosity = s.model.LiquidViscosity;
  // Slots start at 1. The upper bound is the smaller of the model's count and MaxEquipment, so a
  // count above the limit does not carry the loop past it.
  for (int k = 1; k <= std::min(s.model.EquipmentCount, MaxEquipment); ++k) {
    const Equipment& e = s.model.EquipmentTable[static_cast<std::size_t>(k)];
    ItemFigures i;
    i.slot = k;
    i.type = e.EType;
    i.name = e.EName;
    i.up = e.UpNode;
    i.dn = e.DnNode;
    f.items.push_back(i);
  }
  // The picture's names are UTF-8 already; the table's are converted below with the rest.
  for (const PictureNode& n : picture.nodes) {
    NodeFigures node;
    // Turned back to code page 437 so that NamesToUtf8 can treat these names like those of a
    // solved run.
    node.name = Utf8ToCp437(n.name);
    f.nodes.push_back(node);
  }
  return f;
}

// Must run once per set of figures. An é is byte 0x82 in code page 437 and becomes C3 A9; a second
// pass would read those two bytes as the characters ├ and ⌐.
void NamesToUtf8(DerivedFigures& f) {
  f.run.liquidName = Utf8(f.run.liquidName);
  f.run.maxImbalanceNodeName = Utf8(f.run.maxImbalanceNodeName);
  for (ItemFigures& i : f.items) {
    i.name = Utf8(i.name);
    i.up = Utf8(i.up);
    i.dn = Utf8(i.dn);
  }
  for (NodeFigures& n : f.nodes) n.name = Utf8(n.name);
}

}  // namespace

// Reviews and solves the model, gathers texts, figures, pictures and findings into a
// ReportContent, and writes the page at the end. A model that cannot be solved or drawn still gets
// a page with the reasons in it; a refused option, a failed load or a failed write ends with
// ExitUsage.
ExitStatus RunReportCommand(const BatchOptions& batch, const PictureOptions& options,
                            std::ostream& out, std::ostream& err) {
  if (IsNetworkFile(batch.model)) return RunNetworkReportCommand(batch, options, out, err);
  if (options.simulate) {
    err << "vorta: --simulate takes an EPANET network (.inp): a model file has no time\n";
    return ExitUsage;
  }
  UnitChoice units;
  // Checked before the model is read, so a bad choice of units is reported without any other work.
  if (std::optional<std::string> refused = ResolveUnits(batch, units)) {
    err << "vorta: " << *refused << "\n";
    return ExitUsage;
  }
  auto s = std::make_unique<BatchSolution>();
  if (!LoadCommandModel(batch, s->model, err)) return ExitUsage;
  // The review as vorta check --solve makes it, of the model as loaded.
  std::vector<Finding> findings = CheckModel(
      s->model,
      {.solve = true, .tolerance = batch.tolerance, .maxIterations = batch.maxIterations});
  // The status is carried to the end instead of returned here, because the page is written whether
  // or not the solve succeeds.
  ExitStatus status = SolveBatchModel(*s, batch);
  for (const std::string& w : s->warnings) err << "vorta: " << w << "\n";
  for (const std::string& p : s->problems) err << "vorta: " << p << "\n";

  const std::string title = PictureTitle(batch.model);
  ReportContent c;
  c.modelName = title;
  c.titles = {{"Engineer", Utf8(s->model.EngineerTitle)},
              {"Project", Utf8(s->model.ProjectTitle)},
              {"Piping network", Utf8(s->model.NetworkTitle)},
              {"Other", Utf8(s->model.OtherTitle)}};
  c.solved = s->solved;
  for (const std::string& p : s->problems) c.problems.push_back(Utf8(p));
  // Asking for results is harmless without a solve: SolutionPicture fills them in when s->solved
  // is set, and marks the faults otherwise.
  NetworkPicture picture = SolutionPicture(*s, title, true);
  // The liquid's psi per ft, for pressures in m of liquid.
  const double psiPerFoot = s->solved ? s->figures.run.psiPerFoot : s->model.LiquidDensity / 144;
  // Without a solve psiPerFoot is the density over the 144 square inches in a square foot: 62.4 lb
  // per cubic foot gives about 0.433 psi per foot.
  if (units.asked) ExpressInUnits(picture, units.units, psiPerFoot);
  c.units = units.units;
  // TableFigures takes its node names from the picture when there was no solve, so the picture has
  // to be built first.
  c.figures = FiguresInUnits(TableFigures(*s, picture), units.units);
  NamesToUtf8(c.figures);
  std::string error;
  // A failed layout costs the report its picture and nothing else. The reason takes the picture's
  // place, and ExitUsage replaces the status of the solve.
  if (std::optional<std::string> svg = DrawNetwork(picture, options.layout, error)) {
    c.networkSvg = std::move(*svg);
  } else {
    err << "vorta: " << error << "\n";
    c.networkProblem = "No picture: " + error;
    status = ExitUsage;
  }
  for (int k = 1; k <= std::min(s->model.EquipmentCount, MaxEquipment); ++k) {
    // The loop visits the equipment slots in order, so the pump plots appear in the order of the
    // model's table.
    if (s->model.EquipmentTable[static_cast<std::size_t>(k)].EType != TypePump) continue;
    PumpPlot plot = SolutionPumpPlot(*s, k, title);
    plot.units = units.units;
    plot.psiPerFoot = psiPerFoot;
    c.pumps.push_back(
        {Utf8(s->model.EquipmentTable[static_cast<std::size_t>(k)].EName), PumpPlotSvg(plot)});
  }
  // The findings came straight from CheckModel in code page 437, so they are converted here,
  // separately from the figures.
  for (Finding& f : findings) {
    f.item = Utf8(f.item);
    f.node = Utf8(f.node);
    f.text = Utf8(f.text);
  }
  c.findings = std::move(findings);
  if (!WriteOutput(options.output, ReportHtml(c), out, error)) {
    err << "vorta: " << error << "\n";
    return ExitUsage;
  }
  return status;
}

}  // namespace vorta
