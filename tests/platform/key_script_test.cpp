/*
 * Parses small key scripts and plays them through a ScriptConsole in place of a keyboard. The
 * parser tests check the steps, the key names and the error texts. The console tests depend on the
 * order of calls: polling reads, ReadKey(false), and waiting reads, ReadKey(true), use up the same
 * list of steps, so each expected key follows from the reads before it.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorta {
namespace {

// A parse error is recorded as a test failure but does not stop the test; the caller gets an empty
// script and must check sizes before indexing.
KeyScript Parse(const std::string& text) {
  std::string error;
  std::optional<KeyScript> s = ParseKeyScript(text, error);
  EXPECT_TRUE(s.has_value()) << error;
  return s.value_or(KeyScript{});
}

TEST(KeyScript, MalformedLinesNameTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"snap\nkey Enterr\n", "line 2: unknown key name 'Enterr'"},
      {"# comment\n\npress x\n", "line 3: unknown directive 'press'"},
      {"key Down x\n", "line 1: bad repeat count 'x'"},
      {"type\n", "line 1: 'type' needs a text"},
      {"snap now\n", "line 1: unexpected text after 'snap'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.text, error).has_value()) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(KeyScript, TypeKeepsBlanksAndKeyRepeats) {
  // One blank after 'type' is the separator and the rest is text, so "type  a b " leaves " a b ",
  // five keys. A repeat count adds keys to its own step, not further steps.
  KeyScript s = Parse("type  a b \nkey f10 2\nkey PGDN\n");
  ASSERT_EQ(s.steps.size(), 3u);
  ASSERT_EQ(s.steps[0].keys.size(), 5u);
  EXPECT_EQ(s.steps[0].keys[0], Ordinary(' '));
  EXPECT_EQ(s.steps[0].keys[4], Ordinary(' '));
  EXPECT_EQ(s.steps[1].keys, (std::vector<Key>{Extended(KeyF10), Extended(KeyF10)}));
  EXPECT_EQ(s.steps[2].keys, std::vector<Key>{Extended(KeyPgDn)});
}

// Every key name a script may use, in any case, with the key it stands for.
TEST(KeyScript, EveryKeyNameGivesItsKey) {
  struct Case {
    const char* name;
    Key key;
  };
  const Case cases[] = {
      {"Enter", Ordinary(13)}, {"Esc", Ordinary(27)},    {"Backspace", Ordinary(8)},
      {"Tab", Ordinary(9)},    {"Up", Extended('H')},    {"Down", Extended('P')},
      {"Left", Extended('K')}, {"Right", Extended('M')}, {"Home", Extended('G')},
      {"End", Extended('O')},  {"PgUp", Extended('I')},  {"PgDn", Extended('Q')},
      {"Ins", Extended('R')},  {"Del", Extended('S')},   {"F1", Extended(';')},
      {"F2", Extended('<')},   {"F3", Extended('=')},    {"F4", Extended('>')},
      {"F5", Extended('?')},   {"F6", Extended('@')},    {"F7", Extended('A')},
      {"F8", Extended('B')},   {"F9", Extended('C')},    {"F10", Extended('D')},
      {"eNTER", Ordinary(13)}, {"pgdn", Extended('Q')},  {"f10", Extended('D')},
  };
  for (const Case& c : cases) {
    // The first line tests the default count of one, the second an explicit count of three.
    KeyScript s = Parse(std::string("key ") + c.name + "\nkey " + c.name + " 3\n");
    ASSERT_EQ(s.steps.size(), 2u) << c.name;
    EXPECT_EQ(s.steps[0].keys, std::vector<Key>{c.key}) << c.name;
    EXPECT_EQ(s.steps[1].keys, std::vector<Key>(3, c.key)) << c.name;
  }
  std::string error;
  EXPECT_FALSE(ParseKeyScript("key F11\n", error).has_value());
  EXPECT_EQ(error, "line 1: unknown key name 'F11'");
}

TEST(ScriptConsole, PollsSeeOnlyPollKeysAndWaitsTakeEverything) {
  std::ostringstream out;
  ScriptConsole c(Parse("poll hH\ntype x\npoll Q\n"), out, false);
  EXPECT_EQ(c.ReadKey(false), Ordinary('h'));
  EXPECT_EQ(c.ReadKey(false), Ordinary('H'));
  // The poll gets nothing and does not skip the step either, so the 'Q' behind it stays out of
  // reach until a waiting read has taken the 'x'.
  EXPECT_EQ(c.ReadKey(false), std::nullopt);  // "type x" waits for a waiting read
  EXPECT_EQ(c.ReadKey(false), std::nullopt);
  EXPECT_EQ(c.ReadKey(true), Ordinary('x'));
  EXPECT_EQ(c.ReadKey(true), Ordinary('Q'));  // a waiting read takes poll keys too
  // With the script used up, a waiting read throws, as no key could ever arrive.
  EXPECT_THROW(c.ReadKey(true), InputEnded);
}

TEST(ScriptConsole, SnapshotsAreTakenAtWaitingReads) {
  std::ostringstream out;
  Screen screen;
  screen.PutText(1, 1, "\xC9\xCD", ColorAttr(15, 2));
  screen.cursorRow = 6;
  screen.cursorCol = 27;
  ScriptConsole c(Parse("snap\nkey Esc\n"), out, true);
  // ReadKey is given no screen, so the one to be written has to be presented first.
  c.Present(screen);
  EXPECT_EQ(c.ReadKey(false), std::nullopt);
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(c.ReadKey(true), Ordinary(KeyEsc));
  c.Finish(screen);
  std::istringstream lines(out.str());
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "=== snapshot 1");
  std::getline(lines, line);
  EXPECT_EQ(line, "╔═" + std::string(78, ' '));
  // The first text row has been read; this skips the other 24 of the 25, and the next line is the
  // first attribute row.
  for (int i = 0; i < 24; ++i) std::getline(lines, line);
  std::getline(lines, line);
  // Each cell is two hex digits, background first: colour 15 on 2 gives 2f for the two cells
  // written, and the third keeps the screen's own 17. The full row is 80 cells, 160 digits.
  EXPECT_EQ(line.substr(0, 6), "2f2f17");
  EXPECT_EQ(line.size(), 160u);
  for (int i = 0; i < 24; ++i) std::getline(lines, line);
  std::getline(lines, line);
  EXPECT_EQ(line, "--- cursor 6,27");
  std::getline(lines, line);
  // The script asks for one snapshot only; the second comes from Finish.
  EXPECT_EQ(line, "=== snapshot 2");
}

}  // namespace
}  // namespace vorta
