/*
 * Runs the number, text and one-character field editors on prepared key presses and checks what
 * they store, which key ended them and what is left on the screen. Each parameterised test takes
 * one row of a case table, builds an App on a scripted or recording console, calls the editor
 * directly and compares the outcome. ScriptApp gives the screen after the editor returns, or a
 * snapshot the script asks for, while RecordedApp keeps the screen as it stood at each key read.
 * Every editor run ends with a key from the exit set passed in, since that key makes the editor
 * return.
 */
#include "ui/field_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/recording_console.h"
#include "support/script_app.h"

namespace vorta {
namespace {

// Mixes the scan codes of extended keys (the arrows) with ordinary characters (Enter, Esc) in one
// set. The braces pick the initializer-list constructor, so the string holds exactly these four
// characters.
const std::string kFormKeys{KeyUp, KeyDown, KeyEnter, KeyEsc};

struct RealCase {
  // Becomes the suffix of the test's name, so it must be unique within its table and made of
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  double start;
  const char* script;  // keys typed into a width-10 field at row 5, column 20
  // Compared for exact equality, so the editor must arrive at the same double as the literal and
  // not just a near one.
  double stored;
  char lastKey;
  // Must be exactly ten characters long, because the whole field is compared, padding included.
  const char* shownAfter;  // the ten cells drawn plain after the field
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// the case type. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RealFieldTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealFieldTest, StoresAndDrawsAsTyped) {
  const RealCase& c = GetParam();
  test::ScriptApp s(c.script);
  double value = c.start;
  char lastKey = 0;
  // The numbers are width, column and row. The column comes before the row here, whereas Row and
  // At take the row first.
  EditRealField(*s.app, kFormKeys, 10, 20, 5, value, lastKey);
  EXPECT_EQ(value, c.stored);
  EXPECT_EQ(lastKey, c.lastKey);
  EXPECT_EQ(s.Row(5, 20, 10), c.shownAfter);
  // Leaving the field puts it back in its plain colours; while it is being edited the same cell
  // has the two colours swapped, which RealFieldDrawing checks.
  EXPECT_EQ(s.app->screen.At(5, 20).attr, ColorAttr(7, 1));
}

// The ten cells are seven for the integer part, the point and two decimals, so an eighth integer
// digit is dropped. A digit typed before the point is appended to the integer part and the
// decimals stay: 12.5 and then 3 gives 123.5. The first edit cuts the value to two decimals, so
// 1.236 and then 5 gives 15.23, but an untouched 1.236 is stored unchanged and only drawn rounded,
// as 1.24. The sign follows the same pattern: an edit loses it, leaving at once keeps it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealFieldTest,
    ::testing::Values(
        RealCase{"SevenDigitsTwoDecimals", 0, "type 1234567.89\nkey Enter\n", 1234567.89, KeyEnter,
                 "1234567.89"},
        RealCase{"EighthDigitIgnored", 0, "type 12345678\nkey Enter\n", 1234567, KeyEnter,
                 "1234567.00"},
        RealCase{"DigitAddedRight", 12.5, "type 3\nkey Enter\n", 123.5, KeyEnter, "    123.50"},
        RealCase{"BackspaceTwiceThenDigit", 12.5, "key Backspace 2\ntype 7\nkey Enter\n", 7.5,
                 KeyEnter, "      7.50"},
        RealCase{"PointAndDecimal", 12.5, "type .7\nkey Down\n", 12.7, KeyDown, "     12.70"},
        RealCase{"PointAndTwoDecimals", 12.5, "type .73\nkey Esc\n", 12.73, KeyEsc, "     12.73"},
        RealCase{"ThirdDecimalIgnored", 12.5, "type .739\nkey Enter\n", 12.73, KeyEnter,
                 "     12.73"},
        RealCase{"OnlyDecimals", 0, "type .73\nkey Enter\n", .73, KeyEnter, "      0.73"},
        RealCase{"LeaveAtOnceKeepsValue", 1.236, "key Up\n", 1.236, KeyUp, "      1.24"},
        RealCase{"TypingCutsToTwoDecimals", 1.236, "type 5\nkey Enter\n", 15.23, KeyEnter,
                 "     15.23"},
        RealCase{"NegativeLosesSign", -12.5, "type 3\nkey Enter\n", 123.5, KeyEnter, "    123.50"},
        RealCase{"NegativeKeptWhenUntouched", -12.5, "key Enter\n", -12.5, KeyEnter, "    -12.50"},
        RealCase{"ZeroStaysEmpty", 0, "key Enter\n", 0, KeyEnter, "          "},
        RealCase{"LettersAndArrowsIgnored", 4, "type a\nkey Left\nkey PgDn\ntype 2\nkey Enter\n",
                 42, KeyEnter, "     42.00"},
        RealCase{"BackspaceLeavesDecimalMode", 12.5,
                 "type .7\nkey Backspace\nkey Backspace\ntype 4\nkey Enter\n", 124, KeyEnter,
                 "    124.00"},
        RealCase{"BackspaceOverTheWholeValueGivesZero", 5, "key Backspace\nkey Enter\n", 0,
                 KeyEnter, "          "},
        RealCase{"PointAloneKeepsTheShownDecimals", 12.345, "type .\nkey Enter\n", 12.34, KeyEnter,
                 "     12.34"},
        RealCase{"WholeNumberGetsZeroDecimals", 40, "type .5\nkey Enter\n", 40.5, KeyEnter,
                 "     40.50"},
        RealCase{"TooLargeShowsOverflowMark", 123456789, "key Enter\n", 123456789, KeyEnter,
                 "%123456789"}),
    [](const ::testing::TestParamInfo<RealCase>& tested) { return tested.param.name; });

// A zero shows as .00 during editing but as ten blanks once the field is left (the ZeroStaysEmpty
// case), so the snap has to come before Enter.
TEST(RealField, ZeroIsDrawnAsPointZeroZeroWhileEditing) {
  test::ScriptApp s("snap\nkey Enter\n");
  double value = 0;
  char lastKey = 0;
  // Inspect the screen at the first key read: the script's snap records it.
  EditRealField(*s.app, kFormKeys, 10, 20, 5, value, lastKey);
  const std::string snap = s.snapshots.str();
  // Row 5 of the snapshot: columns 20..29 hold seven blanks and ".00".
  std::size_t start = snap.find('\n') + 1;
  // The search above stopped after the first line break, where screen row 1 begins, and four more
  // line breaks lead to row 5.
  for (int r = 1; r < 5; ++r) start = snap.find('\n', start) + 1;
  // Offset 19 is column 20, as columns count from 1. The offset is in bytes, so it holds as long
  // as each cell to the left is written as a single byte.
  EXPECT_EQ(snap.substr(start + 19, 10), "       .00");
}

TEST(RealField, CursorStaysOnPointDuringIntegerEntry) {
  test::ScriptApp s("type 12\nsnap\nkey Enter\n");
  double value = 0;
  char lastKey = 0;
  EditRealField(*s.app, kFormKeys, 10, 20, 5, value, lastKey);
  // The seven integer cells take columns 20 to 26, which puts the point in column 27. Integer
  // digits enter just left of it and push the earlier ones along, so the cursor has no need to
  // move.
  EXPECT_NE(s.snapshots.str().find("--- cursor 5,27"), std::string::npos);
}

// The field's ten cells and the cursor column as they stand each time a key is read, keystroke
// by keystroke. Keys: characters as typed, '\b' Backspace, '\r' Enter.
struct DrawCase {
  const char* name;
  double start;
  const char* keys;
  // Entry i is the state before key i is handled, so there is one entry for each character of
  // `keys`. The first shows the loaded value and the last shows what Enter finds; the effect of
  // Enter itself is checked through `stored`.
  std::vector<std::pair<const char*, int>> seen;  // cells 20..29 of row 5, cursor column
  double stored;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class RealFieldDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RealFieldDrawing, EveryKeystrokeShowsWhatWillBeStored) {
  const DrawCase& c = GetParam();
  std::vector<Key> keys;
  // Each character becomes an ordinary key, so this notation cannot express an arrow, and the
  // cases all leave the field with Enter.
  for (const char* k = c.keys; *k != '\0'; ++k) keys.push_back(Ordinary(*k));
  test::RecordedApp r(keys);
  double value = c.start;
  char lastKey = 0;
  EditRealField(r.app, kFormKeys, 10, 20, 5, value, lastKey);
  // This has to stop the test on a mismatch: with fewer recorded screens than expected entries,
  // the loop below would read past the end.
  ASSERT_EQ(r.console.seen.size(), c.seen.size());
  for (std::size_t i = 0; i < c.seen.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i));
    const Screen& screen = r.console.seen[i];
    EXPECT_EQ(test::RowText(screen, 5, 20, 10), c.seen[i].first);
    EXPECT_EQ(screen.cursorRow, 5);
    EXPECT_EQ(screen.cursorCol, c.seen[i].second);
    EXPECT_EQ(screen.At(5, 20).attr, ColorAttr(1, 7));
  }
  EXPECT_EQ(value, c.stored);
  EXPECT_EQ(r.app.screen.At(5, 19).ch, ' ');  // nothing written left of the field
}

