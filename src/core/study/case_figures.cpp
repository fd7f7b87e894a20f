/*
 * Turns requested figure names into checked Figure records, then writes their values as CSV cells
 * for each solved case. A name is checked once against the base model, which fixes its kind and
 * stored spelling. For each case the reader looks that name up in the case's own model and
 * compiled network, since the numbering there may differ, and it reuses the last index only after
 * comparing the name. Every figure writes its comma first, so a row keeps its columns even where a
 * value is absent.
 */
#include "core/study/case_figures.h"

#include <algorithm>
#include <cmath>

#include "core/printed_reports/reported_values.h"
#include "core/results/derived_figures.h"
#include "core/study/csv_fields.h"
#include "core/study/model_edit.h"
#include "core/model/visible_text.h"
#include "core/study/name_match.h"

namespace vorta {
namespace {

struct FigureName {
  std::string_view name;
  FigureKind kind;
  std::string_view unit;
};

constexpr FigureName kWholeCase[] = {
    {"case", FigureKind::Case, ""},
    {"converged", FigureKind::Converged, ""},
    {"status", FigureKind::Status, ""},
    {"iterations", FigureKind::Iterations, ""},
    {"max-imbalance", FigureKind::MaxImbalance, "gpm"},
    {"min-pressure", FigureKind::MinPressure, "psig"},
    {"max-pressure", FigureKind::MaxPressure, "psig"},
    {"max-velocity", FigureKind::MaxVelocity, "ft/s"},
};
constexpr FigureName kOfNode[] = {
    {"pressure", FigureKind::NodePressure, "psig"},
    {"head", FigureKind::NodeHead, "psi"},
};
constexpr FigureName kOfItem[] = {
    {"flow", FigureKind::ItemFlow, "gpm"},
    {"velocity", FigureKind::ItemVelocity, "ft/s"},
};

// The returned pointer goes into one of the constant tables above, so it stays valid; null means
// the table has no such name.
template <std::size_t N>
const FigureName* Lookup(const FigureName (&table)[N], std::string_view name) {
  for (const FigureName& f : table)
    if (SameLetters(f.name, name)) return &f;
  return nullptr;
}

// Each kind stands in just one table, so the order of the three searches does not matter.
std::string_view FigureUnit(FigureKind kind) {
  for (const FigureName& f : kWholeCase)
    if (f.kind == kind) return f.unit;
  for (const FigureName& f : kOfNode)
    if (f.kind == kind) return f.unit;
  for (const FigureName& f : kOfItem)
    if (f.kind == kind) return f.unit;
  return "";
}

// Speed [ft/s] of a pipe's flow, whichever way it runs.
double PipeSpeed(double flow, double diameter) { return std::fabs(PipeVelocity(flow, diameter)); }

// Compiled nodes count from 1, which leaves 0 free to mean that the network has no such node.
int CompiledNodeOf(const CompiledNetwork& net, const std::string& name) {
  for (int k = 1; k <= net.CompiledNodeCount; ++k)
    if (net.CompiledNodes[k] == name) return k;
  return 0;
}

}  // namespace

std::optional<Figure> ParseFigure(const NetworkModel& base, std::string_view what,
                                  std::string& reason) {
  if (const FigureName* f = Lookup(kWholeCase, what)) return Figure{f->kind, std::string(what), {}};
  // The last dot splits name from field, so a node name may hold dots itself: "A.1.head" gives
  // node "A.1" and field "head". A dot in first place leaves no name and is refused.
  const std::size_t dot = what.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    reason = "no figure " + std::string(what) +
             " (case, converged, status, iterations, max-imbalance, min-pressure, max-pressure, "
             "max-velocity, NODE.pressure, NODE.head, ITEM.flow, ITEM.velocity)";
    return std::nullopt;
  }
  const std::string_view name = what.substr(0, dot);
  const std::string_view field = what.substr(dot + 1);
  if (const FigureName* f = Lookup(kOfNode, field)) {
    const int slot = FindNodeByName(base, name);
    if (slot == 0) {
      reason = "no node " + EchoText(name);
      return std::nullopt;
    }
    // The label keeps the text as given; the name takes the model's own spelling, because Append
    // compares it exactly.
    return Figure{f->kind, std::string(what), base.NodeTable[slot].NodeName};
  }
  if (const FigureName* f = Lookup(kOfItem, field)) {
    const int slot = FindItemByName(base, name);
    if (slot == 0) {
      reason = "no item " + EchoText(name);
      return std::nullopt;
    }
    // Append computes a speed from D1 without looking at the type again, so items other than pipes
    // are turned away here.
    if (f->kind == FigureKind::ItemVelocity && base.EquipmentTable[slot].EType != TypePipe) {
      reason = "only a pipe has a velocity";
      return std::nullopt;
    }
    return Figure{f->kind, std::string(what), base.EquipmentTable[slot].EName};
  }
  reason =
      "no figure " + std::string(field) + " (a node has pressure, head; an item flow, velocity)";
  return std::nullopt;
}

