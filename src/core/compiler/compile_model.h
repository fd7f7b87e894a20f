// The model compile without any window: checks the equipment of a NetworkModel, reorders the
// equipment table in place (pumps, pipes, valves, then inlets/outlets, each group in NameOrder),
// numbers the nodes and builds the incidence structures of a CompiledNetwork.
//
// Progress lines and messages go to a sink the caller supplies, each as a CompileNote: the
// compile window draws them (CompileModel in compile_screen.h), batch callers and tests collect
// them. A note with a prompt is one the window shows until a key is pressed.
//
// Use:
//   std::vector<CompileNote> notes;
//   bool ok = CompileNetwork(model, net, CollectNotes(notes));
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

namespace vorta {

enum class CompileNoteKind {
  Progress,  // a status line; no prompt
  Warning,   // the compile goes on after the key
  Failure,   // the compile ends here
  Success,   // the compile is done
};

struct CompileLine {
  int row = 0;  // window row of the 40-column compile window
  std::string text;
  bool operator==(const CompileLine&) const = default;
};

struct CompileNote {
  CompileNoteKind kind = CompileNoteKind::Progress;
  bool clear = false;  // the window is cleared before the lines are printed
  std::vector<CompileLine> lines;  // printed centred on their rows
  std::string prompt;  // bottom-frame prompt, shown while waiting for a key; empty for progress
  bool operator==(const CompileNote&) const = default;
};

using CompileSink = std::function<void(const CompileNote&)>;

// The two bottom prompts of the compile's messages (some messages carry the blanks, some not).
inline constexpr const char* CompilePrompt = "Press Any Key to Continue";
inline constexpr const char* CompilePromptBlanks = " Press Any Key to Continue ";

// Runs the whole compile; returns true on success.
bool CompileNetwork(NetworkModel& model, CompiledNetwork& net, const CompileSink& sink);

// A sink that appends every note to `notes`.
CompileSink CollectNotes(std::vector<CompileNote>& notes);

// The lines of a note joined by single blanks ("NO DATA Enter equipment and node data and try to
// Compile."), for callers that report in one line.
std::string CompileNoteText(const CompileNote& note);

}  // namespace vorta
