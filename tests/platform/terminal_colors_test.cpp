#include "platform/terminal_colors.h"

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace vorta {
namespace {

TEST(TerminalColors, PcOrderSwapsRedAndBlueAgainstAnsi) {
  // PC: black blue green cyan red magenta brown grey, then the bright forms.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsiColor(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(TerminalColors, LookOfAnAttribute) {
  struct Case {
    int fg, bg, colors;
    TerminalLook look;
  };
  const Case cases[] = {
      {7, 1, 16, {7, 4, false, false, false}},    // light grey on blue
      {15, 1, 16, {15, 4, false, false, false}},  // bright white stays a colour of its own
      {15, 1, 8, {7, 4, true, false, false}},     // ... or is bold on eight colours
      {8, 0, 8, {0, 0, true, false, false}},      // dark grey: bold black
      {14, 4, 8, {3, 1, true, false, false}},     // yellow on red
      {23, 1, 16, {7, 4, false, true, false}},    // 16..31 blink
      {0, 7, 0, {-1, -1, false, false, true}},    // no colours: light background reversed
      {15, 1, 0, {-1, -1, true, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookOf(ColorAttr(c.fg, c.bg), c.colors), c.look)
        << "fg " << c.fg << " bg " << c.bg << " colours " << c.colors;
  }
}

}  // namespace
}  // namespace vorta
