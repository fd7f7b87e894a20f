#include "platform/keyboard.h"

namespace vorta {

bool Keyboard::Trap(Key k) {
  int n = FunctionKeyNumber(k);
  if (n == 0 || !trapping_ || !trapped_[n] || !handler_) return false;
  if (running_[n]) {
    // Its own handler is running: the key is held back and acted on once the handler returns.
    pending_[n] = true;
    return true;
  }
  // The handler may leave by an exception (the F10 exit and restart); the hold is lifted then too.
  struct Hold {
    bool& running;
    bool& pending;
    ~Hold() { running = pending = false; }
  } hold{running_[n], pending_[n]};
  do {
    running_[n] = true;
    pending_[n] = false;
    handler_(n);
  } while (pending_[n] && trapping_);
  return true;
}

Key Keyboard::Wait() {
  for (;;) {
    console_->Present(*screen_);
    std::optional<Key> k = console_->ReadKey(true);
    if (!k) continue;
    if (!Trap(*k)) return *k;
  }
}

std::optional<Key> Keyboard::Poll() {
  for (;;) {
    console_->Present(*screen_);
    std::optional<Key> k = console_->ReadKey(false);
    if (!k) return std::nullopt;
    if (!Trap(*k)) return k;
  }
}

void Keyboard::ResetTraps() {
  trapping_ = false;
  trapped_.fill(false);
  running_.fill(false);
  pending_.fill(false);
  handler_ = nullptr;
}

void WaitKey(Keyboard& keyboard) { (void)keyboard.Wait(); }

}  // namespace vorta
