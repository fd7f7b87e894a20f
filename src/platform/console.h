// A console presents the screen grid and delivers keys. Two backends exist: the real terminal
// (ncursesw) and the headless key script used by tests and reproducible sessions.
#pragma once

#include <optional>

#include "platform/keys.h"
#include "platform/screen.h"

namespace vorta {

class Console {
 public:
  virtual ~Console() = default;
  // Shows the grid as it is now (only what changed needs to be sent).
  virtual void Present(const Screen& screen) = 0;
  // The next key: waits for one when `wait` is true, otherwise returns nothing if none is pending.
  virtual std::optional<Key> ReadKey(bool wait) = 0;
  // The PC speaker beep.
  virtual void Beep() = 0;
  // A short pause (window animation); headless consoles return at once.
  virtual void Pause(int milliseconds) = 0;
  // The program is ending; the console sees the final screen.
  virtual void Finish(const Screen& screen) { (void)screen; }
};

// Thrown by a console whose input has ended (the key script is used up, the terminal is gone,
// or a signal asked the program to end): the program stops wherever it is.
struct InputEnded {
  int signal = 0;  // the signal that asked for the end (SIGTERM, SIGHUP), or 0
};

}  // namespace vorta
