/*
 * Runs the window kit against a screen held in memory and compares cells, colours and cursor with
 * what is expected. Windows form a stack: opening one draws over the screen and moves the cursor
 * inside, and closing the top one puts back what it covered. The fixture fills the screen with a
 * letter pattern and keeps a copy, against which the tests check restored and untouched cells.
 * Some calls count rows and columns from the top window's interior, others from the screen's
 * corner, and both kinds are covered here.
 */
#include "ui/window_kit.h"

#include <gtest/gtest.h>

#include <string>

namespace vorta {
namespace {

// The windows the tests open: the 40-column pane, the information window (a shadow, growing from
// its centre) and the exit prompt.
constexpr WindowOptions kPane{
    .place = {5, 1, 10, 40}, .attr = ColorAttr(15, 1), .frameAttr = ColorAttr(15, 2)};
// The place is row, column, height, width: rows 5 to 21 and columns 10 to 69. It overlaps the pane
// in columns 10 to 40, and the exit prompt lies wholly inside it.
constexpr WindowOptions kInfoWindow{.place = {5, 10, 17, 60},
                                    .attr = ColorAttr(7, 4),
                                    .frameAttr = ColorAttr(15, 4),
                                    .shadow = true,
                                    .shadowAttr = ColorAttr(8, 0),
                                    .explode = true};
constexpr WindowOptions kExitPrompt{.place = {18, 15, 4, 50},
                                    .attr = ColorAttr(15, 1),
                                    .frameAttr = ColorAttr(7, 4),
                                    .frame = FrameStyle::DoubleTopSingleSide};

// Reads characters at screen coordinates, not window ones, so a test converts positions itself.
std::string Text(const Screen& s, int row, int col, int count) {
  std::string out;
  for (int c = col; c < col + count; ++c) out += static_cast<char>(s.At(row, c).ch);
  return out;
}

class WindowKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.Clear(ColorAttr(7, 1));
    // Neighbouring cells get different letters, one step per column and seven per row, so cells
    // put back slightly out of place do not match.
    for (int r = 1; r <= ScreenRows; ++r)
      for (int c = 1; c <= ScreenCols; ++c)
        screen.At(r, c).ch = static_cast<std::uint8_t>('a' + (r * 7 + c) % 26);
    screen.cursorRow = 3;
    screen.cursorCol = 4;
    // The copy comes last, so that it includes the pattern and the cursor position.
    before = screen;
  }
  Screen screen;
  Screen before;
  // Declared after the screen, because members are built in that order and the kit is given the
  // screen.
  WindowKit kit{screen};
};

TEST_F(WindowKitTest, NestedWindowsRestoreExactlyWhatTheyCovered) {
  ASSERT_TRUE(kit.OpenWindow(kPane));
  // Taken with only the pane open, this is the picture that must return once the two windows above
  // it are closed.
  Screen afterFirst = screen;
  ASSERT_TRUE(kit.OpenWindow(kInfoWindow));
  ASSERT_TRUE(kit.OpenWindow(kExitPrompt));
  EXPECT_EQ(kit.WindowDepth(), 3);
  kit.CloseWindow();
  kit.CloseWindow();
  EXPECT_EQ(screen.cells, afterFirst.cells);
  EXPECT_EQ(screen.textAttr, ColorAttr(15, 1));  // the attr of the new top window
  kit.CloseWindow();
  EXPECT_EQ(screen.cells, before.cells);
  // Opening moved the cursor into the windows, so closing the last one must bring back the
  // position from before the first.
  EXPECT_EQ(screen.cursorRow, 3);
  EXPECT_EQ(screen.cursorCol, 4);
  kit.CloseWindow();  // none open: nothing happens
  EXPECT_EQ(kit.WindowDepth(), 0);
  EXPECT_EQ(screen.cells, before.cells);
}

