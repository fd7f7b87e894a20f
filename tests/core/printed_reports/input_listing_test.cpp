/*
 * Checks the printed listing of a network's input: which sections appear, how values fit their
 * columns and where pages break. The models are built in code, equipment through Add and nodes
 * through AppendNode, and Listing turns each into text by way of an in-memory page. Whole listings
 * are compared with golden files or a literal, while the other tests search the text or cut pieces
 * out of it. Page breaks follow from the lines left, so the page tests rest on the exact height of
 * the headings and the liquid section.
 */
#include "core/printed_reports/input_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

#include "core/model/network_model.h"
#include "core/printed_reports/report_page.h"
#include "support/report_text.h"
#include "support/results_fixture.h"

namespace vorta {
namespace {

using test::ExpectSectionStart;
using test::NumberedName;
using test::StringPage;

// Each call makes a new page from the model, so no line count carries over from one listing to the
// next.
std::string Listing(const NetworkModel& m) {
  StringPage p(m);
  WriteInputListing(m, p.page);
  return p.out;
}

// The numbers go into Equipment by position, and their meaning depends on the type. The type must
// be one that has a counter, since the pointer from TypeCounter is used unchecked.
void Add(NetworkModel& m, const std::string& name, int type, const std::string& up,
         const std::string& dn, double d1, double d2 = 0, double d3 = 0, double d4 = 0,
         double d5 = 0) {
  AppendEquipment(m, Equipment{name, type, up, dn, d1, d2, d3, d4, d5});
  // The count of the kind is raised here by hand, so code that deletes equipment has to lower it
  // the same way.
  ++*TypeCounter(m, type);
}

// Every kind of equipment; numbers cut to their columns and pump node names of 9 and 10
// characters that run past the next column.
NetworkModel EveryKind() {
  NetworkModel m;
  m.EngineerTitle = "R. JONES";
  m.ProjectTitle = "MILL EXPANSION";
  m.NetworkTitle = "COOLING WATER";
  m.OtherTitle = "CASE 2";
  m.LiquidName = "WATER 60F";
  m.LiquidDensity = 62.37;
  m.LiquidViscosity = 62.37 * 1.13 / 62.37 * 1.0000001;               // 1.130000113
  Add(m, "P1", TypePipe, "TANK", "J1", 6.065, 120, 0.00015 / 6.065);  // exponent form, cut
  Add(m, "P2", TypePipe, "J1", "J2", 4.026, 85.5, 0.0123456789);      // fixed form, cut
  Add(m, "P3", TypePipe, "J2", "DRAIN", 2, 40, 0.001);                // shorter than the cut
  // One valve size has more digits than the other, 12.3456789 against 150, so both a long and a
  // short number go through this column.
  Add(m, "V1", TypeValve, "J1", "J3", 12.3456789);
  Add(m, "V2", TypeValve, "J3", "J2", 150);
  Add(m, "PUMP1", TypePump, "SUCTION09", "DISCHARGE1", 80, 75.5, 66, 50.25, 200);
  // With 8 characters each, these node names are the shorter contrast to those of PUMP1.
  Add(m, "PUMP2", TypePump, "SUCT8888", "DISCH777", 95, 90, 80, 60, 350.5);
  Add(m, "TANK", TypeInOut, "", "TANK", 14.696);
  Add(m, "DRAIN", TypeInOut, "", "DRAIN", 20.123456789);
  // Only these four nodes get a record; J3 and the pump nodes are known just by name from the
  // equipment.
  for (auto [name, elev, flow] : {std::tuple{"TANK", 100.0, 0.0}, std::tuple{"J1", 95.5, 0.0},
                                  std::tuple{"J2", 90.0, 25.0}, std::tuple{"DRAIN", 0.0, -1.5}}) {
    AppendNode(m, Node{name, elev, flow});
  }
  return m;
}

// 46 pipes and no node records: the pipe section crosses the page end and continues under the
// repeated headings; no node section, the final form feed all the same.
NetworkModel PipesAcrossAPageEnd() {
  // Without titles the page heading takes 2 lines and the liquid section 9, which leaves 49 of 60
  // for the pipe heading and 46 pipes.
  NetworkModel m;
  m.LiquidName = "OIL";
  m.LiquidDensity = 55;
  m.LiquidViscosity = 12;
  for (int i = 1; i <= 46; ++i)
    Add(m, NumberedName("L", i), TypePipe, "A", "B", 3.068, 10.0 * i, 0.0005);
  return m;
}

TEST(InputListingTest, EveryKindMatchesTheGoldenFile) {
  test::ExpectGolden(Listing(EveryKind()), "listing_every_kind.prn");
}

TEST(InputListingTest, PipesAcrossAPageEndMatchTheGoldenFile) {
  test::ExpectGolden(Listing(PipesAcrossAPageEnd()), "listing_pipes_page_end.prn");
}

// The expected text also shows the line counts the page tests use: 2 for a heading without titles,
// then 9 for the liquid section, made of title, underline, empty line, column heads, rule, one row
// and the 3 lines of the section end.
TEST(InputListingTest, EmptyModelPrintsTheLiquidSectionOnly) {
  NetworkModel m;
  EXPECT_EQ(Listing(m),
            "\r\n\r\n"
            "                                 LIQUID DATA\r\n"
            "                                 -----------\r\n"
            "\r\n"
            "         LIQUID              DENSITY [LB/FT3]          VISCOSITY [CP]\r\n"
            "         ----------------------------------------------------------------\r\n"
            "                                 0                      0\r\n"
            "\n\n\r\n"
            "\f\r\n");
}

TEST(InputListingTest, SectionsOnlyForKindsThatExist) {
  NetworkModel m = EveryKind();
  const std::string all = Listing(m);
  for (const char* title : {"PIPE DATA", "VALVE DATA", "PUMP DATA", "IN/OUTLET DATA", "NODE DATA"})
    EXPECT_NE(all.find(title), std::string::npos) << title;

  NetworkModel noPumps = m;
  // The table is counted from 1. Going down from the end means that entries moved up by a deletion
  // have already been looked at.
  for (int i = noPumps.EquipmentCount; i >= 1; --i)
    if (noPumps.EquipmentTable[static_cast<std::size_t>(i)].EType == TypePump) {
      DeleteEquipment(noPumps, i);
      --noPumps.PumpCount;
    }
  // Setting the count to 0 is enough to drop the node section; the records themselves are not
  // touched here.
  noPumps.NodeCount = 0;
  const std::string some = Listing(noPumps);
  EXPECT_EQ(some.find("PUMP DATA"), std::string::npos);
  EXPECT_EQ(some.find("NODE DATA"), std::string::npos);
  EXPECT_NE(some.find("IN/OUTLET DATA"), std::string::npos);
  EXPECT_EQ(some.substr(some.size() - 3), "\f\r\n");
}

// A section starts on a new page when 6 lines or fewer are left for it.
struct StartCase {
  const char* what;
  bool pipe;  // a pipe section (else only the node section)
  int left;   // lines left after the page heading and the liquid section
  bool newPage;
};

// GoogleTest finds this by argument type and prints the description when a case fails, instead of
// the raw bytes. It has to stay in the namespace of StartCase.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

class ListingSectionStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(ListingSectionStartTest, BreaksThePageOnlyWhenSixLinesOrFewerAreLeft) {
  const StartCase& c = GetParam();
  NetworkModel m;
  if (c.pipe)
    Add(m, "P1", TypePipe, "A", "B", 2, 10, 0.001);
  else
    AppendNode(m, Node{"A", 5, 0});
  StringPage p(m);
  // For 6 lines left the page starts with 17, of which the heading and the liquid section use 11.
  p.page.LinesLeft = c.left + 2 + 9;  // the heading without titles 2, the liquid section 9
  WriteInputListing(m, p.page);
  // The 34 is the number of blanks before the title.
  ExpectSectionStart(p.out, c.pipe ? "PIPE DATA" : "NODE DATA", 34, c.newPage, c.what);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ListingSectionStartTest,
                         ::testing::Values(StartCase{"pipes, 6 left", true, 6, true},
                                           StartCase{"pipes, 7 left", true, 7, false},
                                           StartCase{"nodes, 6 left", false, 6, true},
                                           StartCase{"nodes, 7 left", false, 7, false}),
                         [](const ::testing::TestParamInfo<StartCase>& tested) {
                           // Test names must be unique and may hold only letters and digits here,
                           // so the name is put together as in Pipes6Left rather than taken from
                           // the description.
                           return std::string(tested.param.pipe ? "Pipes" : "Nodes") +
                                  std::to_string(tested.param.left) + "Left";
                         });

TEST(InputListingTest, ANodeSectionAcrossAPageEndGoesOnUnderItsHeading) {
  // The page heading with one title (3), the liquid section (9), the node heading (5) and 43
  // nodes fill the first page; node 44 opens the next page under the page heading and the node
  // heading.
  NetworkModel m;
  m.NetworkTitle = "LOOP";
  for (int n = 1; n <= 50; ++n)
    AppendNode(m, Node{NumberedName("N", n), 1.5 * n, n % 2 ? -0.25 : 0});
  const std::string out = Listing(m);
  const std::string pageHeading = std::string(19, ' ') + "PIPING NETWORK:     LOOP\r\n\r\n\r\n";
  const std::string nodeHeading = std::string(34, ' ') + "NODE DATA\r\n" + std::string(34, ' ') +
                                  "---------\r\n\r\n" + std::string(19, ' ') +
                                  "NODE NAME      ELEVATION      FLOWRATE\r\n" +
                                  std::string(19, ' ') + std::string(40, '-') + "\r\n";
  const auto feedAt = out.find('\f');
  ASSERT_NE(feedAt, std::string::npos);
  const std::string firstPage = out.substr(0, feedAt);
  // Counting line feeds alone takes in the two bare ones that end the liquid section, which use up
  // page lines too.
  EXPECT_EQ(std::count(firstPage.begin(), firstPage.end(), '\n'), 60);  // line advances
  // The page ends with a line end at feedAt - 2. Searching back from feedAt - 3 skips it and finds
  // the one before the last row; the 2 steps over that one.
  const std::string lastRow = firstPage.substr(firstPage.rfind("\r\n", feedAt - 3) + 2);
  EXPECT_EQ(lastRow.substr(0, 22), std::string(19, ' ') + "N43");
  // The 3 covers the form feed and its line end, the 22 the margin of 19 and the three characters
  // of N44.
  EXPECT_EQ(out.substr(feedAt, 3 + pageHeading.size() + nodeHeading.size() + 22),
            "\f\r\n" + pageHeading + nodeHeading + std::string(19, ' ') + "N44");
  for (int n = 1; n <= 50; ++n) {
    const std::string row = NumberedName("N", n) + " ";
    const auto at = out.find("\r\n" + std::string(19, ' ') + row);
    EXPECT_NE(at, std::string::npos) << row;
    // A second hit would mean that a node was printed on both sides of the page break.
    EXPECT_EQ(out.find("\r\n" + std::string(19, ' ') + row, at + 1), std::string::npos) << row;
  }
  EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
}

// The overload that takes a stream must give the same bytes as the one that takes a page.
TEST(InputListingTest, StreamFormIsTheSameListing) {
  const NetworkModel m = EveryKind();
  std::ostringstream out;
  WriteInputListing(m, out);
  EXPECT_EQ(out.str(), Listing(m));
}

}  // namespace
}  // namespace vorta
