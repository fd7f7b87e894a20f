// The model compile without any window: checks the equipment of a NetworkModel, reorders the
// equipment table in place (pumps, pipes, valves, then inlets/outlets, each group in NameOrder),
// numbers the nodes and builds the incidence structures of a CompiledNetwork.
//
// Progress steps and messages go to a sink the caller supplies, each as a CompileNote: what
// happened (a CompileMessage) and the item or node it names. The compile window lays them out
// (CompileModel in screens/compile_screen.h); batch callers and tests collect them and word them
// with CompileNoteText.
//
// Use:
//   std::vector<CompileNote> notes;
//   Status compiled = CompileNetwork(model, net, CollectNotes(notes));
// On success `model.NotCompiled` is 0 and the last note is the Success note. On failure the
// last note is the Failure note naming the fault, `NotCompiled` is unchanged, the equipment
// table keeps the order the grouping gave it (when grouping was reached) and the structures
// written before the failure keep their new values. Warnings do not stop the compile.
//
// The type counters are trusted as they stand (a counter that disagrees with the table leaves
// its group unsorted and the numbering meaningless); a counter below 0 counts as 0 and one above
// MaxEquipment as MaxEquipment, so that nothing is read or written outside a table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/status.h"

namespace vorta {

enum class CompileNoteKind {
  Progress,  // a step has begun
  Warning,   // the compile goes on
  Failure,   // the compile ends here
  Success,   // the compile is done
};

enum class CompileMessage {
  // Progress, in the order of the steps; SortingData once per sorted group.
  SortingData,
  CountingNodes,
  AssigningInOutNodes,
  AssigningPumpNodes,
  AssigningOtherNodes,
  FormingNodeItemArray,
  // Warning.
  NodeWithOneItem,  // node
  // Failures.
  NoData,
  ItemWithoutType,  // item
  NoInOutlets,
  TooManyNodes,
  InvalidNetwork,  // every node is an inlet/outlet node
  InOutletsTied,   // node: two inlets/outlets share it
  NodeDataError,   // node: an item has both ends on it
  // Success.
  ModelCompiled,
};

struct CompileNote {
  CompileNoteKind kind = CompileNoteKind::Progress;
  CompileMessage message = CompileMessage::SortingData;
  std::string item;  // the equipment item the message names, or empty
  std::string node;  // the node the message names, or empty
  bool operator==(const CompileNote&) const = default;
};

using CompileSink = std::function<void(const CompileNote&)>;

// Runs the whole compile. Returns an ok Status, or NotCompiled with the failure note in words
// (CompileNoteText) and the item or node it names.
Status CompileNetwork(NetworkModel& model, CompiledNetwork& net, const CompileSink& sink);

// A sink that appends every note to `notes`.
CompileSink CollectNotes(std::vector<CompileNote>& notes);

// The note in words, on one line: "IN/OUTLETS TIED AT NODE A", "NO DATA Enter equipment and node
// data and try to Compile.". The compile window shows the same words.
std::string CompileNoteText(const CompileNote& note);

// The warnings among `notes` as a batch command prints them, one text a line: the nodes with
// only one item gathered into one line at the first one's place ("NODE D HAS ONLY ONE ITEM",
// "NODES D, E, F HAVE ONLY ONE ITEM"), the other warnings as CompileNoteText words them.
std::vector<std::string> CompileWarningTexts(const std::vector<CompileNote>& notes);

}  // namespace vorta
