#include "app/function_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/recording_console.h"
#include "app/error_window.h"
#include "app/program_control.h"

namespace vorta {
namespace {

using test::F;
using test::kEnter;
using test::RecordedApp;
using test::RowText;
using test::SameScreen;

constexpr std::uint8_t kNormal = ColorAttr(7, 1);
constexpr std::uint8_t kReversed = ColorAttr(1, 7);

TEST(KeyLegend, FillsSeventyNineColumnsOfRow25) {
  RecordedApp r({});
  r.app.screen.Put(25, 80, '#', ColorAttr(2, 2));
  SetUpFunctionKeys(r.app);
  const Screen& s = r.app.screen;
  EXPECT_EQ(RowText(s, 25, 1, 79),
            "1HELP   2       3       4ORVO   5       6       7       8       9       0QUIT  ");
  // The labels' characters (columns 2-5, 26-29, 74-77) in reversed colours, everything else in
  // the normal colour.
  for (int c = 1; c <= 79; ++c) {
    const bool label = (c >= 2 && c <= 5) || (c >= 26 && c <= 29) || (c >= 74 && c <= 77);
    EXPECT_EQ(s.At(25, c).attr, label ? kReversed : kNormal) << "column " << c;
  }
  EXPECT_EQ(s.At(25, 80), (Cell{'#', ColorAttr(2, 2)}));
  EXPECT_EQ(s.textAttr, kNormal);
}

TEST(KeyLegend, LabelsOnlyForTheTrappedKeys) {
  for (int key = 1; key <= 10; ++key) {
    const std::string_view want = key == 1 ? "HELP" : key == 4 ? "ORVO" : key == 10 ? "QUIT" : "";
    EXPECT_EQ(FunctionKeyLabel(key), want) << "F" << key;
  }
}

TEST(FunctionKeys, TrappingIsOnAfterSetUp) {
  RecordedApp r({});
  EXPECT_FALSE(r.app.keyboard.Trapping());
  SetUpFunctionKeys(r.app);
  EXPECT_TRUE(r.app.keyboard.Trapping());
}

// Untrapped function keys reach the reader as ordinary extended keys and change nothing.
TEST(FunctionKeys, OtherKeysPassThrough) {
  RecordedApp r({F(2), F(3), F(5), F(9)});
  SetUpFunctionKeys(r.app);
  const Screen before = r.app.screen;
  for (int key : {2, 3, 5, 9}) EXPECT_EQ(r.app.keyboard.Wait(), F(key));
  EXPECT_TRUE(SameScreen(r.app.screen, before));
}

struct HelpCase {
  const char* name;
  int context;
  int row, col;  // screen position of the first line
  const char* firstLine;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class HelpPage : public ::testing::TestWithParam<HelpCase> {};

// F1 while a reader waits: the help window shows the page of the context, the trapped key never
// reaches the reader, and closing the window gives back the screen exactly.
TEST_P(HelpPage, ShowsThePageOfTheContext) {
  const HelpCase& c = GetParam();
  RecordedApp r({F(1), kEnter, Ordinary('z')});
  SetUpFunctionKeys(r.app);
  r.app.ui.HelpContext = c.context;
  ASSERT_TRUE(r.app.windows.OpenWindow(
      {.place = {5, 1, 10, 40}, .attr = ColorAttr(15, 1), .frameAttr = ColorAttr(15, 2)}));

  EXPECT_EQ(r.app.keyboard.Wait(), Ordinary('z'));

  ASSERT_EQ(r.console.seen.size(), 3u);
  const Screen& before = r.console.seen[0];
  const Screen& help = r.console.seen[1];
  EXPECT_EQ(RowText(help, c.row, c.col, static_cast<int>(std::strlen(c.firstLine))), c.firstLine);
  EXPECT_EQ(RowText(help, 5, 35, 13), " HELP SCREEN ");
  EXPECT_EQ(help.At(5, 35).attr, ColorAttr(0, 3));
  EXPECT_EQ(RowText(help, 24, 29, 25), " Hit Any Key to Continue ");
  EXPECT_EQ(help.At(24, 29).attr, ColorAttr(16, 3));  // blinking
  EXPECT_EQ(help.At(5, 1), (Cell{0xC9, ColorAttr(0, 3)}));
  EXPECT_EQ(help.At(24, 80), (Cell{0xBC, ColorAttr(0, 3)}));
  EXPECT_EQ(help.At(23, 79).attr, ColorAttr(0, 3));
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(help.At(25, col), before.At(25, col));
  EXPECT_TRUE(SameScreen(r.console.seen[2], before));
  EXPECT_TRUE(SameScreen(r.app.screen, before));
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, HelpPage,
    ::testing::Values(
        HelpCase{"EntryFields", 0, 6, 3,
                 "Use the [UP-ARROW], [DOWN-ARROW] and the [CR] keys to move between"},
        HelpCase{"MainMenu", 1, 6, 3,
                 "Use the [UP-ARROW] and [DOWN-ARROW] to position the highlight bar"},
        HelpCase{"DataEntry", 2, 6, 27, "No furthur help is available."},
        HelpCase{"Unknown", 9, 6, 27, "No furthur help is available."}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(HelpPage, MainMenuPageLastLines) {
  RecordedApp r({F(1), kEnter, Ordinary('z')});
  SetUpFunctionKeys(r.app);
  r.app.ui.HelpContext = 1;
  r.app.keyboard.Wait();
  const Screen& help = r.console.seen[1];
  EXPECT_EQ(RowText(help, 20, 3, 51), "[Exit] will terminate the program.  See also [F10].");
  EXPECT_EQ(RowText(help, 23, 5, 28), "Press [F10] to exit program.");
  EXPECT_EQ(RowText(help, 19, 3, 37), "  a data set for further examination.");
}

// F4 opens the information window with its shadow; the shadow only recolours the cells.
TEST(InformationWindow, ShowsWithShadowAndRestores) {
  RecordedApp r({F(4), kEnter, Ordinary('z')});
  SetUpFunctionKeys(r.app);
  for (int row = 1; row <= 24; ++row)
    r.app.screen.PutText(row, 1, std::string(80, static_cast<char>('a' + row % 26)), kNormal);

  EXPECT_EQ(r.app.keyboard.Wait(), Ordinary('z'));

  const Screen& before = r.console.seen[0];
  const Screen& info = r.console.seen[1];
  EXPECT_EQ(info.At(5, 10), (Cell{0xC9, ColorAttr(15, 4)}));
  EXPECT_EQ(info.At(21, 69), (Cell{0xBC, ColorAttr(15, 4)}));
  EXPECT_EQ(RowText(info, 5, 31, 18), " ORVO ENGINEERING ");
  EXPECT_EQ(info.At(5, 31).attr, ColorAttr(0, 3));
  EXPECT_EQ(RowText(info, 21, 27, 27), " Press Any Key to Continue ");
  EXPECT_EQ(info.At(21, 27).attr, ColorAttr(0, 3));
  EXPECT_EQ(RowText(info, 14, 32, 16), "Orvo Engineering");
  EXPECT_EQ(info.At(14, 32).attr, ColorAttr(7, 4));
  // Shadow: two columns left of the window from row 6 to row 22, and row 22 from column 8 to 67.
  constexpr std::uint8_t kShadow = ColorAttr(8, 0);
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const bool window = row >= 5 && row <= 21 && col >= 10 && col <= 69;
      const bool shadow =
          (row >= 6 && row <= 22 && (col == 8 || col == 9)) || (row == 22 && col >= 8 && col <= 67);
      if (window) continue;
      EXPECT_EQ(info.At(row, col).ch, before.At(row, col).ch) << row << "," << col;
      EXPECT_EQ(info.At(row, col).attr, shadow ? kShadow : before.At(row, col).attr)
          << row << "," << col;
    }
  }
  EXPECT_TRUE(SameScreen(r.app.screen, before));
}

// A console that also keeps the screen at every pause of a growing window.
class AnimationConsole : public test::RecordingConsole {
 public:
  using RecordingConsole::RecordingConsole;
  void Present(const Screen& screen) override {
    shown_ = &screen;
    RecordingConsole::Present(screen);
  }
  void Pause(int) override { frames.push_back(*shown_); }
  std::vector<Screen> frames;

