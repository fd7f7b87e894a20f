// What a sweep reports of each case (`--report WHAT,…`):
//
//   case           the case's number in the whole sweep, from 1 (to sort shards' rows back)
//   converged      yes, no (the iteration limit came first) or failed
//   status         why a case did not converge ("SINGULAR SYSTEM AT NODE B"), empty otherwise
//   iterations     iterations of the solve (empty when it could not start)
//   max-imbalance  gpm, the largest imbalance of an interior node
//   NODE.pressure  psig, NODE.head [psi]
//   ITEM.flow      gpm, + from the upstream to the downstream node
//   ITEM.velocity  ft/s, of a pipe
//   min-pressure, max-pressure   psig, over every node of the network
//   max-velocity   ft/s, over every pipe
//
// Figures of flows and pressures are left empty for a case that did not converge. Numbers are
// those of `vorta solve --json` (unrounded, shortest text); velocities are the results' derived
// figures (core/results/derived_figures.h), as speeds whichever way the flow runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/study/case_solve.h"

namespace vorta {

enum class FigureKind {
  Case,
  Converged,
  Status,
  Iterations,
  MaxImbalance,
  NodePressure,
  NodeHead,
  ItemFlow,
  ItemVelocity,
  MinPressure,
  MaxPressure,
  MaxVelocity,
};

struct Figure {
  FigureKind kind = FigureKind::Converged;
  std::string label;  // as given
  std::string name;   // the node or item as the model stores its name
};

// WHAT checked against the model as loaded; nothing with `reason` ("no node N9", "no figure
// colour").
std::optional<Figure> ParseFigure(const NetworkModel& base, std::string_view what,
                                  std::string& reason);

// converged, iterations and the pressure of every node the compiled network has, in the order
// of the node table as loaded.
std::vector<Figure> DefaultFigures(const NetworkModel& base, const CompiledNetwork& compiled);

// The column heading: the label with its unit in brackets ("N3.pressure [psig]").
std::string FigureHeading(const Figure& figure);

// Appends the figures of a solved case, each after a comma. Keeps the compiled node and item
// numbers it found from one case to the next; one reader per worker.
class FigureReader {
 public:
  void Append(std::string& row, const std::vector<Figure>& figures, long caseNumber,
              const CaseOutcome& outcome, const CaseWorkspace& ws);

 private:
  std::vector<int> where_;  // per figure: compiled node or item slot of the last case
};

}  // namespace vorta
