/*
 * Checks that Keyboard gives trapped function keys to a handler and not to the code that reads
 * keys. Keys come from a Console, either a played script or a plain queue, and pass through Wait
 * or Poll, which call the handler and then go on to the next key.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/key_script.h"

namespace vorta {
namespace {

// Traps F1 and F4 only, so other function keys can show the untrapped path. Members are destroyed
// in reverse order, so the keyboard goes before the console, screen and stream it was set up with.
struct TrapFixture {
  explicit TrapFixture(const std::string& script) {
    std::string error;
    // The parse result is used unchecked, so the script passed in must be valid.
    console = std::make_unique<ScriptConsole>(*ParseKeyScript(script, error), out, false);
    keyboard = std::make_unique<Keyboard>(*console, screen);
    keyboard->SetTrap(1, true);
    keyboard->SetTrap(4, true);
    keyboard->SetTrapping(true);
  }
  std::ostringstream out;
  Screen screen;
  std::unique_ptr<ScriptConsole> console;
  std::unique_ptr<Keyboard> keyboard;
};

TEST(Keyboard, TrappedKeysNeverReachTheReader) {
  TrapFixture f("key F1\nkey F2\ntype a\n");
  std::vector<int> calls;
  f.keyboard->SetHandler([&](int n) { calls.push_back(n); });
  EXPECT_EQ(f.keyboard->Wait(), Extended(KeyF2));  // not trapped: delivered
  EXPECT_EQ(f.keyboard->Wait(), Ordinary('a'));
  EXPECT_EQ(calls, std::vector<int>{1});
}

// Delivers its queued keys to polls as well as to waiting reads.
class QueueConsole : public Console {
 public:
  explicit QueueConsole(std::vector<Key> keys) : keys_(std::move(keys)) {}
  void Present(const Screen&) override {}
  // Ignores whether the read waits. ScriptConsole would keep `key` and `type` steps from a poll,
  // so the poll test needs this class.
  std::optional<Key> ReadKey(bool) override {
    if (next_ >= keys_.size()) return std::nullopt;
    return keys_[next_++];
  }
  void Beep() override {}
  void Pause(int) override {}

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

TEST(Keyboard, PollsTrapToo) {
  QueueConsole console({Extended(KeyF1), Ordinary('H')});
  Screen screen;
  Keyboard keyboard(console, screen);
  std::vector<int> calls;
  keyboard.SetHandler([&](int n) { calls.push_back(n); });
  keyboard.SetTrap(1, true);
  keyboard.SetTrapping(true);
  // One call takes both keys: F1 goes to the handler and H is returned.
  EXPECT_EQ(keyboard.Poll(), Ordinary('H'));
  EXPECT_EQ(keyboard.Poll(), std::nullopt);
  EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(Keyboard, RunningHandlerHoldsBackItsOwnKeyAndKeepsOthersLive) {
  // F1 opens a handler that reads keys: F4 inside it runs at once; F1 inside it is held back
  // and its handler runs again after it returns.
  TrapFixture f("key F1\nkey F4\nkey F1\ntype a\ntype b\ntype c\n");
  std::vector<std::string> log;
  f.keyboard->SetHandler([&](int n) {
    log.push_back("start " + std::to_string(n));
    // This inner Wait meets F4 and the second F1 before it returns the a.
    if (n == 1) log.push_back(std::string("read ") + f.keyboard->Wait().code);
    log.push_back("end " + std::to_string(n));
  });
  // The handler used up a and b in its two runs, so c is the first key left for the outer read.
  EXPECT_EQ(f.keyboard->Wait(), Ordinary('c'));
  EXPECT_EQ(log, (std::vector<std::string>{"start 1", "start 4", "end 4", "read a", "end 1",
                                           "start 1", "read b", "end 1"}));
}

}  // namespace
}  // namespace vorta