 private:
  const Screen* shown_ = nullptr;
};

struct Box {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The double-line box drawn in `attr` inside rows 5..21, columns 10..69.
Box FindBox(const Screen& s, std::uint8_t attr) {
  Box b;
  for (int row = 5; row <= 21; ++row)
    for (int col = 10; col <= 69; ++col) {
      if (s.At(row, col) == Cell{0xC9, attr} && b.top == 0) b = {row, col, 0, 0};
      if (s.At(row, col) == Cell{0xBC, attr}) {
        b.bottom = row;
        b.right = col;
      }
    }
  return b;
}

// F4 grows its window from the centre, a few rows and columns at a time, up to rows 5 to 21 and
// columns 10 to 69; the help window, the exit prompt and the error window appear at once.
TEST(InformationWindow, GrowsFromItsCentre) {
  AnimationConsole console({F(4), kEnter, Ordinary('z')});
  App app(console);
  SetUpFunctionKeys(app);
  EXPECT_EQ(app.keyboard.Wait(), Ordinary('z'));

  ASSERT_GE(console.frames.size(), 2u);
  Box last{13, 39, 13, 39};  // the centre of the window
  for (std::size_t i = 0; i < console.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const Box b = FindBox(console.frames[i], ColorAttr(15, 4));
    ASSERT_NE(b.top, 0);
    ASSERT_NE(b.bottom, 0);
    // Each step at most one row taller at the top and the bottom and three columns wider on
    // each side, around the same centre, and never the whole window yet.
    EXPECT_GE(b.top, last.top - 1);
    EXPECT_LE(b.bottom, last.bottom + 1);
    EXPECT_GE(b.left, last.left - 3);
    EXPECT_LE(b.right, last.right + 3);
    EXPECT_TRUE(b.top < last.top || b.left < last.left);
    EXPECT_LE(std::abs((b.top + b.bottom) - 26), 1);
    EXPECT_LE(std::abs((b.left + b.right) - 78), 1);
    EXPECT_FALSE(b.top == 5 && b.bottom == 21 && b.left == 10 && b.right == 69);
    last = b;
  }
  const Box full = FindBox(console.seen.at(1), ColorAttr(15, 4));
  EXPECT_EQ(full.top, 5);
  EXPECT_EQ(full.left, 10);
  EXPECT_EQ(full.bottom, 21);
  EXPECT_EQ(full.right, 69);
}

TEST(InformationWindow, OnlyItGrows) {
  AnimationConsole console({kEnter, kEnter, F(1), kEnter, F(10), kEnter});
  App app(console);
  SetUpFunctionKeys(app);
  HandleRunError(app, {ErrFileNotFound, 1, ""});
  HandleRunError(app, {ErrDeviceIO, 1, ""});
  EXPECT_THROW(app.keyboard.Wait(), ProgramRestart);
  EXPECT_EQ(console.KeysRead(), 6u);
  EXPECT_EQ(RowText(console.seen.at(0), 7, 54, 14), "FILE NOT FOUND");
  EXPECT_EQ(RowText(console.seen.at(1), 5, 30, 20), "Program Error Window");
  EXPECT_EQ(RowText(console.seen.at(3), 5, 35, 13), " HELP SCREEN ");
  EXPECT_TRUE(console.frames.empty());
}

// F4 stays live while the help window waits; each window closes back to the one beneath.
TEST(InformationWindow, OpensOverTheHelpWindow) {
  RecordedApp r({F(1), F(4), kEnter, kEnter, Ordinary('z')});
  SetUpFunctionKeys(r.app);
  r.app.ui.HelpContext = 1;

  EXPECT_EQ(r.app.keyboard.Wait(), Ordinary('z'));

  const auto& seen = r.console.seen;
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(RowText(seen[2], 14, 32, 16), "Orvo Engineering");
  EXPECT_EQ(RowText(seen[2], 6, 3, 5), "Use t");  // the help page beside the information window
  EXPECT_TRUE(SameScreen(seen[3], seen[1]));
  EXPECT_TRUE(SameScreen(seen[4], seen[0]));
}

struct ExitCase {
  const char* name;
  std::vector<Key> answer;  // typed after F10, Enter included
  bool exits;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitPromptAnswer : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitPromptAnswer, EndsOnXAloneAndRestartsOtherwise) {
  const ExitCase& c = GetParam();
  std::vector<Key> keys{F(10)};
  keys.insert(keys.end(), c.answer.begin(), c.answer.end());
  RecordedApp r(keys);
  SetUpFunctionKeys(r.app);
  WindowKit& w = r.app.windows;
  ASSERT_TRUE(w.OpenWindow({.place = {1, 1, 4, 80},
                            .attr = ColorAttr(15, 1),
                            .frameAttr = ColorAttr(7, 4),
                            .frame = FrameStyle::DoubleTopSingleSide}));
  ASSERT_TRUE(w.OpenWindow(
      {.place = {5, 1, 10, 40}, .attr = ColorAttr(14, 2), .frameAttr = ColorAttr(15, 2)}));

  if (c.exits) {
    EXPECT_THROW(r.app.keyboard.Wait(), ProgramExit);
    // The prompt is closed, then the screen is cleared in the colour of the window beneath.
    for (const Cell& cell : r.app.screen.cells) ASSERT_EQ(cell, (Cell{' ', ColorAttr(14, 2)}));
    EXPECT_EQ(w.WindowDepth(), 2);
  } else {
    EXPECT_THROW(r.app.keyboard.Wait(), ProgramRestart);
    EXPECT_EQ(w.WindowDepth(), 0);
  }
  EXPECT_EQ(r.console.KeysRead(), keys.size());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExitPromptAnswer,
    ::testing::Values(ExitCase{"UpperX", {Ordinary('X'), test::kEnter}, true},
                      ExitCase{"LowerX", {Ordinary('x'), test::kEnter}, true},
                      ExitCase{"XAfterBackspace",
                               {Ordinary('x'), Ordinary('y'), Ordinary(KeyBackspace), test::kEnter},
                               true},
                      ExitCase{"Empty", {test::kEnter}, false},
                      ExitCase{"DoubleX", {Ordinary('X'), Ordinary('X'), test::kEnter}, false},
                      ExitCase{"XWithBlank", {Ordinary('x'), Ordinary(' '), test::kEnter}, false},
                      ExitCase{"OtherWord", {Ordinary('N'), Ordinary('O'), test::kEnter}, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(ExitPrompt, AsksInItsWindowAndEchoesTheAnswer) {
  RecordedApp r({F(10), Ordinary('x'), kEnter});
  SetUpFunctionKeys(r.app);
  for (int row = 1; row <= 24; ++row)
    r.app.screen.PutText(row, 1, std::string(80, static_cast<char>('a' + row % 26)), kNormal);
  EXPECT_THROW(r.app.keyboard.Wait(), ProgramExit);

  const Screen& asking = r.console.seen[1];  // waiting for the first character
  EXPECT_EQ(asking.At(18, 15), (Cell{0xD5, ColorAttr(7, 4)}));
  EXPECT_EQ(asking.At(19, 15), (Cell{0xB3, ColorAttr(7, 4)}));
  EXPECT_EQ(asking.At(21, 64), (Cell{0xBE, ColorAttr(7, 4)}));
  EXPECT_EQ(RowText(asking, 19, 25, 30), "Enter 'X' to EXIT program, or ");
  EXPECT_EQ(RowText(asking, 20, 27, 26), "anything else to continue.");
  EXPECT_EQ(RowText(asking, 20, 55, 3), "?  ");
  EXPECT_EQ(asking.At(20, 55).attr, ColorAttr(15, 1));
  EXPECT_EQ(asking.cursorRow, 20);
  EXPECT_EQ(asking.cursorCol, 57);
  // No shadow: the cells left of the window and the row below it keep their colours.
  const Screen& before = r.console.seen[0];
  for (int row = 18; row <= 22; ++row)
    for (int col : {13, 14})
      EXPECT_EQ(asking.At(row, col), before.At(row, col)) << row << "," << col;
  for (int col = 13; col <= 64; ++col) EXPECT_EQ(asking.At(22, col), before.At(22, col)) << col;
  const Screen& typed = r.console.seen[2];
  EXPECT_EQ(typed.At(20, 57), (Cell{'x', ColorAttr(15, 1)}));
  EXPECT_EQ(typed.cursorCol, 58);
}

// The help and information windows stay usable while the exit prompt waits; F10 itself is held
// back there and does not open a second prompt.
TEST(ExitPrompt, HelpWorksWhileItWaits) {
  RecordedApp r({F(10), F(1), kEnter, F(10), Ordinary('x'), kEnter});
  SetUpFunctionKeys(r.app);
  r.app.ui.HelpContext = 2;
  EXPECT_THROW(r.app.keyboard.Wait(), ProgramExit);
  const auto& seen = r.console.seen;
  EXPECT_EQ(RowText(seen[2], 6, 27, 29), "No furthur help is available.");
  EXPECT_TRUE(SameScreen(seen[3], seen[1]));
  EXPECT_TRUE(SameScreen(seen[4], seen[1]));
}

}  // namespace
}  // namespace vorta
