/*
 * Checks how a report page builds its text and keeps count of its lines. StringPage collects the
 * output in a string, so each test drives the page and then compares the bytes, the lines left or
 * both. Place and its number forms fill the current line and EndLine closes it, while SectionEnd,
 * PrintPageHeading and PageBreak write whole lines themselves. A fresh page has 60 lines, and the
 * expected counts are worked out from that.
 */
#include "core/printed_reports/report_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/network_model.h"
#include "support/report_text.h"

namespace vorta {
namespace {

using test::StringPage;

// Columns count from 1, so an item at column 5 has four blanks before it.
struct Item {
  int column;
  std::string text;
};

struct PlaceCase {
  const char* what;
  std::vector<Item> items;
  std::string bytes;
  // An item that continues below adds no line to the count: those cases print two lines and still
  // expect 1.
  int linesCounted;
};

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, PlacesItemsAtTheirColumns) {
  const PlaceCase& c = GetParam();
  // The page takes its titles when it is made, so a temporary model will do.
  StringPage p(NetworkModel{});
  for (const Item& i : c.items) p.page.Place(i.column, i.text);
  p.page.EndLine();
  EXPECT_EQ(p.out, c.bytes) << c.what;
  EXPECT_EQ(PageLines - p.page.LinesLeft, c.linesCounted) << c.what;
}

// In the first case AB fills columns 5 and 6, and three blanks bring C to column 10.
INSTANTIATE_TEST_SUITE_P(
    Columns, PlaceTest,
    ::testing::Values(
        PlaceCase{"padding with blanks", {{5, "AB"}, {10, "C"}}, "    AB   C\r\n", 1},
        PlaceCase{"column 1 is the margin", {{1, "X"}}, "X\r\n", 1},
        // "ABCDE" at 5 holds 9 characters: column 10 is not reached yet.
        PlaceCase{"a text that exactly fills its field runs on",
                  {{5, "ABCDE"}, {10, "F"}},
                  "    ABCDEF\r\n",
                  1},
        // Holding 10 characters, the line has reached column 10: the item continues below.
        PlaceCase{"a passed column continues on the next line",
                  {{5, "ABCDEF"}, {10, "G"}},
                  "    ABCDEF\r\n         G\r\n",
                  1},
        PlaceCase{"an item at the column it already passed",
                  {{1, "NODENAME09 ="}, {10, "1"}},
                  "NODENAME09 =\r\n         1\r\n",
                  1},
        PlaceCase{"an empty line", {}, "\r\n", 1}),
    [](const ::testing::TestParamInfo<PlaceCase>& tested) {
      // The descriptions hold blanks, which test names may not, so the index names the case.
      return "Case" + std::to_string(tested.index);
    });

// A number has a blank in front in place of a minus sign and one behind: 12.5 takes columns 1 to
// 6, so -3 can start at 7 and ends with its blank at 9. Ten blanks then lead to column 20, where
// the cut keeps 6 characters, the leading blank included, and adds none behind.
TEST(ReportPageTest, NumbersHaveATrailingBlankUnlessCut) {
  StringPage p(NetworkModel{});
  p.page.PlaceNumber(1, 12.5);
  p.page.PlaceNumber(1 + 6, -3);
  p.page.PlaceNumberCut(20, 1.0 / 3, 6);
  p.page.EndLine();
  EXPECT_EQ(p.out, " 12.5 -3 " + std::string(10, ' ') + " .3333\r\n");
}

// Only the last of the three lines has a carriage return; the count drops from 60 to 57.
TEST(ReportPageTest, SectionEndIsTwoLineFeedsAndCountsThreeLines) {
  StringPage p(NetworkModel{});
  p.page.SectionEnd();
  EXPECT_EQ(p.out, "\n\n\r\n");
  EXPECT_EQ(p.page.LinesLeft, 57);
}

// The page heading: one labelled line per title given (the other title has no label), then two
// empty lines.
struct HeadingCase {
  const char* what;
  const char* engineer;
  const char* project;
  const char* network;
  const char* other;
  std::string bytes;
  // This is 60 less the two empty lines and one for each title given, so four titles leave 54.
  int linesLeft;
};

class HeadingTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingTest, PrintsOneLinePerTitleAndTwoEmptyLines) {
  const HeadingCase& c = GetParam();
  NetworkModel titles;
  titles.EngineerTitle = c.engineer;
  titles.ProjectTitle = c.project;
  titles.NetworkTitle = c.network;
  titles.OtherTitle = c.other;
  StringPage p(titles);
  p.page.PrintPageHeading();
  EXPECT_EQ(p.out, c.bytes) << c.what;
  EXPECT_EQ(p.page.LinesLeft, c.linesLeft) << c.what;
}

// Labels start after 19 blanks and are padded to 20 characters, so titles start at column 40, with
// or without a label.
INSTANTIATE_TEST_SUITE_P(
    Titles, HeadingTest,
    ::testing::Values(HeadingCase{"all titles", "J. SMITH", "PLANT 4", "COOLING LOOP", "REV B",
                                  "                   ENGINEER:           J. SMITH\r\n"
                                  "                   PROJECT TITLE:      PLANT 4\r\n"
                                  "                   PIPING NETWORK:     COOLING LOOP\r\n"
                                  "                                       REV B\r\n"
                                  "\r\n"
                                  "\r\n",
                                  54},
                      HeadingCase{"only the network title leaves 57 lines", "", "", "MAIN", "",
                                  "                   PIPING NETWORK:     MAIN\r\n\r\n\r\n", 57},
                      HeadingCase{"the other title alone has no label", "", "", "", "DRAFT",
                                  std::string(39, ' ') + "DRAFT\r\n\r\n\r\n", 57},
                      HeadingCase{"without titles the heading is two empty lines", "", "", "", "",
                                  "\r\n\r\n", 58}),
    [](const ::testing::TestParamInfo<HeadingCase>& tested) {
      return "Case" + std::to_string(tested.index);
    });

// The count starts again whatever was left: 60 less one title and two empty lines is 57. The line
// of the form feed is not counted.
TEST(ReportPageTest, PageBreakSendsFormFeedAndStartsAFreshPage) {
  NetworkModel titles;
  titles.ProjectTitle = "P";
  StringPage p(titles);
  p.page.LinesLeft = 2;
  p.page.PageBreak();
  EXPECT_EQ(p.out, "\f\r\n                   PROJECT TITLE:      P\r\n\r\n\r\n");
  EXPECT_EQ(p.page.LinesLeft, 57);
}

// A title changed after the page was made must not reach the heading.
TEST(ReportPageTest, TitlesAreTakenWhenThePageIsMade) {
  NetworkModel titles;
  titles.OtherTitle = "FIRST";
  StringPage p(titles);
  titles.OtherTitle = "SECOND";
  p.page.PrintPageHeading();
  EXPECT_NE(p.out.find("FIRST"), std::string::npos);
}

}  // namespace
}  // namespace vorta