std::vector<Figure> DefaultFigures(const NetworkModel& base, const CompiledNetwork& compiled) {
  std::vector<Figure> figures{{FigureKind::Converged, "converged", {}},
                              {FigureKind::Iterations, "iterations", {}}};
  for (int k = 1; k <= base.NodeCount; ++k) {
    const std::string& name = base.NodeTable[k].NodeName;
    // A node record that is not in the compiled network has no head to report, so it gets no
    // column.
    if (CompiledNodeOf(compiled, name) != 0)
      figures.push_back({FigureKind::NodePressure, name + ".pressure", name});
  }
  return figures;
}

std::string FigureHeading(const Figure& figure) {
  const std::string_view unit = FigureUnit(figure.kind);
  return unit.empty() ? figure.label : figure.label + " [" + std::string(unit) + "]";
}

void FigureReader::Append(std::string& row, const std::vector<Figure>& figures, long caseNumber,
                          const CaseOutcome& outcome, const CaseWorkspace& ws) {
  // New entries start at 0, which is no valid index and so forces a search; entries from earlier
  // cases are kept.
  where_.resize(figures.size(), 0);
  const bool converged = outcome.status == CaseStatus::Converged;
  const NetworkModel& m = ws.model;
  const CompiledNetwork& net = ws.net;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    row += ',';
    // The kinds handled here are written whatever the outcome; their continue goes on to the next
    // figure, past the converged check below.
    switch (f.kind) {
      case FigureKind::Case: row += std::to_string(caseNumber); continue;
      case FigureKind::Converged:
        row += converged ? "yes" : outcome.status == CaseStatus::NotConverged ? "no" : "failed";
        continue;
      case FigureKind::Status: AppendCsvText(row, outcome.message); continue;
      case FigureKind::Iterations:
        if (outcome.iterated) row += std::to_string(outcome.iterations);
        continue;
      default: break;
    }
    // The comma is already written, so the cell stays empty and later columns keep their place.
    if (!converged) continue;
    int& at = where_[i];
    switch (f.kind) {
      case FigureKind::MaxImbalance: AppendCsvNumber(row, ws.solver.MaxImbalance); break;
      case FigureKind::NodePressure:
      case FigureKind::NodeHead:
        // The range is tested before the remembered index touches the table, then the name; a case
        // with another numbering only costs a new search.
        if (at < 1 || at > net.CompiledNodeCount || net.CompiledNodes[at] != f.name)
          at = CompiledNodeOf(net, f.name);
        if (at == 0) break;
        AppendCsvNumber(row, f.kind == FigureKind::NodeHead ? ws.solver.NodeHead[at]
                                                            : NodePressure(m, ws.solver, at));
        break;
      case FigureKind::ItemFlow:
      case FigureKind::ItemVelocity:
        if (at < 1 || at > m.EquipmentCount || m.EquipmentTable[at].EName != f.name)
          at = FindEquipment(m, f.name);
        if (at == 0) break;
        AppendCsvNumber(row, f.kind == FigureKind::ItemFlow
                                 ? ws.solver.ItemFlow[at]
                                 : PipeSpeed(ws.solver.ItemFlow[at], m.EquipmentTable[at].D1));
        break;
      case FigureKind::MinPressure:
      case FigureKind::MaxPressure: {
        if (net.CompiledNodeCount == 0) break;
        // Starts from the first node and not from 0: with pressures of 12 and 30 psig, a start at
        // 0 would give a minimum of 0.
        double extreme = NodePressure(m, ws.solver, 1);
        for (int k = 2; k <= net.CompiledNodeCount; ++k) {
          const double p = NodePressure(m, ws.solver, k);
          extreme = f.kind == FigureKind::MinPressure ? std::min(extreme, p) : std::max(extreme, p);
        }
        AppendCsvNumber(row, extreme);
        break;
      }
      case FigureKind::MaxVelocity: {
        // Speeds have no sign, so 0 can be the start; a network without pipes reports 0.
        double fastest = 0;
        for (int s = 1; s <= m.EquipmentCount; ++s)
          if (m.EquipmentTable[s].EType == TypePipe)
            fastest = std::max(fastest, PipeSpeed(ws.solver.ItemFlow[s], m.EquipmentTable[s].D1));
        AppendCsvNumber(row, fastest);
        break;
      }
      default: break;
    }
  }
}

}  // namespace vorta
