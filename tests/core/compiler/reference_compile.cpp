// The compile as it was before node names were indexed: every node's name compared with every
// item's ends. Kept word for word as the reference the indexed compile must match in every note,
// table order, number and list (compile_index_test.cpp).
#include "core/compiler/reference_compile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/compiler/equipment_sort.h"

namespace vorta::reference {
namespace {

// The compile's reading of the model's counters, clipped to what the tables can hold.
struct Counters {
  int equipment, pumps, pipes, valves, inOuts;
};

int Clip(int count) { return std::clamp(count, 0, MaxEquipment); }

Counters ReadCounters(const NetworkModel& m) {
  return {Clip(m.EquipmentCount), Clip(m.PumpCount), Clip(m.PipeCount), Clip(m.ValveCount),
          Clip(m.InOutCount)};
}

// Delivers the notes of one compile.
class Notes {
 public:
  explicit Notes(const CompileSink& sink) : sink_(sink) {}

  void Progress(CompileMessage step) { Send({CompileNoteKind::Progress, step, {}, {}}); }
  void Warning(CompileMessage message, std::string node) {
    Send({CompileNoteKind::Warning, message, {}, std::move(node)});
  }
  // Always returns false, so that a failing step can end the compile with `return notes.Fail(..)`.
  bool Fail(CompileMessage message, std::string item = {}, std::string node = {}) {
    Send({CompileNoteKind::Failure, message, std::move(item), std::move(node)});
    return false;
  }
  void Success() { Send({CompileNoteKind::Success, CompileMessage::ModelCompiled, {}, {}}); }

