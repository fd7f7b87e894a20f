/*
 * Checks the line prompt by placing the cursor, feeding in keys and comparing the returned line,
 * the echoed cells with their colours, and the final cursor position. The table covers ordinary
 * editing and the right edge through ScriptApp; a separate test uses the recording console to
 * count beeps at that edge.
 */
#include "ui/line_input.h"

#include <gtest/gtest.h>

#include "support/recording_console.h"
#include "support/script_app.h"

namespace vorta {
namespace {

struct LineCase {
  const char* name;
  int col;             // where the cursor stands on row 20 when the input starts
  const char* script;  // the keys typed
  const char* line;    // the line read
  const char* shown;   // the cells from `col` afterwards
  int cursorCol;       // where the cursor stands afterwards
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineInput : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineInput, ReadsEchoesAndEdits) {
  const LineCase& c = GetParam();
  test::ScriptApp s(c.script);
  Screen& screen = s.app->screen;
  // InputLine is given no position or colour, so the cursor and text attribute must be set on the
  // screen before the call.
  screen.cursorRow = 20;
  screen.cursorCol = c.col;
  screen.textAttr = ColorAttr(15, 1);

  EXPECT_EQ(InputLine(*s.app), c.line);

  const std::string shown = c.shown;
  EXPECT_EQ(s.Row(20, c.col, static_cast<int>(shown.size())), shown);
  // Echo and erasing both in the current text colour.
  for (int i = 0; i < static_cast<int>(shown.size()); ++i)
    EXPECT_EQ(screen.At(20, c.col + i).attr, ColorAttr(15, 1)) << "cell " << i;
  EXPECT_EQ(screen.cursorRow, 20);
  EXPECT_EQ(screen.cursorCol, c.cursorCol);
}

// The prompt takes two cells, so input from column 55 starts at 57 and four characters leave the
// cursor at 61. Trailing blanks in `shown` check that Backspace erased the cells.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineInput,
    ::testing::Values(
        LineCase{"EmptyLine", 55, "key Enter\n", "", "? ", 57},
        LineCase{"LowerCaseKept", 55, "type x\nkey Enter\n", "x", "? x", 58},
        LineCase{"Word", 55, "type XX y\nkey Enter\n", "XX y", "? XX y", 61},
        LineCase{"BackspaceDeletes", 55, "type abc\nkey Backspace\ntype d\nkey Enter\n", "abd",
                 "? abd", 60},
        LineCase{"BackspaceClearsTheCell", 55, "type ab\nkey Backspace 2\nkey Enter\n", "", "?   ",
                 57},
        LineCase{"BackspaceOnEmptyLine", 55, "key Backspace\ntype q\nkey Enter\n", "q", "? q", 58},
        LineCase{"OtherKeysIgnored", 55,
                 "key Left\nkey F2\ntype 1\nkey Esc\nkey Tab\nkey Del\ntype 2\nkey Enter\n", "12",
                 "? 12", 59},
        LineCase{"StopsAtTheScreenEdge", 75, "type abcd\nkey Enter\n", "abc", "? abc", 80}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The prompt fills columns 76 and 77, a and b fill 78 and 79, and c is refused with the cursor on
// 80. The marker placed there beforehand, in its own colours, proves that the cell is not written.
TEST(LineInputEdge, RefusedCharacterBeepsAndLeavesColumn80) {
  test::RecordedApp r({Ordinary('a'), Ordinary('b'), Ordinary('c'), Ordinary(KeyEnter)});
  r.app.screen.cursorRow = 3;
  r.app.screen.cursorCol = 76;
  r.app.screen.Put(3, 80, '#', ColorAttr(2, 3));
  EXPECT_EQ(InputLine(r.app), "ab");
  EXPECT_EQ(r.console.beeps, 1);
  EXPECT_EQ(r.app.screen.At(3, 80), (Cell{'#', ColorAttr(2, 3)}));
  EXPECT_EQ(r.app.screen.cursorCol, 80);
}

}  // namespace
}  // namespace vorta
