/*
 * Checks the text a report page writes and the count of lines it has left, comparing whole output
 * strings byte for byte. Each test builds a page over a title model and a string that collects the
 * output, drives it, then compares the string, the counter or both. The expected counts fit a page
 * of 60 lines, with every title line and blank line of a heading using one up.
 */
#include "core/reports/report_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/network_model.h"

namespace vorta {
namespace {

// Columns count from 1, so an item at column 5 follows four blanks.
struct Item {
  int column;
  std::string text;
};

struct PlaceCase {
  const char* what;
  std::vector<Item> items;
  std::string bytes;
  // Lines taken off LinesLeft, which is not the number of line ends in bytes: the cases that
  // continue below write two and still expect 1.
  int linesCounted;
};

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, PlacesItemsAtTheirColumns) {
  const PlaceCase& c = GetParam();
  NetworkModel titles;
  std::string out;
  ReportPage page(titles, StringOutput(out));
  for (const Item& i : c.items) page.Place(i.column, i.text);
  page.EndLine();
  EXPECT_EQ(out, c.bytes) << c.what;
  EXPECT_EQ(PageLines - page.LinesLeft, c.linesCounted) << c.what;
}

// Tests are named by index because gtest accepts no blanks in a parameter name, and the
// descriptions contain them.
INSTANTIATE_TEST_SUITE_P(
    Columns, PlaceTest,
    ::testing::Values(
        PlaceCase{"padding with blanks", {{5, "AB"}, {10, "C"}}, "    AB   C\r\n", 1},
        PlaceCase{"column 1 is the margin", {{1, "X"}}, "X\r\n", 1},
        // "ABCDE" at 5 holds 9 characters: column 10 is not reached yet.
        PlaceCase{"a text that exactly fills its field runs on", {{5, "ABCDE"}, {10, "F"}},
                  "    ABCDEF\r\n", 1},
        // Holding 10 characters, the line has reached column 10: the item continues below.
        PlaceCase{"a passed column continues on the next line", {{5, "ABCDEF"}, {10, "G"}},
                  "    ABCDEF\r\n         G\r\n", 1},
        PlaceCase{"an item at the column it already passed", {{1, "NODENAME09 ="}, {10, "1"}},
                  "NODENAME09 =\r\n         1\r\n", 1},
        PlaceCase{"an empty line", {}, "\r\n", 1}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ReportPageTest, NumbersHaveATrailingBlankUnlessCut) {
  NetworkModel titles;
  std::string out;
  ReportPage page(titles, StringOutput(out));
  page.PlaceNumber(1, 12.5);
  // The first number takes 6 characters, a blank in the sign's place, "12.5" and the trailing
  // blank, so column 7 is the next free one and no padding appears.
  page.PlaceNumber(1 + 6, -3);
  // Nine characters are out by now, so ten blanks lead up to column 20; the cut at 6 characters
  // leaves " .3333" with no trailing blank.
  page.PlaceNumberCut(20, 1.0 / 3, 6);
  page.EndLine();
  EXPECT_EQ(out, " 12.5 -3 " + std::string(10, ' ') + " .3333\r\n");
}

TEST(ReportPageTest, SectionEndIsTwoLineFeedsAndCountsThreeLines) {
  NetworkModel titles;
  std::string out;
  ReportPage page(titles, StringOutput(out));
  page.SectionEnd();
  EXPECT_EQ(out, "\n\n\r\n");
  EXPECT_EQ(page.LinesLeft, 57);
}

TEST(ReportPageTest, HeadingWithAllTitles) {
  NetworkModel titles;
  titles.EngineerTitle = "J. SMITH";
  titles.ProjectTitle = "PLANT 4";
  titles.NetworkTitle = "COOLING LOOP";
  titles.OtherTitle = "REV B";
  std::string out;
  ReportPage page(titles, StringOutput(out));
  page.PrintPageHeading();
  EXPECT_EQ(out,
            "                   ENGINEER:           J. SMITH\r\n"
            "                   PROJECT TITLE:      PLANT 4\r\n"
            "                   PIPING NETWORK:     COOLING LOOP\r\n"
            "                                       REV B\r\n"
            "\r\n"
            "\r\n");
  EXPECT_EQ(page.LinesLeft, 54);
}

TEST(ReportPageTest, OnlyTheNetworkTitleLeaves57Lines) {
  NetworkModel titles;
  titles.NetworkTitle = "MAIN";
  std::string out;
  ReportPage page(titles, StringOutput(out));
  page.PrintPageHeading();
  EXPECT_EQ(out, "                   PIPING NETWORK:     MAIN\r\n\r\n\r\n");
  // One title line and the two blank lines are used: 60 - 3 = 57.
  EXPECT_EQ(page.LinesLeft, 57);
}

TEST(ReportPageTest, OtherTitleAloneHasNoLabel) {
  NetworkModel titles;
  titles.OtherTitle = "DRAFT";
  std::string out;
  ReportPage page(titles, StringOutput(out));
  page.PrintPageHeading();
  // The 39 blanks put the text at column 40, where the labelled titles start too.
  EXPECT_EQ(out, std::string(39, ' ') + "DRAFT\r\n\r\n\r\n");
}

TEST(ReportPageTest, WithoutTitlesTheHeadingIsTwoEmptyLines) {
  NetworkModel titles;
  std::string out;
  ReportPage page(titles, StringOutput(out));
  page.PrintPageHeading();
  EXPECT_EQ(out, "\r\n\r\n");
  EXPECT_EQ(page.LinesLeft, 58);
}

TEST(ReportPageTest, PageBreakSendsFormFeedAndStartsAFreshPage) {
  NetworkModel titles;
  titles.ProjectTitle = "P";
  std::string out;
  ReportPage page(titles, StringOutput(out));
  // A nearly used-up page shows that the break resets the count: 57 is a full page less the three
  // heading lines, so the form feed's own line is not counted.
  page.LinesLeft = 2;
  page.PageBreak();
  EXPECT_EQ(out, "\f\r\n                   PROJECT TITLE:      P\r\n\r\n\r\n");
  EXPECT_EQ(page.LinesLeft, 57);
}

TEST(ReportPageTest, TitlesAreTakenWhenThePageIsMade) {
  NetworkModel titles;
  titles.OtherTitle = "FIRST";
  std::string out;
  ReportPage page(titles, StringOutput(out));
  // Changing the model after construction must not reach the heading.
  titles.OtherTitle = "SECOND";
  page.PrintPageHeading();
  EXPECT_NE(out.find("FIRST"), std::string::npos);
}

}  // namespace
}  // namespace vorta