TEST_F(WindowKitTest, OpenDrawsFrameBlankInteriorAndPlacesCursor) {
  ASSERT_TRUE(kit.OpenWindow(kPane));
  EXPECT_EQ(screen.At(5, 1).ch, 0xC9);
  EXPECT_EQ(screen.At(5, 40).ch, 0xBB);
  // Ten rows from row 5 end at 5 + 10 - 1 = 14, and 40 columns from column 1 end at 40.
  EXPECT_EQ(screen.At(14, 1).ch, 0xC8);
  EXPECT_EQ(screen.At(14, 40).ch, 0xBC);
  EXPECT_EQ(screen.At(5, 2).ch, 0xCD);
  EXPECT_EQ(screen.At(6, 1).ch, 0xBA);
  EXPECT_EQ(screen.At(5, 1).attr, ColorAttr(15, 2));
  EXPECT_EQ(screen.At(6, 2), (Cell{' ', ColorAttr(15, 1)}));
  // Column 41 is the first one beyond the frame and must keep the pattern.
  EXPECT_EQ(screen.At(6, 41), before.At(6, 41));
  EXPECT_EQ(screen.cursorRow, 6);
  EXPECT_EQ(screen.cursorCol, 2);
  EXPECT_EQ(screen.textAttr, ColorAttr(15, 1));
}

TEST_F(WindowKitTest, FrameStyles) {
  struct Style {
    int style;
    std::uint8_t tl, h, v, br;
  };
  // The styles are given as plain numbers and cast, which also pins the numeric values of
  // FrameStyle.
  for (Style s : {Style{1, 0xDA, 0xC4, 0xB3, 0xD9}, Style{2, 0xC9, 0xCD, 0xBA, 0xBC},
                  Style{3, 0xD5, 0xCD, 0xB3, 0xBE}, Style{4, 0xD6, 0xC4, 0xBA, 0xBD}}) {
    ASSERT_TRUE(kit.OpenWindow({.place = {2, 2, 4, 10},
                                .attr = 0x17,
                                .frameAttr = 0x1F,
                                .frame = static_cast<FrameStyle>(s.style)}));
    EXPECT_EQ(screen.At(2, 2).ch, s.tl) << s.style;
    EXPECT_EQ(screen.At(2, 3).ch, s.h) << s.style;
    EXPECT_EQ(screen.At(3, 2).ch, s.v) << s.style;
    // The box is 4 by 10 from (2, 2), so its last corner is at row 2 + 3 and column 2 + 9.
    EXPECT_EQ(screen.At(5, 11).ch, s.br) << s.style;
    kit.CloseWindow();
  }
}

TEST_F(WindowKitTest, TitlesAtSixPositions) {
  // Positions 1 to 3 are left, centre and right on the top border, and 4 to 6 the same on the
  // bottom one. Left titles begin two columns in from the corner.
  ASSERT_TRUE(kit.OpenWindow(kPane));
  kit.WindowTitle(1, 0x1E, "AB");
  kit.WindowTitle(2, 0x1E, " MAIN MENU ");
  kit.WindowTitle(3, 0x1E, "YZ");
  kit.WindowTitle(4, 0x1E, "CD");
  kit.WindowTitle(5, 0x1E, "Press");
  kit.WindowTitle(6, 0x1E, "WX");
  EXPECT_EQ(Text(screen, 5, 3, 2), "AB");
  EXPECT_EQ(Text(screen, 5, 16, 11), " MAIN MENU ");  // 1 + 40/2 - 11/2 = 16
  EXPECT_EQ(Text(screen, 5, 37, 2), "YZ");            // 1 + 40 - 2 - 2
  EXPECT_EQ(Text(screen, 14, 3, 2), "CD");
  EXPECT_EQ(Text(screen, 14, 19, 5), "Press");
  EXPECT_EQ(Text(screen, 14, 37, 2), "WX");
  EXPECT_EQ(screen.At(5, 16).attr, 0x1E);
}

TEST_F(WindowKitTest, RelativeWritesNeitherClipNorMoveTheCursor) {
  ASSERT_TRUE(kit.OpenWindow(kPane));
  // Window position (1, 2) is screen row 6, column 3, so 45 characters reach column 47, seven past
  // the frame at column 40.
  kit.PrintAt(1, 2, std::string(45, 'x'));  // runs past the frame
  EXPECT_EQ(Text(screen, 6, 3, 45), std::string(45, 'x'));
  EXPECT_EQ(screen.At(6, 47).attr, ColorAttr(15, 1));
  kit.PrintCentered(2, "SORTING DATA");  // 1 + 20 - 6
  EXPECT_EQ(Text(screen, 7, 15, 12), "SORTING DATA");
  kit.PrintAt(3, 75, "abcdefghij");  // stops at column 80
  EXPECT_EQ(Text(screen, 8, 76, 5), "abcde");
  // Still the place set by OpenWindow; none of the three prints has moved it.
  EXPECT_EQ(screen.cursorRow, 6);
  EXPECT_EQ(screen.cursorCol, 2);
  // Column 40 of the window is screen column 41, outside the frame: cursor positions are not
  // clipped to the window either.
  kit.LocateInWindow(2, 40);
  EXPECT_EQ(screen.cursorRow, 7);
  EXPECT_EQ(screen.cursorCol, 41);
}

