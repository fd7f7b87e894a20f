// Headless mode: the keyboard is a key script and the screen is only the in-memory grid, written
// out as snapshots.
//
// A script is a text file, one directive a line; blank lines and lines beginning with '#' are
// ignored:
//   type TEXT     every character of TEXT arrives as an ordinary key
//   key NAME [N]  the named key N times (Enter, Esc, Backspace, Tab, Up, Down, Left, Right, Home,
//                 End, PgUp, PgDn, Ins, Del, F1..F10; case-insensitive)
//   poll TEXT     the characters are already waiting when the program next polls without waiting
//   snap          append a snapshot of the screen
// Keys from `type` and `key` are typed only when the program waits for a key; a poll that meets
// one finds the keyboard empty.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace vorta {

struct ScriptStep {
  enum Kind { Keys, Poll, Snap } kind = Keys;
  std::vector<Key> keys;  // for Keys and Poll
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::size_t keyCount = 0;  // keys of all steps
};

// Limits that keep an endless or huge script (/dev/zero, a runaway generator) from filling
// memory: the file's size, one line's length, and the keys of the whole script.
inline constexpr std::size_t MaxScriptBytes = 16u << 20;
inline constexpr std::size_t MaxScriptLineLength = 65536;
inline constexpr std::size_t MaxScriptKeys = 10'000'000;

// Parses a script. On a malformed line returns nothing and sets `error` to a message naming the
// line number.
std::optional<KeyScript> ParseKeyScript(const std::string& text, std::string& error);

// Parses line `number` (its line feed taken off) into `script`; false with `error` ("line N:
// WHY") when it is malformed or the script would hold more than MaxScriptKeys keys.
bool ParseKeyScriptLine(std::string line, int number, KeyScript& script, std::string& error);

// Reads the script file `path` line by line, without waiting for a FIFO or a device. Refused with
// `error` set: a file that cannot be opened or is not a regular file, one larger than
// MaxScriptBytes, a line longer than MaxScriptLineLength, or a malformed line (named).
std::optional<KeyScript> ReadKeyScriptFile(const std::string& path, std::string& error);

// Writes one snapshot: "=== snapshot N", 25 rows of 80 characters in UTF-8, with `attrs` 25 rows
// of 160 lower-case hex digits, then "--- cursor ROW,COL".
void WriteSnapshot(std::ostream& out, int number, const Screen& screen, bool attrs);

class ScriptConsole : public Console {
 public:
  ScriptConsole(KeyScript script, std::ostream& snapshots, bool attrs);

  void Present(const Screen& screen) override { last_ = &screen; }
  std::optional<Key> ReadKey(bool wait) override;
  void Beep() override { ++beeps_; }
  void Pause(int) override {}
  // How often the program beeped (for tests).
  int Beeps() const { return beeps_; }
  // Appends the final snapshot.
  void Finish(const Screen& screen) override;

 private:
  void Snap(const Screen& screen);
  // Takes the snap steps that stand before the next key.
  void TakeSnaps();

  KeyScript script_;
  std::ostream& out_;
  bool attrs_;
  const Screen* last_ = nullptr;
  std::size_t step_ = 0;
  std::size_t pos_ = 0;  // next key within the current step
  int snapshots_ = 0;
  long idlePolls_ = 0;
  int beeps_ = 0;
};

}  // namespace vorta