// The point moves the cursor to column 28, a first decimal overwrites that cell and zeroes the
// next (12.50 becomes 12.70), and a second one leaves the cursor on column 29. Backspace undoes
// this one step at a time: 12.73, 12.70, 12.00 with the cursor on 28, then back to the point,
// where a 4 gives 124.00. In the overlong case the loaded value fills all ten cells with the mark
// and nine digits. After one Backspace the last seven digits of 12345678 are drawn in columns 20
// to 26, and columns 27 to 29 still show 789 from the first drawing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealFieldDrawing,
    ::testing::Values(
        DrawCase{"IntegerDigitsGrowLeftOfThePoint",
                 0,
                 "12\b\r",
                 {{"       .00", 27}, {"      1.00", 27}, {"     12.00", 27}, {"      1.00", 27}},
                 1},
        DrawCase{"DecimalsOverwriteFromTheLeft",
                 12.5,
                 ".7\r",
                 {{"     12.50", 27}, {"     12.50", 28}, {"     12.70", 29}},
                 12.7},
        DrawCase{"SecondDecimalKeepsTheCursorOnItsCell",
                 12.5,
                 ".739\r",
                 {{"     12.50", 27},
                  {"     12.50", 28},
                  {"     12.70", 29},
                  {"     12.73", 29},
                  {"     12.73", 29}},
                 12.73},
        DrawCase{"BackspaceAfterTheSecondDecimalClearsThatDecimal",
                 12.5,
                 ".73\b\b\b4\r",
                 {{"     12.50", 27},
                  {"     12.50", 28},
                  {"     12.70", 29},
                  {"     12.73", 29},
                  {"     12.70", 29},
                  {"     12.00", 28},
                  {"     12.00", 27},
                  {"    124.00", 27}},
                 124},
        DrawCase{"BackspaceAfterTheSecondDecimalThenADigit",
                 0,
                 ".73\b5\r",
                 {{"       .00", 27},
                  {"       .00", 28},
                  {"       .70", 29},
                  {"       .73", 29},
                  {"       .70", 29},
                  {"       .75", 29}},
                 .75},
        // A loaded value too long for the integer cells: its digits are taken off from the
        // right as ever, but only the field's own cells are drawn.
        DrawCase{"TooLongIntegerStaysInsideTheField",
                 123456789,
                 "\b\b\r",
                 {{"%123456789", 27}, {"2345678789", 27}, {"1234567789", 27}},
                 1234567}),
    [](const ::testing::TestParamInfo<DrawCase>& tested) { return tested.param.name; });

