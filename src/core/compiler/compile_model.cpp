#include "core/compiler/compile_model.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/compiler/equipment_sort.h"
#include "core/compiler/node_name_index.h"

namespace vorta {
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
    failure_ = {CompileNoteKind::Failure, message, std::move(item), std::move(node)};
    Send(failure_);
    return false;
  }
  const CompileNote& Failure() const { return failure_; }
  void Success() { Send({CompileNoteKind::Success, CompileMessage::ModelCompiled, {}, {}}); }

 private:
  void Send(const CompileNote& note) {
    if (sink_) sink_(note);
  }
  const CompileSink& sink_;
  CompileNote failure_{CompileNoteKind::Failure, CompileMessage::NoData, {}, {}};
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

// How many distinct node names the equipment names: an inlet/outlet its downstream node, every
// other item its upstream and its downstream node.
int CountNodeNames(const NetworkModel& m, const NodeNameIndex& index, int count) {
  std::vector<bool> named(static_cast<std::size_t>(index.NameCount()), false);
  int names = 0;
  auto offer = [&](int id) {
    if (named[static_cast<std::size_t>(id)]) return;
    named[static_cast<std::size_t>(id)] = true;
    ++names;
  };
  for (int s = 1; s <= count; ++s) {
    if (m.EquipmentTable[s].EType != TypeInOut) offer(index.UpId(s));
    offer(index.DnId(s));
  }
  return names;
}

// The first inlet/outlet slot whose downstream node a later inlet/outlet slot shares, or 0: the
// first whose downstream node two of them name (had an earlier one shared it, that one came first).
int FirstTiedInOut(const NodeNameIndex& index, int firstIo, int count) {
  std::vector<int> named(static_cast<std::size_t>(index.NameCount()), 0);
  for (int s = firstIo; s <= count; ++s) ++named[static_cast<std::size_t>(index.DnId(s))];
  for (int s = firstIo; s <= count; ++s)
    if (named[static_cast<std::size_t>(index.DnId(s))] > 1) return s;
  return 0;
}

// Compiled node numbers as they are handed out, by name id. A number outside the table (possible
// only when the counters disagree with the table) is not given; a number given twice names the
// node it was given last.
class NodeNumbering {
 public:
  NodeNumbering(CompiledNetwork& net, const NodeNameIndex& index)
      : net_(net), holders_(static_cast<std::size_t>(index.NameCount()), 0) {
    net_.CompiledNodes.fill("");
  }

  void Assign(int k, const std::string& name, int id) {
    if (k < 1 || k > MaxCompiledNodes) return;
    if (given_[k]) --holders_[static_cast<std::size_t>(idAt_[k])];
    net_.CompiledNodes[k] = name;
    idAt_[k] = id;
    given_[k] = true;
    ++holders_[static_cast<std::size_t>(id)];
  }
  // Gives the next interior number to a name that has none yet.
  void Offer(const std::string& name, int id) {
    if (holders_[static_cast<std::size_t>(id)] > 0) return;
    Assign(nextInterior_++, name, id);
  }

 private:
  CompiledNetwork& net_;
  std::array<bool, MaxCompiledNodes + 1> given_{};
  std::array<int, MaxCompiledNodes + 1> idAt_{};
  std::vector<int> holders_;  // per name id: how many given numbers name it
  int nextInterior_ = 1;
};

// The LinkCode of an item end at an interior node: `leaves` when the item's upstream end is the
// node, `boundary` when the neighbour is an inlet/outlet node.
int LinkCodeOf(int type, bool leaves, bool boundary) {
  if (type != TypePump) return boundary ? LinkBoundary : LinkInterior;
  if (leaves) return boundary ? LinkPumpSuctionBoundary : LinkPumpSuction;
  return boundary ? LinkPumpDischargeBoundary : LinkPumpDischarge;
}

