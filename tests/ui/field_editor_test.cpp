#include "ui/field_editor.h"

#include <gtest/gtest.h>

#include "../support/script_app.h"

namespace vorta {
namespace {

const std::string kFormKeys{KeyUp, KeyDown, KeyEnter, KeyEsc};

struct RealCase {
  const char* name;
  double start;
  const char* script;  // keys typed into a width-10 field at row 5, column 20
  double stored;
  char lastKey;
  const char* shownAfter;  // the ten cells drawn plain after the field
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RealFieldTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealFieldTest, StoresAndDrawsAsTyped) {
  const RealCase& c = GetParam();
  test::ScriptApp s(c.script);
  double value = c.start;
  char lastKey = 0;
  EditRealField(*s.app, kFormKeys, 10, 20, 5, value, lastKey);
  EXPECT_EQ(value, c.stored);
  EXPECT_EQ(lastKey, c.lastKey);
  EXPECT_EQ(s.Row(5, 20, 10), c.shownAfter);
  EXPECT_EQ(s.app->screen.At(5, 20).attr, ColorAttr(7, 1));
}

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
        RealCase{"NegativeLosesSign", -12.5, "type 3\nkey Enter\n", 123.5, KeyEnter,
                 "    123.50"},
        RealCase{"NegativeKeptWhenUntouched", -12.5, "key Enter\n", -12.5, KeyEnter,
                 "    -12.50"},
        RealCase{"ZeroStaysEmpty", 0, "key Enter\n", 0, KeyEnter, "          "},
        RealCase{"LettersAndArrowsIgnored", 4, "type a\nkey Left\nkey PgDn\ntype 2\nkey Enter\n",
                 42, KeyEnter, "     42.00"},
        RealCase{"BackspaceLeavesDecimalMode", 12.5,
                 "type .7\nkey Backspace\nkey Backspace\ntype 4\nkey Enter\n", 124, KeyEnter,
                 "    124.00"},
        RealCase{"TooLargeShowsOverflowMark", 123456789, "key Enter\n", 123456789, KeyEnter,
                 "%123456789"}),
    [](const ::testing::TestParamInfo<RealCase>& info) { return info.param.name; });

TEST(RealField, ZeroIsDrawnAsPointZeroZeroWhileEditing) {
  test::ScriptApp s("snap\nkey Enter\n");
  double value = 0;
  char lastKey = 0;
  // Inspect the screen at the first key read: the script's snap records it.
  EditRealField(*s.app, kFormKeys, 10, 20, 5, value, lastKey);
  const std::string snap = s.snapshots.str();
  // Row 5 of the snapshot: columns 20..29 hold seven blanks and ".00".
  std::size_t start = snap.find('\n') + 1;
  for (int r = 1; r < 5; ++r) start = snap.find('\n', start) + 1;
  EXPECT_EQ(snap.substr(start + 19, 10), "       .00");
}

TEST(RealField, CursorStaysOnPointDuringIntegerEntry) {
  test::ScriptApp s("type 12\nsnap\nkey Enter\n");
  double value = 0;
  char lastKey = 0;
  EditRealField(*s.app, kFormKeys, 10, 20, 5, value, lastKey);
  EXPECT_NE(s.snapshots.str().find("--- cursor 5,27"), std::string::npos);
}

struct TextCase {
  const char* name;
  const char* start;
  std::string exitKeys;
  const char* script;
  std::string stored;
  char lastKey;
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
  std::string shown = c.stored.substr(0, 10);
  shown.resize(10, ' ');
  EXPECT_EQ(s.Row(6, 28, 10), shown);
}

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
        TextCase{"DoubleQuoteRefused", "", kFormKeys, "type a\"b\nkey Enter\n", "AB", KeyEnter, 1}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(ChoiceField, RefusesCharacterOutsideAllowedAndAcceptsEmpty) {
  test::ScriptApp s("type 7\nkey Enter\nkey Enter\n");
  std::string text;
  char lastKey = 0;
  EditChoiceField(*s.app, kFormKeys, 28, 7, text, lastKey, "1234");
  EXPECT_EQ(text, "");
  EXPECT_EQ(lastKey, KeyEnter);
  EXPECT_EQ(s.console->Beeps(), 1);
}

TEST(ChoiceField, AcceptsAllowedCharacter) {
  test::ScriptApp s("type 3\nkey Down\n");
  std::string text;
  char lastKey = 0;
  EditChoiceField(*s.app, kFormKeys, 28, 7, text, lastKey, "1234");
  EXPECT_EQ(text, "3");
  EXPECT_EQ(lastKey, KeyDown);
  EXPECT_EQ(s.Row(7, 28, 1), "3");
}

TEST(ChoiceField, LowerCaseLetterIsTypedUpper) {
  test::ScriptApp s("type v\nkey Enter\n");
  std::string text;
  char lastKey = 0;
  EditChoiceField(*s.app, kFormKeys, 30, 8, text, lastKey, "VPvp");
  EXPECT_EQ(text, "V");
}

TEST(CharInSetTest, FirstCharacterOnly) {
  EXPECT_EQ(CharInSet("", "abc"), 0);
  EXPECT_EQ(CharInSet("b", "abc"), 1);
  EXPECT_EQ(CharInSet("xb", "abc"), 0);
  EXPECT_EQ(CharInSet(KeyEsc, std::string{KeyEnter, KeyEsc}), 1);
}

}  // namespace
}  // namespace vorta