struct TextCase {
  const char* name;
  const char* start;
  // Varies by case because it decides what Esc does: in the set it ends the field, outside it Esc
  // is stored as a character.
  std::string exitKeys;
  const char* script;
  std::string stored;
  char lastKey;
  // One beep is expected for each character turned away, whether for lack of room or because it is
  // not permitted in the text. Ignored extended keys and a Backspace in an empty field make no
  // sound.
  int beeps;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextFieldTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFieldTest, StoresAsTyped) {
  const TextCase& c = GetParam();
  test::ScriptApp s(c.script);
  std::string text = c.start;
  char lastKey = 0;
  EditTextField(*s.app, c.exitKeys, 10, 28, 6, "#", text, lastKey, ModelTextRefused);
  EXPECT_EQ(text, c.stored);
  EXPECT_EQ(lastKey, c.lastKey);
  EXPECT_EQ(s.console->Beeps(), c.beeps);
  // The expected cells are the stored text padded with blanks to the width, so a character left on
  // the screen after a Backspace would fail the comparison.
  std::string shown = c.stored.substr(0, 10);
  shown.resize(10, ' ');
  EXPECT_EQ(s.Row(6, 28, 10), shown);
}

// Eleven letters typed into ten cells keep the first ten and beep once; two Ctrl-Z characters beep
// twice and leave AB. The script literal of that last case is split before the b because a hex
// escape takes in every hex digit that follows, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldTest,
    ::testing::Values(
        TextCase{"LowerCaseStoredUpper", "", kFormKeys, "type pipe-1a\nkey Enter\n", "PIPE-1A",
                 KeyEnter, 0},
        TextCase{"EleventhCharacterBeeps", "", kFormKeys, "type abcdefghijk\nkey Esc\n",
                 "ABCDEFGHIJ", KeyEsc, 1},
        TextCase{"BackspaceInEmptyFieldDoesNothing", "", kFormKeys,
                 "key Backspace\ntype x\nkey Enter\n", "X", KeyEnter, 0},
        TextCase{"BackspaceCutsTheEnd", "P10", kFormKeys, "key Backspace\ntype 2\nkey Down\n",
                 "P12", KeyDown, 0},
        TextCase{"ExtendedKeysNotInSetIgnored", "A", kFormKeys,
                 "key PgUp\nkey Left\nkey F2\ntype b\nkey Up\n", "AB", KeyUp, 0},
        TextCase{"EscWithoutEscExitBecomesText", "", std::string{KeyEnter}, "key Esc\nkey Enter\n",
                 std::string(1, KeyEsc), KeyEnter, 0},
        TextCase{"DoubleQuoteRefused", "", kFormKeys, "type a\"b\nkey Enter\n", "AB", KeyEnter, 1},
        // Ctrl-Z, character 26 (typed in a script as its glyph, the arrow U+2192), would end a
        // saved model file for its reader.
        TextCase{"CtrlZRefused", "", kFormKeys,
                 "type a\xe2\x86\x92"
                 "b\xe2\x86\x92\nkey Enter\n",
                 "AB", KeyEnter, 2}),
    [](const ::testing::TestParamInfo<TextCase>& tested) { return tested.param.name; });

