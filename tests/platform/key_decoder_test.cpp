/*
 * Feeds terminal bytes to a KeyDecoder, drains the keys it has ready and compares them with the
 * expected ones as printed text. One table of complete sequences is run twice, whole and byte by
 * byte, and both runs must give the same keys. The other tests cover bytes that stay pending,
 * sequences added by the caller, Latin-1 input and an overlong sequence. No test sleeps: where the
 * escape delay would run out, the test calls Timeout itself.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorta {
namespace {

// Takes keys until Next has none left, so a second call returns only what was completed in
// between. The timeout tests rely on this to tell the keys before a timeout from those after it.
std::vector<Key> Drain(KeyDecoder& d) {
  std::vector<Key> keys;
  while (auto k = d.Next()) keys.push_back(*k);
  return keys;
}

// Timeout is not called here, so bytes still pending when the input ends are missing from the
// result.
std::vector<Key> Decode(const std::string& bytes, bool utf8) {
  KeyDecoder d(utf8);
  d.Feed(bytes);
  return Drain(d);
}

std::string Show(const std::vector<Key>& keys) {
  std::string s;
  for (Key k : keys) {
    s += k.extended ? "ext:" : "ord:";
    // The cast keeps codes above 127 positive: '\x82' shows as 130, where a signed char would give
    // -126.
    s += std::to_string(static_cast<unsigned char>(k.code));
    s += ' ';
  }
  return s;
}

struct Case {
  const char* what;
  // A literal is split after a hex escape when the next character is a hex digit too: "\x1b1"
  // would be read as one escape, not as ESC and '1'.
  std::string bytes;
  std::vector<Key> keys;
};

// These must stay above kComplete, which copies them while it is initialised; objects at namespace
// scope are initialised in order of definition within a file.
const Key Up = Extended(KeyUp), Down = Extended(KeyDown), Left = Extended(KeyLeft),
          Right = Extended(KeyRight), Home = Extended(KeyHome), End = Extended(KeyEnd),
          PgUp = Extended(KeyPgUp), PgDn = Extended(KeyPgDn), Ins = Extended(KeyIns),
          Del = Extended(KeyDel), Esc = Ordinary(KeyEsc), Enter = Ordinary(KeyEnter),
          Bs = Ordinary(KeyBackspace);
// Takes n from 1 to 10 and relies on the codes being consecutive: F(3) is KeyF1 + 2.
Key F(int n) { return Extended(static_cast<char>(KeyF1 + n - 1)); }

// Complete sequences: the keys come out without waiting for the escape delay.
const std::vector<Case> kComplete = {
    {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {Up, Down, Right, Left}},
    {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {Up, Down, Right, Left}},
    {"Home forms", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {Home, Home, Home, Home}},
    {"End forms", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {End, End, End, End}},
    {"PgUp PgDn", "\x1b[5~\x1b[6~", {PgUp, PgDn}},
    {"Ins Del", "\x1b[2~\x1b[3~", {Ins, Del}},
    {"F1-F4 SS3 (xterm, tmux)", "\x1bOP\x1bOQ\x1bOR\x1bOS", {F(1), F(2), F(3), F(4)}},
    {"F1-F5 vt220 (rxvt, screen)",
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
     {F(1), F(2), F(3), F(4), F(5)}},
    {"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {F(1), F(2), F(3), F(4), F(5)}},
    {"F6-F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {F(6), F(7), F(8), F(9), F(10)}},
    {"modified keys reduce to the plain key",
     "\x1b[1;5A\x1b[1;2P\x1b[5;3~\x1b[15;2~\x1bO5D",
     {Up, F(1), PgUp, F(5), Left}},
    {"rxvt shifted and controlled forms",
     "\x1b[a\x1bOd\x1b[7$\x1b[8^\x1b[11^",
     {Up, Left, Home, End, F(1)}},
    {"Enter as CR and LF", "\r\n", {Enter, Enter}},
    {"Backspace as BS and DEL", "\x08\x7f", {Bs, Bs}},
    {"letters keep their case", "aZ", {Ordinary('a'), Ordinary('Z')}},
    {"control keys arrive as keys",
     "\x03\x1a\x1c\t",
     {Ordinary(3), Ordinary(26), Ordinary(28), Ordinary(KeyTab)}},
    {"Alt+1..Alt+9 and Alt+0",
     "\x1b"
     "1\x1b"
     "5\x1b"
     "9\x1b"
     "0",
     {F(1), F(5), F(9), F(10)}},
    {"UTF-8 letters to code page 437",
     "\xc3\xa9\xc3\x9c\xc2\xbd",
     {Ordinary('\x82'), Ordinary('\x9a'), Ordinary('\xab')}},
    {"UTF-8 without a PC form is ignored",
     "x\xe2\x82\xacy\xf0\x9f\x98\x80",
     {Ordinary('x'), Ordinary('y')}},
    {"graphic forms of control codes are ignored", "\xe2\x86\x90\xe2\x99\xaa", {}},
    {"broken UTF-8 is dropped, the next byte kept",
     "\xc3"
     "a\xa9",
     {Ordinary('a')}},
    {"ESC then another key is Esc and the key", "\x1bx", {Esc, Ordinary('x')}},
    {"ESC ESC then a sequence", "\x1b\x1b[B", {Esc, Down}},
    {"unknown complete sequences are dropped", "\x1b[24~\x1b[?1;2c\x1b[Zq", {Ordinary('q')}},
    {"keypad in application mode", "\x1bOM\x1bOq\x1bOk", {Enter, Ordinary('1'), Ordinary('+')}},
    {"a control byte breaks a sequence", "\x1b[1\r", {Esc, Ordinary('['), Ordinary('1'), Enter}},
};

TEST(KeyDecoder, CompleteSequencesNeedNoTimeout) {
  for (const Case& c : kComplete) {
    KeyDecoder d;
    d.Feed(c.bytes);
    // Pending speaks of unfinished bytes, not of keys ready to be read: it must be false here
    // although the decoded keys have not been drained yet.
    EXPECT_FALSE(d.Pending()) << c.what;
    EXPECT_EQ(Show(Drain(d)), Show(c.keys)) << c.what;
  }
}

TEST(KeyDecoder, CompleteSequencesArriveByteByByteToo) {
  for (const Case& c : kComplete) {
    KeyDecoder d;
    std::vector<Key> keys;
    for (unsigned char b : c.bytes) {
      // Taking keys after each byte catches a decoder that decides too early: an Esc given out at
      // the first byte of ESC [ A would stay in the list and spoil the comparison.
      d.Feed(b);
      while (auto k = d.Next()) keys.push_back(*k);
    }
    EXPECT_EQ(Show(keys), Show(c.keys)) << c.what;
  }
}

// Incomplete input waits for the escape delay; what the timeout makes of it.
TEST(KeyDecoder, TimeoutResolvesWhatIsPending) {
  // Keys finished ahead of the pending bytes must not wait with them: for "q" and ESC, the q is
  // delivered at once and only the Esc needs the timeout.
  struct TimeoutCase {
    const char* what;
    std::string bytes;
    std::vector<Key> before, after;  // keys before and after the timeout
  };
  const std::vector<TimeoutCase> cases = {
      {"lone ESC", "\x1b", {}, {Esc}},
      {"ESC [ is Esc and [", "\x1b[", {}, {Esc, Ordinary('[')}},
      {"ESC O is Esc and O", "\x1bO", {}, {Esc, Ordinary('O')}},
      {"unfinished CSI",
       "\x1b[1;5",
       {},
       {Esc, Ordinary('['), Ordinary('1'), Ordinary(';'), Ordinary('5')}},
      {"a key, then ESC", "q\x1b", {Ordinary('q')}, {Esc}},
      {"unfinished UTF-8 is dropped", "a\xe2\x94", {Ordinary('a')}, {}},
  };
  for (const TimeoutCase& c : cases) {
    KeyDecoder d;
    d.Feed(c.bytes);
    EXPECT_TRUE(d.Pending()) << c.what;
    EXPECT_EQ(Show(Drain(d)), Show(c.before)) << c.what;
    // The timeout turns a cut-off escape sequence into one ordinary key per byte, so ESC [ 1 ; 5
    // gives five keys, while the bytes of a cut-off UTF-8 character give none.
    d.Timeout();
    EXPECT_FALSE(d.Pending()) << c.what;
    EXPECT_EQ(Show(Drain(d)), Show(c.after)) << c.what;
  }
}

TEST(KeyDecoder, LoneEscIsHeldUntilTheTimeout) {
  KeyDecoder d;
  d.Feed('\x1b');
  EXPECT_FALSE(d.HasKey());
  d.Timeout();
  EXPECT_EQ(Show(Drain(d)), Show({Esc}));
  d.Timeout();  // a timeout with nothing pending delivers nothing
  EXPECT_FALSE(d.HasKey());
}

// An added sequence wins over the built-in reading of the same bytes. ESC x gives F4 here, while
// the x after it is still a plain key.
TEST(KeyDecoder, SequencesFromTheTerminalDescriptionComeFirst) {
  KeyDecoder d;
  d.AddSequence("\x1b[Z", Extended(KeyF2));  // not a key of the built-in table
  d.AddSequence("\x1bOu", Extended(KeyF3));  // would otherwise be the keypad's 5
  d.AddSequence("\x1bx", Extended(KeyF4));   // ESC x is otherwise Esc, x
  d.AddSequence("x", Extended(KeyF5));       // not an escape sequence: not taken
  d.Feed(
      "\x1b[Z\x1bOu\x1bx"
      "x");
  EXPECT_EQ(Show(Drain(d)), Show({F(2), F(3), F(4), Ordinary('x')}));
}

// In Latin-1 each byte is a whole character: 0xE9 and 0xDC are the same two letters that the UTF-8
// case above writes in two bytes each, and they give the same code page 437 keys.
TEST(KeyDecoder, Latin1WhenTheTerminalIsNotUtf8) {
  EXPECT_EQ(Show(Decode("\xe9\xdc", false)), Show({Ordinary('\x82'), Ordinary('\x9a')}));
}

// A sequence with 100 digits is given up and its bytes come out as ordinary keys, so the decoder
// cannot be made to hold input without limit.
TEST(KeyDecoder, NoiseNeverGrowsWithoutEnd) {
  KeyDecoder d;
  d.Feed("\x1b[" + std::string(100, '1') + "A");
  EXPECT_FALSE(d.Pending());
  std::vector<Key> keys = Drain(d);
  ASSERT_FALSE(keys.empty());
  // Had the sequence been accepted, the final A would have ended it as a cursor key instead of
  // arriving as a letter.
  EXPECT_EQ(keys.back(), Ordinary('A'));
  for (Key k : keys) EXPECT_FALSE(k.extended);
}

}  // namespace
}  // namespace vorta
