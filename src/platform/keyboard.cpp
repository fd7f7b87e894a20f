#include "platform/keyboard.h"

namespace vorta {

bool Keyboard::Trap(Key k) {
  int n = FunctionKeyNumber(k);
  if (n == 0 || !trapping_ || !trapped_[n] || running_[n] || !handler_) return false;
  // The handler may leave by an exception (the F10 exit and restart); the hold is lifted then too.
  struct Hold {
    bool& flag;
    ~Hold() { flag = false; }
  } hold{running_[n] = true};
  handler_(n);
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
  handler_ = nullptr;
}

void WaitKey(Keyboard& keyboard) { (void)keyboard.Wait(); }

}  // namespace vorta