// The steps of the compile; false when one fails (notes.Failure() then says which).
bool CompileSteps(NetworkModel& m, CompiledNetwork& net, Notes& notes) {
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
  // From here on the table keeps its order, and node names are found through the index.
  const NodeNameIndex index(m, count);
  const int names = CountNodeNames(m, index, count);
  if (names > MaxCompiledNodes) return notes.Fail(CompileMessage::TooManyNodes);
  net.CompiledNodeCount = names;

  net.InteriorNodeCount = net.CompiledNodeCount - c.inOuts;
  if (net.InteriorNodeCount == 0) return notes.Fail(CompileMessage::InvalidNetwork);

  notes.Progress(CompileMessage::AssigningInOutNodes);
  if (const int i = FirstTiedInOut(index, net.FirstIoItem, count))
    return notes.Fail(CompileMessage::InOutletsTied, {}, table[i].DnNode);

  // Inlet/outlet nodes take the numbers after the interior ones, in inlet/outlet slot order;
  // interior numbers go to the pumps' nodes first, then to those of the pipes and valves.
  NodeNumbering numbering(net, index);
  for (int s = net.FirstIoItem; s <= count; ++s)
    numbering.Assign(net.InteriorNodeCount + s - net.NonIoItemCount, table[s].DnNode,
                     index.DnId(s));
  if (c.pumps > 0) {
    notes.Progress(CompileMessage::AssigningPumpNodes);
    for (int s = 1; s <= count; ++s) {
      if (table[s].EType != TypePump) continue;
      numbering.Offer(table[s].UpNode, index.UpId(s));
      numbering.Offer(table[s].DnNode, index.DnId(s));
    }
  }
  notes.Progress(CompileMessage::AssigningOtherNodes);
  for (int s = 1; s <= count; ++s) {
    if (table[s].EType == TypePump || table[s].EType == TypeInOut) continue;
    numbering.Offer(table[s].UpNode, index.UpId(s));
    numbering.Offer(table[s].DnNode, index.DnId(s));
  }

  // Every end of every item that names a node counts, both ends of an inlet/outlet included.
  std::array<int, MaxCompiledNodes + 1> nodeId{};  // the name id of each compiled node, or -1
  net.NodeItemCount.fill(0);
  for (int k = 1; k <= net.CompiledNodeCount; ++k) {
    nodeId[k] = index.Find(net.CompiledNodes[k]);
    if (nodeId[k] >= 0) net.NodeItemCount[k] = index.Ends(nodeId[k]);
  }
  for (int k = 1; k <= net.CompiledNodeCount; ++k)
    if (net.NodeItemCount[k] < 2)
      notes.Warning(CompileMessage::NodeWithOneItem, net.CompiledNodes[k]);

  // Each item counted once here and twice above has both of its ends on the node.
  notes.Progress(CompileMessage::FormingNodeItemArray);
  for (int k = 1; k <= net.CompiledNodeCount; ++k) {
    const std::span<const int> slots = index.Slots(nodeId[k]);
    for (const int s : slots) {
      if (index.UpId(s) == nodeId[k]) {
        net.UpIndex[s] = k;
      } else {
        net.DownIndex[s] = k;
      }
    }
    if (static_cast<int>(slots.size()) != net.NodeItemCount[k])
      return notes.Fail(CompileMessage::NodeDataError, {}, net.CompiledNodes[k]);
  }

  // One triple (neighbour, slot, LinkCode) per item end at each interior node, node after node.
  net.NodeItemList.fill(0);
  const int interior = std::min(net.InteriorNodeCount, net.CompiledNodeCount);
  int p = 1;
  for (int k = 1; k <= interior; ++k) {
    for (const int s : index.Slots(nodeId[k])) {
      if (p + 2 > NodeItemListSize) break;
      const bool leaves = index.UpId(s) == nodeId[k];
      const int neighbour = leaves ? net.DownIndex[s] : net.UpIndex[s];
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

}  // namespace

Status CompileNetwork(NetworkModel& m, CompiledNetwork& net, const CompileSink& sink) {
  Notes notes(sink);
  if (CompileSteps(m, net, notes)) return {};
  const CompileNote& failure = notes.Failure();
  return {.code = StatusCode::NotCompiled,
          .text = CompileNoteText(failure),
          .element = failure.item,
          .node = failure.node,
          .place = !failure.item.empty()   ? StatusPlace::Element
                   : !failure.node.empty() ? StatusPlace::Node
                                           : StatusPlace::None};
}

bool MatchesCompiledItems(const NetworkModel& model, const CompiledNetwork& net) {
  if (net.CompiledItemCount < 0 || net.CompiledItemCount != model.EquipmentCount ||
      net.CompiledItemCount > MaxEquipment)
    return false;
  for (int s = 1; s <= net.CompiledItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    if (!(net.CompiledItems[s] == CompiledNetwork::ItemEnds{e.EType, e.UpNode, e.DnNode}))
      return false;
  }
  return true;
}

CompileSink CollectNotes(std::vector<CompileNote>& notes) {
  return [&notes](const CompileNote& note) { notes.push_back(note); };
}

std::string CompileNoteText(const CompileNote& note) {
  switch (note.message) {
    case CompileMessage::SortingData: return "SORTING DATA";
    case CompileMessage::CountingNodes: return "COUNTING NODES";
    case CompileMessage::AssigningInOutNodes: return "ASSIGNING IN/OUTLET NODES";
    case CompileMessage::AssigningPumpNodes: return "ASSIGNING PUMP NODES";
    case CompileMessage::AssigningOtherNodes: return "ASSIGNING REMAINDER OF NODES";
    case CompileMessage::FormingNodeItemArray: return "FORMING NODE ITEM ARRAY";
    case CompileMessage::NodeWithOneItem: return "NODE " + note.node + " HAS ONLY ONE ITEM";
    case CompileMessage::NoData: return "NO DATA Enter equipment and node data and try to Compile.";
    case CompileMessage::ItemWithoutType: return "EQUIPMENT " + note.item + " HAS NO TYPE";
    case CompileMessage::NoInOutlets: return "NO IN/OUTLETS";
    case CompileMessage::TooManyNodes: return "TOO MANY NODES";
    case CompileMessage::InvalidNetwork: return "INVALID NETWORK";
    case CompileMessage::InOutletsTied: return "IN/OUTLETS TIED AT NODE " + note.node;
    case CompileMessage::NodeDataError: return "NODE DATA ERROR AT NODE " + note.node;
    case CompileMessage::ModelCompiled: return "MODEL COMPILED";
  }
  return {};
}

std::vector<std::string> CompileWarningTexts(const std::vector<CompileNote>& notes) {
  std::vector<std::string> texts;
  std::vector<std::string> deadEnds;
  std::size_t deadEndLine = 0;
  for (const CompileNote& note : notes) {
    if (note.kind != CompileNoteKind::Warning) continue;
    if (note.message == CompileMessage::NodeWithOneItem) {
      if (deadEnds.empty()) {
        deadEndLine = texts.size();
        texts.emplace_back();
      }
      deadEnds.push_back(note.node);
      continue;
    }
    texts.push_back(CompileNoteText(note));
  }
  if (deadEnds.size() == 1) {
    texts[deadEndLine] = "NODE " + deadEnds.front() + " HAS ONLY ONE ITEM";
  } else if (!deadEnds.empty()) {
    std::string names;
    for (const std::string& n : deadEnds) names += (names.empty() ? "" : ", ") + n;
    texts[deadEndLine] = "NODES " + names + " HAVE ONLY ONE ITEM";
  }
  return texts;
}

}  // namespace vorta
