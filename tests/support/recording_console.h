// Test support for the shell: a console that hands out a fixed list of keys and keeps a copy of
// the screen as it stood each time the program waited for a key, so a test can look at a window
// while it was open and compare the screens before and after it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "app/app.h"

namespace vorta::test {

class RecordingConsole : public Console {
 public:
  explicit RecordingConsole(std::vector<Key> keys) : keys_(std::move(keys)) {}

  void Present(const Screen& screen) override { last_ = &screen; }
  std::optional<Key> ReadKey(bool wait) override {
    if (!wait) return std::nullopt;  // nothing is ever pending for a poll
    if (next_ >= keys_.size()) throw InputEnded{};
    seen.push_back(last_ ? *last_ : Screen{});
    return keys_[next_++];
  }
  void Beep() override { ++beeps; }
  void Pause(int) override {}

  // seen[i]: the screen when key i was read.
  std::vector<Screen> seen;
  int beeps = 0;
  std::size_t KeysRead() const { return next_; }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  const Screen* last_ = nullptr;
};

// An App on a recording console.
struct RecordedApp {
  explicit RecordedApp(std::vector<Key> keys) : console(std::move(keys)), app(console) {}
  RecordingConsole console;
  App app;
};

inline bool SameScreen(const Screen& a, const Screen& b) {
  return a.cells == b.cells && a.cursorRow == b.cursorRow && a.cursorCol == b.cursorCol &&
         a.textAttr == b.textAttr;
}

// `count` characters of a screen row from `col`.
inline std::string RowText(const Screen& s, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count && c <= ScreenCols; ++c)
    text += static_cast<char>(s.At(row, c).ch);
  return text;
}

inline Key F(int n) { return Extended(static_cast<char>(KeyF1 + n - 1)); }
inline constexpr Key kEnter{KeyEnter, false};

}  // namespace vorta::test
