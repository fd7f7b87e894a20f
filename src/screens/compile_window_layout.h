// Where the compile window shows each note of the compile: the rows of its lines, whether the
// window is cleared first, and the bottom prompt of a note that waits for a key.
#pragma once

#include <string>
#include <vector>

#include "core/compiler/compile_model.h"

namespace vorta {

// The two bottom prompts of the compile's messages (some messages carry the blanks, some not).
inline constexpr const char* CompilePrompt = "Press Any Key to Continue";
inline constexpr const char* CompilePromptBlanks = " Press Any Key to Continue ";

struct CompileLine {
  int row = 0;  // window row of the 40-column compile window
  std::string text;
  bool operator==(const CompileLine&) const = default;
};

struct CompileWindowNote {
  CompileNoteKind kind = CompileNoteKind::Progress;
  bool clear = false;              // the window is cleared before the lines are printed
  std::vector<CompileLine> lines;  // printed centred on their rows
  std::string prompt;  // bottom-frame prompt, shown while waiting for a key; empty for progress
  bool operator==(const CompileWindowNote&) const = default;
};

// Input: a note of the compile. Output: how the compile window shows it. Progress steps go on
// rows 1 to 5 (counting the nodes and assigning the pumps' nodes clear the window first); every
// message is cleared onto row 2 and waits for a key, "NO DATA" on three rows.
CompileWindowNote CompileWindowLayout(const CompileNote& note);

}  // namespace vorta