struct ChoiceCase {
  const char* name;
  const char* allowed;
  const char* script;
  // An empty string means that nothing was chosen, which the field accepts; the test then expects
  // a blank cell.
  const char* stored;
  char lastKey;
  int beeps;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChoiceFieldTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceFieldTest, KeepsOnlyAnAllowedCharacterOrNothing) {
  const ChoiceCase& c = GetParam();
  test::ScriptApp s(c.script);
  std::string text;
  char lastKey = 0;
  EditChoiceField(*s.app, kFormKeys, 28, 7, text, lastKey, c.allowed);
  EXPECT_EQ(text, c.stored);
  EXPECT_EQ(lastKey, c.lastKey);
  EXPECT_EQ(s.console->Beeps(), c.beeps);
  EXPECT_EQ(s.Row(7, 28, 1), *c.stored ? c.stored : " ");
}

// A character is checked when an exit key is pressed, not when it is typed. With 9, Up, 2, Enter
// the Up is used up by the refusal: it beeps, the field stays active, and the 2 is then accepted
// with Enter as the last key. After a refusal the field is empty, so a second Enter leaves it with
// nothing stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceFieldTest,
    ::testing::Values(ChoiceCase{"RefusedCharacterBeepsThenEmptyIsAccepted", "1234",
                                 "type 7\nkey Enter\nkey Enter\n", "", KeyEnter, 1},
                      ChoiceCase{"AllowedCharacter", "1234", "type 3\nkey Down\n", "3", KeyDown, 0},
                      ChoiceCase{"RefusedThenAllowed", "1234",
                                 "type 9\nkey Up\ntype 2\nkey Enter\n", "2", KeyEnter, 1},
                      ChoiceCase{"LowerCaseLetterIsTypedUpper", "VPvp", "type v\nkey Enter\n", "V",
                                 KeyEnter, 0}),
    [](const ::testing::TestParamInfo<ChoiceCase>& tested) { return tested.param.name; });

// One key read for a field: which keys a type accepts, which end the field, and which are
// dropped without a sound.
struct ReadCase {
  const char* name;
  char type;
  // With 1 a number read drops the point as well; with 0 the point is accepted.
  int noPoint;
  std::string exitKeys;
  std::vector<Key> keys;  // the keys available; the read stops at the first acceptable one
  int isExit;
  // Expected to be 0 when the read ended on a character for the field and not on an exit key.
  char exitKey;
  Key key;
  // Includes the dropped keys, so it shows that the read went past each of them and stopped at the
  // first acceptable one.
  std::size_t keysRead;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadFieldKeyTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFieldKeyTest, AcceptsFiltersAndEnds) {
  const ReadCase& c = GetParam();
  test::RecordedApp r(c.keys);
  // The three results start with values that no case expects, so one that ReadFieldKey failed to
  // set would show up as a mismatch.
  char exitKey = 'z';
  Key key = Ordinary('z');
  int isExit = 7;
  ReadFieldKey(r.app, exitKey, key, isExit, c.exitKeys, c.type, c.noPoint);
  EXPECT_EQ(isExit, c.isExit);
  EXPECT_EQ(exitKey, c.exitKey);
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(r.console.KeysRead(), c.keysRead);
  EXPECT_EQ(r.console.beeps, 0);
}

