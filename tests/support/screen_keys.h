// Test support for the data-entry screens: key lists written the way a user types them, and an
// App on a recording console that runs one screen.
#pragma once

#include <string_view>
#include <vector>

#include "support/recording_console.h"
#include "platform/keys.h"

namespace vorta::test {

class KeyList {
 public:
  KeyList& Type(std::string_view text) {
    for (char c : text) keys.push_back(Ordinary(c));
    return *this;
  }
  KeyList& Enter(int n = 1) { return Repeat(Ordinary(KeyEnter), n); }
  KeyList& Esc() { return Repeat(Ordinary(KeyEsc), 1); }
  KeyList& Backspace(int n = 1) { return Repeat(Ordinary(KeyBackspace), n); }
  KeyList& Up(int n = 1) { return Repeat(Extended(KeyUp), n); }
  KeyList& Down(int n = 1) { return Repeat(Extended(KeyDown), n); }
  KeyList& Home() { return Repeat(Extended(KeyHome), 1); }
  KeyList& PgUp(int n = 1) { return Repeat(Extended(KeyPgUp), n); }
  KeyList& PgDn(int n = 1) { return Repeat(Extended(KeyPgDn), n); }

  std::vector<Key> keys;

 private:
  KeyList& Repeat(Key k, int n) {
    for (int i = 0; i < n; ++i) keys.push_back(k);
    return *this;
  }
};

}  // namespace vorta::test
