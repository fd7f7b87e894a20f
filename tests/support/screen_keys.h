// Test support for the data-entry screens: key lists written the way a user types them, and an
// App on a recording console that runs one screen.
#pragma once

#include <gtest/gtest.h>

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

// Runs `screen` on `model` with `keys`; every key must be read, and no window may stay open.
struct ScreenRun {
  ScreenRun(const NetworkModel& model, const KeyList& keys, void (*screen)(App&)) : run(keys.keys) {
    run.app.model = model;
    screen(run.app);
    EXPECT_EQ(run.console.KeysRead(), keys.keys.size());
    EXPECT_EQ(run.app.windows.WindowDepth(), 0);
  }
  NetworkModel& model() { return run.app.model; }
  RecordedApp run;
};

}  // namespace vorta::test