 private:
  void Send(const CompileNote& note) {
    if (sink_) sink_(note);
  }
  const CompileSink& sink_;
};

// The first slot 1..count whose type is not one of the four, or 0.
int FirstUntypedItem(const NetworkModel& m, int count) {
  for (int s = 1; s <= count; ++s) {
    const int type = m.EquipmentTable[s].EType;
    if (type < TypePipe || type > TypeInOut) return s;
  }
  return 0;
}

// Puts the pumps, then the pipes, then the valves at the front of the table, each group sorted
// into NameOrder; the inlets/outlets are what is left behind them, and are sorted as well.
void GroupEquipment(NetworkModel& m, const Counters& c, int nonIoItems, Notes& notes) {
  auto sort = [&](int lo, int hi) {
    notes.Progress(CompileMessage::SortingData);
    SortEquipmentRange(m, lo, hi);
  };
  int d = 0;  // last slot filled so far
  // Moves the items of one type, in slot order, into the slots after d, scanning from slot
  // `from`, the group's first slot; the group (from..d) is sorted only once d reaches its last
  // slot by the counters, which a counter that disagrees with the table never lets happen.
  auto gather = [&](int type, int groupCount, int from) {
    if (groupCount == 0) return;
    const int last = from - 1 + groupCount;
    for (int s = from; s <= c.equipment; ++s) {
      if (m.EquipmentTable[s].EType != type) continue;
      ++d;
      ExchangeEquipment(m, d, s);
      if (d == last) {
        sort(from, d);
        return;
      }
    }
  };
  gather(TypePump, c.pumps, 1);
  gather(TypePipe, c.pipes, c.pumps + 1);
  gather(TypeValve, c.valves, c.pumps + c.pipes + 1);
  if (c.inOuts != 0) sort(nonIoItems + 1, c.equipment);
}

// The distinct node names the equipment names: an inlet/outlet its downstream node, every other
// item its upstream and then its downstream node.
std::vector<std::string_view> CollectNodeNames(const NetworkModel& m, int count) {
  std::vector<std::string_view> names;
  auto offer = [&](std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (int s = 1; s <= count; ++s) {
    const Equipment& e = m.EquipmentTable[s];
    if (e.EType != TypeInOut) offer(e.UpNode);
    offer(e.DnNode);
  }
  return names;
}

// The first inlet/outlet slot whose downstream node a later inlet/outlet slot shares, or 0.
int FirstTiedInOut(const NetworkModel& m, int firstIo, int count) {
  for (int i = firstIo; i <= count; ++i)
    for (int j = i + 1; j <= count; ++j)
      if (m.EquipmentTable[j].DnNode == m.EquipmentTable[i].DnNode) return i;
  return 0;
}

// Compiled node numbers as they are handed out. A number outside the table (possible only when
// the counters disagree with the table) is not given.
class NodeNumbering {
 public:
  explicit NodeNumbering(CompiledNetwork& net) : net_(net) { net_.CompiledNodes.fill(""); }

  void Assign(int k, const std::string& name) {
    if (k < 1 || k > MaxCompiledNodes) return;
    net_.CompiledNodes[k] = name;
    given_[k] = true;
  }
  // Gives the next interior number to a name that has none yet.
  void Offer(const std::string& name) {
    for (int k = 1; k <= MaxCompiledNodes; ++k)
      if (given_[k] && net_.CompiledNodes[k] == name) return;
    Assign(nextInterior_++, name);
  }

 private:
  CompiledNetwork& net_;
  std::array<bool, MaxCompiledNodes + 1> given_{};
  int nextInterior_ = 1;
};

// The LinkCode of an item end at an interior node: `leaves` when the item's upstream end is the
// node, `boundary` when the neighbour is an inlet/outlet node.
int LinkCodeOf(int type, bool leaves, bool boundary) {
  if (type != TypePump) return boundary ? LinkBoundary : LinkInterior;
  if (leaves) return boundary ? LinkPumpSuctionBoundary : LinkPumpSuction;
  return boundary ? LinkPumpDischargeBoundary : LinkPumpDischarge;
}

}  // namespace

bool ReferenceCompileNetwork(NetworkModel& m, CompiledNetwork& net, const CompileSink& sink) {
  Notes notes(sink);
  net.CompiledItemCount = -1;  // whatever this compile writes, only its success makes it valid
  const Counters c = ReadCounters(m);
  const int count = c.equipment;
  auto& table = m.EquipmentTable;

  if (count == 0) return notes.Fail(CompileMessage::NoData);

  // An item without a type would land among the inlets/outlets and be taken for one in part.
  if (const int s = FirstUntypedItem(m, count))
    return notes.Fail(CompileMessage::ItemWithoutType, table[s].EName);

  net.NonIoItemCount = c.valves + c.pumps + c.pipes;
  net.FirstIoItem = net.NonIoItemCount + 1;
  GroupEquipment(m, c, net.NonIoItemCount, notes);

  notes.Progress(CompileMessage::CountingNodes);
  if (c.inOuts == 0) return notes.Fail(CompileMessage::NoInOutlets);
  const std::vector<std::string_view> names = CollectNodeNames(m, count);
  if (static_cast<int>(names.size()) > MaxCompiledNodes)
    return notes.Fail(CompileMessage::TooManyNodes);
  net.CompiledNodeCount = static_cast<int>(names.size());

  net.InteriorNodeCount = net.CompiledNodeCount - c.inOuts;
  if (net.InteriorNodeCount == 0) return notes.Fail(CompileMessage::InvalidNetwork);

  notes.Progress(CompileMessage::AssigningInOutNodes);
  if (const int i = FirstTiedInOut(m, net.FirstIoItem, count))
    return notes.Fail(CompileMessage::InOutletsTied, {}, table[i].DnNode);

  // Inlet/outlet nodes take the numbers after the interior ones, in inlet/outlet slot order;
  // interior numbers go to the pumps' nodes first, then to those of the pipes and valves.
  NodeNumbering numbering(net);
  for (int s = net.FirstIoItem; s <= count; ++s)
    numbering.Assign(net.InteriorNodeCount + s - net.NonIoItemCount, table[s].DnNode);
  if (c.pumps > 0) {
    notes.Progress(CompileMessage::AssigningPumpNodes);
    for (int s = 1; s <= count; ++s) {
      if (table[s].EType != TypePump) continue;
      numbering.Offer(table[s].UpNode);
      numbering.Offer(table[s].DnNode);
    }
  }
  notes.Progress(CompileMessage::AssigningOtherNodes);
  for (int s = 1; s <= count; ++s) {
    if (table[s].EType == TypePump || table[s].EType == TypeInOut) continue;
    numbering.Offer(table[s].UpNode);
    numbering.Offer(table[s].DnNode);
  }

  // Every end of every item that names a node counts, both ends of an inlet/outlet included.
  net.NodeItemCount.fill(0);
  for (int k = 1; k <= net.CompiledNodeCount; ++k) {
    const std::string& name = net.CompiledNodes[k];
    for (int s = 1; s <= count; ++s)
      net.NodeItemCount[k] += (table[s].UpNode == name) + (table[s].DnNode == name);
  }
  for (int k = 1; k <= net.CompiledNodeCount; ++k)
    if (net.NodeItemCount[k] < 2)
      notes.Warning(CompileMessage::NodeWithOneItem, net.CompiledNodes[k]);

  // Each item counted once here and twice above has both of its ends on the node.
  notes.Progress(CompileMessage::FormingNodeItemArray);
  for (int k = 1; k <= net.CompiledNodeCount; ++k) {
    const std::string& name = net.CompiledNodes[k];
    int ends = 0;
    for (int s = 1; s <= count; ++s) {
      if (table[s].UpNode == name) {
        net.UpIndex[s] = k;
        ++ends;
      } else if (table[s].DnNode == name) {
        net.DownIndex[s] = k;
        ++ends;
      }
    }
    if (ends != net.NodeItemCount[k]) return notes.Fail(CompileMessage::NodeDataError, {}, name);
  }

  // One triple (neighbour, slot, LinkCode) per item end at each interior node, node after node.
  net.NodeItemList.fill(0);
  const int interior = std::min(net.InteriorNodeCount, net.CompiledNodeCount);
  int p = 1;
  for (int k = 1; k <= interior; ++k) {
    const std::string& name = net.CompiledNodes[k];
    for (int s = 1; s <= count && p + 2 <= NodeItemListSize; ++s) {
      int neighbour = 0;
      bool leaves = false;
      if (table[s].UpNode == name) {
        neighbour = net.DownIndex[s];
        leaves = true;
      } else if (table[s].DnNode == name) {
        neighbour = net.UpIndex[s];
      } else {
        continue;
      }
      net.NodeItemList[p] = neighbour;
      net.NodeItemList[p + 1] = s;
      net.NodeItemList[p + 2] =
          LinkCodeOf(table[s].EType, leaves, neighbour > net.InteriorNodeCount);
      p += 3;
    }
  }

  for (int s = 1; s <= count; ++s)
    net.CompiledItems[s] = {table[s].EType, table[s].UpNode, table[s].DnNode};
  net.CompiledItemCount = count;
  m.NotCompiled = 0;
  notes.Success();
  return true;
}

}  // namespace vorta::reference
