// What a sweep of an EPANET network reports of each case (`--report WHAT,…`), in the units of
// `vorta solve NET.inp --json` (psi, ft, gpm, ft/s):
//
//   case, converged, status, iterations     as for models
//   relative-error         the engine's sum |dq| / sum |q| of the last trial
//   NODE.pressure [psi], NODE.head [ft], NODE.demand [gpm]
//   LINK.flow [gpm], LINK.velocity [ft/s], LINK.headloss [ft]
//   min-pressure [psi] and min-pressure-node   the lowest junction pressure and where it is
//   max-pressure [psi] and max-pressure-node   the highest junction pressure and where
//   max-velocity [ft/s] and max-velocity-link  the fastest pipe and which it is
//
// Figures of a case that did not converge are left empty, as for models.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hydraulics/solve.h"
#include "core/network/network.h"
#include "core/study/case_solve.h"

namespace vorta {

enum class NetworkFigureKind {
  Case,
  Converged,
  Status,
  Iterations,
  RelativeError,
  NodePressure,
  NodeHead,
  NodeDemand,
  LinkFlow,
  LinkVelocity,
  LinkHeadloss,
  MinPressure,
  MinPressureNode,
  MaxPressure,
  MaxPressureNode,
  MaxVelocity,
  MaxVelocityLink,
};

struct NetworkFigure {
  NetworkFigureKind kind = NetworkFigureKind::Converged;
  std::string label;     // as given
  ElementId id = kNone;  // the node or link
};

// WHAT checked against the network; nothing with `reason` ("no node J9", "no figure colour").
std::optional<NetworkFigure> ParseNetworkFigure(const Network& net, std::string_view what,
                                                std::string& reason);

// converged, iterations and the pressure of every junction, in node order.
std::vector<NetworkFigure> DefaultNetworkFigures(const Network& net);

// The column heading: the label with its unit in brackets ("J3.pressure [psi]").
std::string NetworkFigureHeading(const NetworkFigure& figure);

// Appends the figures of a solved case, each after a comma.
void AppendNetworkFigures(std::string& row, const std::vector<NetworkFigure>& figures,
                          const Network& net, long caseNumber, const CaseOutcome& outcome,
                          const hydraulics::Solution& solution,
                          const hydraulics::SolveSummary& summary);

}  // namespace vorta
