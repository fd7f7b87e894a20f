/*
 * Draws the opening title screen and holds it until a key is pressed. Each text row of the large
 * lettering is joined from the same row of all five glyphs, then centred in a window that closes
 * again before the function returns.
 */
#include "shell/title_screen.h"

#include <array>
#include <string>

#include "app/app.h"
#include "ui/color_roles.h"

namespace vorta {
namespace {

// The product name in block letters, one glyph of 7 rows by 11 columns per letter, two blank
// columns between letters: seven rows of 63 columns ('#' becomes a full block).
constexpr int kGlyphRows = 7;
// Every string must keep its full 11 characters, trailing blanks included: rows are centred one by
// one, so a shorter one would shift against its neighbours.
constexpr std::array<std::array<const char*, kGlyphRows>, 5> kGlyphs = {{
    {"##       ##", "##       ##", " ##     ## ", " ##     ## ", "  ##   ##  ", "   ## ##   ",
     "    ###    "},
    {"  #######  ", " ##     ## ", "##       ##", "##       ##", "##       ##", " ##     ## ",
     "  #######  "},
    {"#########  ", "##      ## ", "##      ## ", "#########  ", "##    ##   ", "##     ##  ",
     "##      ###"},
    {"###########", "###########", "    ###    ", "    ###    ", "    ###    ", "    ###    ",
     "    ###    "},
    {"    ###    ", "   ## ##   ", "  ##   ##  ", " ##     ## ", "###########", "##       ##",
     "##       ##"},
}};

std::string BlockLetterRow(int row) {
  std::string text;
  for (std::size_t g = 0; g < kGlyphs.size(); ++g) {
    if (g > 0) text += "  ";
    text += kGlyphs[g][static_cast<std::size_t>(row)];
  }
  // Swapped after joining, so the glyph table stays readable in plain characters; blanks are left
  // alone.
  for (char& c : text)
    if (c == '#') c = static_cast<char>(0xDB);
  return text;
}

}  // namespace

void ShowTitleScreen(App& app) {
  WindowKit& w = app.windows;
  // Without the window the title is skipped, with no wait for a key.
  if (!w.OpenWindow({.place = {.row = 1, .col = 1, .height = 24, .width = 80},
                     .attr = color::Desktop,
                     .frameAttr = color::TitleFrame}))
    return;
  w.WindowTitle(5, color::TitlePrompt, " Hit Any Key to Continue ");
  // Glyph rows 0 to 6 land on window rows 2 to 8, leaving row 9 blank above the description.
  for (int i = 0; i < kGlyphRows; ++i) w.PrintCentered(i + 2, BlockLetterRow(i));
  w.PrintCentered(10, ProductDescription);
  w.PrintCentered(11, "by");
  w.PrintCentered(13, "Orvo Engineering");
  w.PrintCentered(14, "1200 Riverside Drive, Suite 4");
  w.PrintCentered(15, "Lakeport, OR 97000");
  w.PrintCentered(16, "Telephone (555) 010-4470");
  WaitKey(app.keyboard);
  w.CloseWindow();
}

}  // namespace vorta
