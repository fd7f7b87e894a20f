// The menu engine on its own: where the bar starts, how the keys move it, which keys end the
// menu, and how items, hot letters and the bar are coloured.
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/results_display.h"
#include "screens/solve_screen.h"
#include "shell/main_menu.h"
#include "support/recording_console.h"

namespace vorta {
namespace {

using test::kEnter;
using test::RecordedApp;
using test::RowText;

constexpr std::uint8_t kWindowAttr = ColorAttr(15, 1);
constexpr std::uint8_t kBarAttr = ColorAttr(1, 7);
constexpr std::uint8_t kHotAttr = ColorAttr(4, 7);
constexpr std::uint8_t kDisabledAttr = ColorAttr(8, 1);

const Key kUp = Extended(KeyUp);
const Key kDown = Extended(KeyDown);
const Key kHome = Extended(KeyHome);
const Key kEnd = Extended(KeyEnd);
const Key kEsc = Ordinary(KeyEsc);

// Items 1 and 4 disabled; "Delta" and "Alpha" begin with letters no enabled item has.
const MenuDef& GappedMenu() {
  // The mask holds one character per item, '1' for enabled and '0' for disabled, so "01101" leaves
  // items 2, 3 and 5 open to the bar. The texts are padded to one width, which gives them a common
  // start column.
  static const MenuDef m{{"Alpha", "Beta ", "Gamma", "Delta", "Omega"}, "01101"};
  return m;
}

// The first and the last item disabled.
const MenuDef& InnerMenu() {
  static const MenuDef m{{"One  ", "Two  ", "Three", "Four "}, "0110"};
  return m;
}

// Two enabled items with the same first letter.
const MenuDef& TwinMenu() {
  // Both texts start with S, so the key 's' matches items 1 and 2, and the result shows which
  // match is kept.
  static const MenuDef m{{"Sort ", "Save ", "Quit "}, "111"};
  return m;
}

// Everything a test looks at after the menu has ended. The screen is held by value because the
// application that drew it is gone once RunMenu returns.
struct MenuRun {
  int choice;  // MenuChoice at the end
  int last;    // MenuLastChoice at the end
  int keysRead;
  Screen screen;  // as the menu left it
};

// Opens the main menu's window and runs the menu on `keys` from the given selection.
MenuRun RunMenu(const MenuDef& menu, int choice, int last, std::vector<Key> keys) {
  // The keys are scripted in advance, so the menu must end on one of them. The window takes rows 5
  // to 14 and columns 1 to 40, which leaves interior rows 6 to 13 and puts item i on row 5 + i.
  RecordedApp r(std::move(keys));
  // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions that return
  // void.
  EXPECT_TRUE(r.app.windows.OpenWindow(
      {.place = {5, 1, 10, 40}, .attr = kWindowAttr, .frameAttr = ColorAttr(15, 2)}));
  // Both values go in before the call, because a choice of 0 makes the menu start from the last
  // choice.
  r.app.ui.MenuChoice = choice;
  r.app.ui.MenuLastChoice = last;
  MenuSelect(r.app, r.app.ui, menu);
  return {r.app.ui.MenuChoice, r.app.ui.MenuLastChoice, static_cast<int>(r.console.KeysRead()),
          r.app.screen};
}

// The screen row the bar stands on (-1 when none, -2 when more than one).
int BarRow(const Screen& s) {
  // Column 2 is the first interior column, left of the centred texts, so its colour shows the bar
  // and not an item. A second hit turns the row found into -2, and further hits leave it there.
  int found = -1;
  for (int row = 6; row <= 13; ++row) {
    if (s.At(row, 2).attr != kBarAttr) continue;
    found = found == -1 ? row : -2;
  }
  return found;
}

// One row of the table: the menu and its starting state, the keys fed in, and what must be left
// afterwards. The text in `what` is printed when a check fails, to tell the rows apart.
struct KeyCase {
  const char* what;
  const MenuDef* menu;
  int choice, last;
  std::vector<Key> keys;
  int wantChoice, wantLast, wantKeysRead;
};

// The count of keys read shows which key ended the menu: a matching letter ends it by itself after
// one key, while a bar movement still needs Enter. A letter also stores its item as the last
// choice, which Enter does not. For a wrap over disabled items, take Up from item 2 of "0110":
// item 1 is disabled, the search goes on at item 4, also disabled, and stops at 3.
TEST(MenuSelect, KeysMoveTheBarAndEndTheMenu) {
  const MenuDef* main = &MainMenuDef();
  const MenuDef* gapped = &GappedMenu();
  const std::vector<KeyCase> cases = {
      {"up on the first item wraps to the last", main, 1, 1, {kUp, kEnter}, 8, 1, 2},
      {"down on the last item wraps to the first", main, 8, 1, {kDown, kEnter}, 1, 1, 2},
      {"down and up step by one", main, 3, 1, {kDown, kDown, kUp, kEnter}, 4, 1, 4},
      {"home and end", main, 4, 1, {kEnd, kEnter}, 8, 1, 2},
      {"home", main, 6, 1, {kHome, kEnter}, 1, 1, 2},
      {"a lower-case letter chooses at once", main, 1, 1, {Ordinary('c')}, 3, 3, 1},
      {"an upper-case letter chooses at once", main, 1, 1, {Ordinary('C')}, 3, 3, 1},
      {"Enter leaves the last choice alone", main, 5, 2, {kEnter}, 5, 2, 1},
      {"ESC gives 0 and leaves the last choice alone", main, 5, 2, {kDown, kEsc}, 0, 2, 2},
      {"keys that do nothing",
       main,
       2,
       1,
       {Ordinary('z'), Extended(KeyLeft), Extended(KeyRight), Extended(KeyPgUp), Extended(KeyPgDn),
        Extended(KeyF2), Ordinary(' '), kEnter},
       2,
       1,
       8},
      // The Ins key arrives as the extended code 'R': it is not the letter of "Results Print".
      {"an extended key is never a letter", main, 1, 1, {Extended(KeyIns), kEnter}, 1, 1, 2},
      {"entered with 0: the last choice", main, 0, 6, {kEnter}, 6, 6, 1},
      {"entered with 0 twice over: the first item", main, 0, 0, {kEnter}, 1, 0, 1},
      {"entered beyond the items: the first item", &SolutionMenuDef(), 6, 1, {kEnter}, 1, 1, 1},
      {"a disabled start item moves down once", gapped, 1, 1, {kEnter}, 2, 1, 1},
      {"up skips disabled items and wraps", gapped, 2, 1, {kUp, kEnter}, 5, 1, 2},
      {"down skips disabled items and wraps", gapped, 5, 1, {kDown, kEnter}, 2, 1, 2},
      {"down skips a disabled item", gapped, 3, 1, {kDown, kEnter}, 5, 1, 2},
      {"home goes down past disabled items", gapped, 5, 1, {kHome, kEnter}, 2, 1, 2},
      {"end on an enabled last item", gapped, 2, 1, {kEnd, kEnter}, 5, 1, 2},
      {"end goes up past disabled items", &InnerMenu(), 2, 1, {kEnd, kEnter}, 3, 1, 2},
      {"home past a disabled first item", &InnerMenu(), 3, 1, {kHome, kEnter}, 2, 1, 2},
      {"down wraps past disabled items at both ends", &InnerMenu(), 3, 1, {kDown, kEnter}, 2, 1, 2},
      {"up wraps past disabled items at both ends", &InnerMenu(), 2, 1, {kUp, kEnter}, 3, 1, 2},
      {"letters of disabled items do nothing",
       gapped,
       2,
       1,
       {Ordinary('a'), Ordinary('D'), kEnter},
       2,
       1,
       3},
      {"the letter of an enabled item", gapped, 2, 1, {Ordinary('o')}, 5, 5, 1},
      {"of two items with one letter the later wins", &TwinMenu(), 3, 1, {Ordinary('s')}, 2, 2, 1},
  };
  // Each case gets a fresh application and screen through RunMenu, so no selection carries over
  // from one row to the next.
  for (const KeyCase& c : cases) {
    const MenuRun run = RunMenu(*c.menu, c.choice, c.last, c.keys);
    EXPECT_EQ(run.choice, c.wantChoice) << c.what;
    EXPECT_EQ(run.last, c.wantLast) << c.what;
    EXPECT_EQ(run.keysRead, c.wantKeysRead) << c.what;
    // ESC leaves choice 0, which has no row of its own, so the bar is looked for only after a real
    // choice. Choice 8 belongs on row 13, the last interior row.
    if (c.wantChoice > 0) { EXPECT_EQ(BarRow(run.screen), 5 + c.wantChoice) << c.what; }
  }
}

TEST(MenuSelect, ItemsAreCentredWithHotLettersAndDisabledItemsGreyed) {
  // Starting on item 3 puts the bar on row 8 and leaves two enabled and two disabled items
  // uncovered for the colour checks.
  const MenuRun run = RunMenu(GappedMenu(), 3, 1, {kEnter});
  const Screen& s = run.screen;
  for (int i = 1; i <= 5; ++i) {
    const int row = 5 + i;
    const std::string& text = GappedMenu().items[static_cast<std::size_t>(i - 1)];
    // Spells out the mask "01101" by item number.
    const bool enabled = i != 1 && i != 4;
    EXPECT_EQ(RowText(s, row, 19, 5), text) << i;  // 1 + 40/2 - 5/2
    // A blank just before the text shows that it does not begin a column early.
    EXPECT_EQ(s.At(row, 18).ch, ' ') << i;
    if (i == 3) continue;  // the bar's line
    // Only the first letter of an enabled item is hot; its second letter already has the window's
    // colour. A disabled item is grey from its first letter on.
    EXPECT_EQ(s.At(row, 19).attr, enabled ? kHotAttr : kDisabledAttr) << i;
    EXPECT_EQ(s.At(row, 20).attr, enabled ? kWindowAttr : kDisabledAttr) << i;
    EXPECT_EQ(s.At(row, 2).attr, kWindowAttr) << i;
  }
  // The bar spans the whole interior line and covers the hot letter.
  for (int col = 2; col <= 39; ++col) EXPECT_EQ(s.At(8, col).attr, kBarAttr) << col;
  // Columns 1 and 40 are the frame, so the bar is 38 columns wide and must leave both ends in the
  // frame colour.
  EXPECT_EQ(s.At(8, 1).attr, ColorAttr(15, 2));
  EXPECT_EQ(s.At(8, 40).attr, ColorAttr(15, 2));
}

TEST(MenuSelect, AnItemLeftByTheBarGetsItsHotLetterBack) {
  // Two Downs take the bar from row 6 over row 7 to row 8, so rows 6 and 7 have each been covered
  // and left again.
  const MenuRun run = RunMenu(MainMenuDef(), 1, 1, {kDown, kDown, kEnter});
  const Screen& s = run.screen;
  for (int row : {6, 7}) {
    // The main menu's texts are 17 long, so they start at 1 + 20 - 8 = 13, where the hot letter
    // is.
    EXPECT_EQ(s.At(row, 13).attr, kHotAttr) << row;
    EXPECT_EQ(s.At(row, 14).attr, kWindowAttr) << row;
    EXPECT_EQ(s.At(row, 2).attr, kWindowAttr) << row;
    // Columns 2 and 39 are the two ends of the interior, so the old bar must be wiped over its
    // full width.
    EXPECT_EQ(s.At(row, 39).attr, kWindowAttr) << row;
  }
  // BarRow would give -2 if a row left behind still had the bar's colour in column 2.
  EXPECT_EQ(BarRow(s), 8);
  EXPECT_EQ(RowText(s, 8, 13, 17), "Compile Model    ");
}

// Each menu's items start in one column: the window's middle less half the item length.
TEST(MenuSelect, ItemColumnsOfTheFourMenus) {
  struct Case {
    const MenuDef* menu;
    int column;
  };
  // Half the length is rounded down: 17 gives 21 - 8 = 13, 22 gives 21 - 11 = 10 and 18 gives 21 -
  // 9 = 12.
  for (Case c : {Case{&MainMenuDef(), 13}, Case{&DataEntryMenuDef(), 13},
                 Case{&SolutionMenuDef(), 10}, Case{&ResultsMenuDef(), 12}}) {
    const MenuRun run = RunMenu(*c.menu, 1, 1, {kEnter});
    for (int i = 1; i <= c.menu->Count(); ++i) {
      const std::string& text = c.menu->items[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(RowText(run.screen, 5 + i, c.column, static_cast<int>(text.size())), text);
      EXPECT_EQ(run.screen.At(5 + i, c.column - 1).ch, ' ') << text;
    }
  }
}

TEST(MenuDefinitions, TextsCountsAndMasks) {
  struct Case {
    const MenuDef* menu;
    std::size_t length;
    const char* first;
    const char* last;
  };
  for (Case c : {Case{&MainMenuDef(), 17, "Data Entry/Edit  ", "Exit             "},
                 Case{&DataEntryMenuDef(), 17, "Equipment Data   ", "Go to Main Menu  "},
                 Case{&SolutionMenuDef(), 22, "Display Solution      ", "Exit                  "},
                 Case{&ResultsMenuDef(), 18, "List Pipe         ", "Go to Main Menu   "}}) {
    const MenuDef& m = *c.menu;
    // As many '1's as there are items: these four menus start with nothing disabled, and a mask of
    // the wrong length fails too.
    EXPECT_EQ(m.EnableMask, std::string(static_cast<std::size_t>(m.Count()), '1'));
    EXPECT_EQ(m.items.front(), c.first);
    EXPECT_EQ(m.items.back(), c.last);
    // The trailing blanks count. The start column is worked out from the text length, so a shorter
    // item would be shifted to the right of its neighbours.
    for (const std::string& item : m.items) EXPECT_EQ(item.size(), c.length) << item;
  }
  // Eight items fill the interior of the window that RunMenu opens exactly.
  EXPECT_EQ(MainMenuDef().Count(), 8);
  EXPECT_EQ(DataEntryMenuDef().Count(), 4);
  EXPECT_EQ(SolutionMenuDef().Count(), 4);
  EXPECT_EQ(ResultsMenuDef().Count(), 8);
}

}  // namespace
}  // namespace vorta