// Without Esc in the set, a number read drops that key while a text read returns it as a
// character.
const std::string kNoEsc{KeyUp, KeyDown, KeyEnter};

// For a number, the keys a, minus and space are dropped and the point is returned, making four
// reads. Exit keys are matched by kind as well as by code: an extended Down ends the read, while a
// typed P is upper-case text or, in a number, is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFieldKeyTest,
    ::testing::Values(
        ReadCase{"RealDigit", 'R', 0, kFormKeys, {Ordinary('7')}, 0, 0, Ordinary('7'), 1},
        ReadCase{"RealDropsLettersAndSigns",
                 'R',
                 0,
                 kFormKeys,
                 {Ordinary('a'), Ordinary('-'), Ordinary(' '), Ordinary('.')},
                 0,
                 0,
                 Ordinary('.'),
                 4},
        ReadCase{"RealBackspace",
                 'R',
                 1,
                 kFormKeys,
                 {Ordinary(KeyBackspace)},
                 0,
                 0,
                 Ordinary(KeyBackspace),
                 1},
        ReadCase{"RealNoPointDropsThePoint",
                 'R',
                 1,
                 kFormKeys,
                 {Ordinary('.'), Ordinary('4')},
                 0,
                 0,
                 Ordinary('4'),
                 2},
        ReadCase{"RealEscNotInSetDropped",
                 'R',
                 0,
                 kNoEsc,
                 {Ordinary(KeyEsc), Ordinary('1')},
                 0,
                 0,
                 Ordinary('1'),
                 2},
        ReadCase{"EnterInSetEnds",
                 'R',
                 0,
                 kFormKeys,
                 {Ordinary(KeyEnter)},
                 1,
                 KeyEnter,
                 Ordinary(KeyEnter),
                 1},
        ReadCase{
            "EscInSetEnds", 'C', 0, kFormKeys, {Ordinary(KeyEsc)}, 1, KeyEsc, Ordinary(KeyEsc), 1},
        ReadCase{"TextEscNotInSetIsACharacter",
                 'C',
                 0,
                 kNoEsc,
                 {Ordinary(KeyEsc)},
                 0,
                 0,
                 Ordinary(KeyEsc),
                 1},
        ReadCase{
            "TextLetterUpperCased", 'C', 0, kFormKeys, {Ordinary('q')}, 0, 0, Ordinary('Q'), 1},
        // "H" and "P" are also the scan codes of the arrows in the set: typed, they are letters.
        ReadCase{"TextLetterSharingAnArrowCode",
                 'C',
                 0,
                 kFormKeys,
                 {Ordinary('h')},
                 0,
                 0,
                 Ordinary('H'),
                 1},
        ReadCase{"RealLetterSharingAnArrowCodeDropped",
                 'R',
                 0,
                 kFormKeys,
                 {Ordinary('P'), Ordinary('2')},
                 0,
                 0,
                 Ordinary('2'),
                 2},
        ReadCase{"ExtendedInSetEnds",
                 'C',
                 0,
                 kFormKeys,
                 {Extended(KeyDown)},
                 1,
                 KeyDown,
                 Extended(KeyDown),
                 1},
        ReadCase{"ExtendedNotInSetDropped",
                 'C',
                 0,
                 kFormKeys,
                 {Extended(KeyLeft), Extended(KeyPgUp), Extended(KeyF2), Extended(KeyUp)},
                 1,
                 KeyUp,
                 Extended(KeyUp),
                 4},
        ReadCase{"PageKeyEndsWhenInSet",
                 'R',
                 1,
                 std::string{KeyEsc, KeyPgDn},
                 {Extended(KeyHome), Extended(KeyPgDn)},
                 1,
                 KeyPgDn,
                 Extended(KeyPgDn),
                 2}),
    [](const ::testing::TestParamInfo<ReadCase>& tested) { return tested.param.name; });

// "xb" gives 0 although b is in the set, because only the x is looked up, and an empty string has
// no character to find.
TEST(CharInSetTest, FirstCharacterOnly) {
  EXPECT_EQ(CharInSet("", "abc"), 0);
  EXPECT_EQ(CharInSet("b", "abc"), 1);
  EXPECT_EQ(CharInSet("xb", "abc"), 0);
  EXPECT_EQ(CharInSet(KeyEsc, std::string{KeyEnter, KeyEsc}), 1);
}

}  // namespace
}  // namespace vorta
