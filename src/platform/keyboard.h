// The one place every key the program reads passes through. Function-key trapping lives here:
// when trapping is on for a key, the key is consumed and its handler runs; the reader never
// sees it. While a handler runs its own key is held back (consumed, and its handler runs once
// more after it returns); the other trapped keys stay live.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "platform/console.h"

namespace vorta {

class Keyboard {
 public:
  using Handler = std::function<void(int functionKey)>;

  Keyboard(Console& console, const Screen& screen) : console_(&console), screen_(&screen) {}

  // Waits for a key (the screen is presented first).
  Key Wait();
  // Returns a pending key without waiting, or nothing.
  std::optional<Key> Poll();

  // Trapping of function keys 1..10; the handler receives the key number.
  void SetTrap(int functionKey, bool on) { trapped_.at(functionKey) = on; }
  void SetHandler(Handler h) { handler_ = std::move(h); }
  void SetTrapping(bool on) { trapping_ = on; }
  bool Trapping() const { return trapping_; }
  void ResetTraps();

  void Beep() { console_->Beep(); }
  Console& GetConsole() { return *console_; }

 private:
  // True when the key was trapped and its handler has run.
  bool Trap(Key k);

  Console* console_;
  const Screen* screen_;
  bool trapping_ = false;
  std::array<bool, 11> trapped_{};
  std::array<bool, 11> running_{};
  std::array<bool, 11> pending_{};
  Handler handler_;
};

// Waits for any key and discards it.
void WaitKey(Keyboard& keyboard);

}  // namespace vorta