TEST_F(WindowKitTest, ClearWindowBlanksOnlyTheInterior) {
  ASSERT_TRUE(kit.OpenWindow(kPane));
  kit.WindowTitle(5, 0x1E, "Press");
  kit.PrintAt(1, 1, "text");
  kit.ClearWindow();
  EXPECT_EQ(Text(screen, 6, 2, 4), "    ");
  // The title sits on the border row, which clearing must leave alone.
  EXPECT_EQ(Text(screen, 14, 19, 5), "Press");
}

TEST_F(WindowKitTest, ShadowTakesTwoColumnsLeftAndTheRowBelow) {
  ASSERT_TRUE(kit.OpenWindow(kInfoWindow));
  // The window covers rows 5 to 21 and the shadow starts one row lower, so it runs from row 6 to
  // row 22.
  for (int r = 6; r <= 22; ++r) {
    EXPECT_EQ(screen.At(r, 8).attr, ColorAttr(8, 0)) << r;
    EXPECT_EQ(screen.At(r, 9).attr, ColorAttr(8, 0)) << r;
    EXPECT_EQ(screen.At(r, 8).ch, before.At(r, 8).ch) << r;  // characters kept
  }
  // The bottom strip is the window's width moved two columns left: 10 - 2 = 8 to 69 - 2 = 67.
  // Column 68 therefore keeps its colour.
  for (int c = 8; c <= 67; ++c) EXPECT_EQ(screen.At(22, c).attr, ColorAttr(8, 0)) << c;
  EXPECT_EQ(screen.At(22, 68).attr, before.At(22, 68).attr);
  EXPECT_EQ(screen.At(5, 8).attr, before.At(5, 8).attr);
  EXPECT_EQ(screen.At(5, 10).ch, 0xC9);
  kit.CloseWindow();
  // The shadow lies outside the window's rectangle, so the saved area has to include it.
  EXPECT_EQ(screen.cells, before.cells);
}

TEST_F(WindowKitTest, AtMostThirtyWindows) {
  for (int i = 0; i < MaxWindows; ++i)
    EXPECT_TRUE(kit.OpenWindow(
        {.place = {1, 1, 3, 3}, .attr = 0x17, .frameAttr = 0x17, .frame = FrameStyle::Single}));
  // One window more than the limit is refused with false, and the depth stays as it was.
  EXPECT_FALSE(kit.OpenWindow(
      {.place = {1, 1, 3, 3}, .attr = 0x17, .frameAttr = 0x17, .frame = FrameStyle::Single}));
  EXPECT_EQ(kit.WindowDepth(), MaxWindows);
  kit.CloseAll();
  // The windows all lie on the same cells, so only what the first one saved matches the original
  // screen.
  EXPECT_EQ(screen.cells, before.cells);
}

TEST_F(WindowKitTest, AbsoluteOperations) {
  kit.PutText(17, 3, "J   EName", ColorAttr(7, 1));
  EXPECT_EQ(Text(screen, 17, 3, 9), "J   EName");
  // One row of 38 columns from column 2 ends at column 39. Only colours change, and column 40 is
  // left as it was.
  kit.PaintAttr(6, 2, 1, 38, ColorAttr(1, 7));
  EXPECT_EQ(screen.At(6, 2).attr, ColorAttr(1, 7));
  EXPECT_EQ(screen.At(6, 2).ch, before.At(6, 2).ch);
  EXPECT_EQ(screen.At(6, 40).attr, before.At(6, 40).attr);
  kit.FillBox(1, 1, 25, 80, ' ', ColorAttr(7, 1));
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', ColorAttr(7, 1)}));
}

TEST(ColorAttrTest, BackgroundTimesSixteenPlusForegroundAndBlink) {
  EXPECT_EQ(ColorAttr(7, 1), 0x17);
  EXPECT_EQ(ColorAttr(15, 2), 0x2F);
  // A foreground of 16 or more sets the blink bit: 23 is 16 + 7, giving 0x80 + 0x10 + 0x07 = 0x97.
  EXPECT_EQ(ColorAttr(23, 1), 0x97);  // blinking light grey on blue
  EXPECT_EQ(ColorAttr(16, 3), 0xB0);
}

}  // namespace
}  // namespace vorta
