#include "core/network/from_model.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/equipment_data.h"

namespace vorta {
namespace {

// Water at 60 F [lb/ft^3]: the model's valve law takes its specific gravity against it.
constexpr double kWaterDensity = 62.4;
constexpr double kSquareInchesPerSquareFoot = 144;

// The pressure [psig] the last inlet/outlet naming `node` holds there.
double HeldPressure(const NetworkModel& model, const CompiledNetwork& compiled,
                    const std::string& node) {
  double psig = 0;
  for (int s = compiled.FirstIoItem; s <= model.EquipmentCount; ++s)
    if (model.EquipmentTable[static_cast<std::size_t>(s)].DnNode == node)
      psig = BoundaryPressure(model.EquipmentTable[static_cast<std::size_t>(s)]);
  return psig;
}

// The model's node rows by name, sorted once, so that each compiled node finds its row in a few
// comparisons (FindNode's scan, once per node, grows as the square of the nodes).
class NodeRows {
 public:
  explicit NodeRows(const NetworkModel& model) {
    rows_.reserve(static_cast<std::size_t>(std::max(model.NodeCount, 0)));
    for (int i = 1; i <= model.NodeCount && i <= MaxNodes; ++i)
      rows_.emplace_back(model.NodeTable[static_cast<std::size_t>(i)].NodeName, i);
    // By name, then row: a name's first row comes first, the row FindNode finds.
    std::sort(rows_.begin(), rows_.end());
  }
  // The first row named `name`, 0 for none.
  int Find(std::string_view name) const {
    const auto it =
        std::lower_bound(rows_.begin(), rows_.end(), name,
                         [](const auto& row, std::string_view n) { return row.first < n; });
    return it != rows_.end() && it->first == name ? it->second : 0;
  }

 private:
  std::vector<std::pair<std::string_view, int>> rows_;
};

}  // namespace

Network NetworkFromModel(const NetworkModel& model, const CompiledNetwork& compiled) {
  Network net;
  net.title = model.NetworkTitle;
  net.options.flowUnits = FlowUnits::GPM;
  net.options.liquidDensity = model.LiquidDensity;
  net.options.liquidViscosity = model.LiquidViscosity;
  net.options.specificGravity = model.LiquidDensity / kWaterDensity;
  net.nodes.reserve(static_cast<std::size_t>(compiled.CompiledNodeCount));
  const NodeRows rows(model);
  for (int k = 1; k <= compiled.CompiledNodeCount; ++k) {
    NetworkNode n;
    n.name = compiled.CompiledNodes[static_cast<std::size_t>(k)];
    double elevation = 0, netFlow = 0;
    if (const int r = rows.Find(n.name); r != 0) {
      elevation = model.NodeTable[static_cast<std::size_t>(r)].NodeElev;
      netFlow = model.NodeTable[static_cast<std::size_t>(r)].NetFlow;
    }
    if (k <= compiled.InteriorNodeCount) {
      n.kind = NodeKind::Junction;
      n.elevation = elevation;
      if (netFlow != 0) n.demands.push_back(Demand{netFlow, kNone, {}});
    } else {
      n.kind = NodeKind::Reservoir;
      n.elevation = elevation + HeldPressure(model, compiled, n.name) * kSquareInchesPerSquareFoot /
                                    model.LiquidDensity;
    }
    net.nodes.push_back(std::move(n));
  }
  net.links.reserve(static_cast<std::size_t>(compiled.NonIoItemCount));
  for (int s = 1; s <= compiled.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[static_cast<std::size_t>(s)];
    Link l;
    l.name = e.EName;
    l.kind = LinkKind::ModelItem;
    l.from = compiled.UpIndex[static_cast<std::size_t>(s)] - 1;
    l.to = compiled.DownIndex[static_cast<std::size_t>(s)] - 1;
    l.modelType = e.EType;
    l.modelData = {e.D1, e.D2, e.D3, e.D4, e.D5};
    net.links.push_back(std::move(l));
  }
  IndexNames(net);
  return net;
}

}  // namespace vorta
