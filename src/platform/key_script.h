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
};

// Parses a script. On a malformed line returns nothing and sets `error` to a message naming the
// line number.
std::optional<KeyScript> ParseKeyScript(const std::string& text, std::string& error);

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
