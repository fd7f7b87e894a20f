/*
 * Maps each compile note to rows, a clear flag and a prompt without touching the window; the
 * compile screen draws the result.
 */
#include "screens/compile_window_layout.h"

namespace vorta {
namespace {

// The prompt stays empty, which tells the compile screen to go on without waiting for a key.
CompileWindowNote ProgressLine(const CompileNote& note, int row, bool clear = false) {
  return {note.kind, clear, {{row, CompileNoteText(note)}}, {}};
}

}  // namespace

CompileWindowNote CompileWindowLayout(const CompileNote& note) {
  switch (note.message) {
    case CompileMessage::SortingData: return ProgressLine(note, 1);
    case CompileMessage::CountingNodes: return ProgressLine(note, 2, true);
    case CompileMessage::AssigningInOutNodes: return ProgressLine(note, 3);
    case CompileMessage::AssigningPumpNodes: return ProgressLine(note, 2, true);
    case CompileMessage::AssigningOtherNodes: return ProgressLine(note, 4);
    case CompileMessage::FormingNodeItemArray: return ProgressLine(note, 5);
    // The three lines are written out here, while the other notes take their text from
    // CompileNoteText.
    case CompileMessage::NoData:
      return {note.kind,
              true,
              {{2, "NO DATA"}, {3, "Enter equipment and node"}, {4, "data and try to Compile."}},
              CompilePrompt};
    case CompileMessage::NoInOutlets:
    case CompileMessage::InvalidNetwork:
      return {note.kind, true, {{2, CompileNoteText(note)}}, CompilePromptBlanks};
    // A message without a case of its own is still shown and waits for a key.
    default: return {note.kind, true, {{2, CompileNoteText(note)}}, CompilePrompt};
  }
}

}  // namespace vorta
