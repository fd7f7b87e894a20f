#include "core/printed_reports/results_report.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/printed_reports/report_page.h"
#include "support/report_text.h"
#include "support/results_fixture.h"

namespace vorta {
namespace {

using test::ExpectSectionStart;
using test::ResultsFixture;
using test::StringPage;
constexpr auto Name = test::NumberedName;
constexpr auto Lines = test::ReportLines;

std::string Report(const ResultsFixture& f) {
  StringPage p(f.model);
  WriteResultsReport(f.model, f.net, f.solver, p.page);
  return p.out;
}

// 54 pumps after a heading of one title: the page holds 52 of them, the last two go on under the
// repeated "PUMP FLOWRATES" heading, and the other sections follow complete.
ResultsFixture PumpsAcrossAPageEnd() {
  ResultsFixture f;
  f.model.NetworkTitle = "PUMP STATION";
  f.AddNode("SUCTION", 5, 0.0012);
  f.AddNode("HEADER", 65.4, -0.0003);
  f.AddNode("TANK", 0, 0, false);
  f.AddNode("USER", 20, 0, false);
  for (int i = 1; i <= 54; ++i)
    f.AddItem(Name("PUMP", i), TypePump, "SUCTION", "HEADER", 10 + 0.37 * i);
  f.AddItem("FEED", TypeInOut, "", "TANK", -1000.2);
  f.AddItem("DRAW", TypeInOut, "", "USER", 1000.25);
  f.AddItem("INLINE", TypePipe, "TANK", "SUCTION", 1000.2);
  f.AddItem("MAIN", TypePipe, "HEADER", "USER", 1000.25);
  f.AddItem("BYPASS", TypeValve, "HEADER", "SUCTION", 0);
  return f;
}

// Pipes that leave `left` lines before the node section, which has five nodes.
ResultsFixture NodeSectionWithLinesLeft(int left) {
  ResultsFixture f;
  // 58 lines after the heading, 5 for the pipe heading, 3 for the section end.
  const int pipes = 58 - 5 - 3 - left;
  f.AddNode("N1", 50, 0.01);
  f.AddNode("N2", 48.25, -0.02);
  f.AddNode("N3", 47, 1.5E-05);
  f.AddNode("N4", 46.5, 0);
  f.AddNode("OUT", 30, 0, false);
  for (int i = 1; i <= pipes; ++i) f.AddItem(Name("P", i), TypePipe, "N1", "N2", 0.5 * i);
  return f;
}

// 53 pipes end exactly at the page end: the page break is followed by the pipe heading all the
// same, then the section end.
ResultsFixture SectionEndingAtThePageEnd() {
  ResultsFixture f;
  f.AddNode("A", 10);
  f.AddNode("B", 9.5);
  for (int i = 1; i <= 53; ++i) f.AddItem(Name("L", i), TypePipe, "A", "B", 1);
  return f;
}

// No pumps: inlets/outlets, pipes and a valve, with every title; the signs and the rounding of
// the shown values.
ResultsFixture WithoutPumps() {
  ResultsFixture f;
  f.model.EngineerTitle = "R. JONES";
  f.model.ProjectTitle = "MILL EXPANSION";
  f.model.NetworkTitle = "COOLING WATER";
  f.model.OtherTitle = "CASE 2";
  f.solver.PsiPerFoot = 62.4 / 144;
  f.solver.DatumElevation = 0;
  f.AddNode("J1", 45, 0.000123, true, 10);
  f.AddNode("J2", 40.07, -2.5E-06, true, 0);
  f.AddNode("J3", 34.2, 0, true, 5);
  f.AddNode("SUPPLY", 50, 0, false, 12);
  f.AddNode("DRAIN", 20, 0, false, 13.7);
  f.AddItem("IN1", TypeInOut, "", "SUPPLY", -12.36);
  f.AddItem("OUT1", TypeInOut, "", "DRAIN", 12.36);
  f.AddItem("P1", TypePipe, "SUPPLY", "J1", 12.36);
  f.AddItem("P2", TypePipe, "J1", "J2", 12.4);
  f.AddItem("P3", TypePipe, "J3", "J2", -0.04);  // flows against its direction
  f.AddItem("V1", TypeValve, "J2", "J3", 12.36);
  f.AddItem("P4", TypePipe, "J3", "DRAIN", 12.36);
  return f;
}

// Names that fill or overrun their columns.
ResultsFixture LongNames() {
  ResultsFixture f;
  f.AddNode("UPSTREAM10", 61.2, 0.5);
  f.AddNode("DOWNSTRM9", 55);
  f.AddNode("JUNCTN08", 50.5, -0.25);
  f.AddNode("OUTLET08", 12, 0, false);
  f.AddNode("OUTLET7", 10, 0, false);
  f.AddItem("PIPENAME10", TypePipe, "UPSTREAM10", "DOWNSTRM9", 123.45);
  f.AddItem("SHORT", TypePipe, "JUNCTN08", "OUTLET7", 7);
  f.AddItem("BOOSTER", TypePump, "DOWNSTRM9", "JUNCTN08", 99.99);
  f.AddItem("EXIT8", TypeInOut, "", "OUTLET08", 50);
  f.AddItem("EXIT7", TypeInOut, "", "OUTLET7", 73.45);
  return f;
}

struct GoldenCase {
  const char* golden;
  std::function<ResultsFixture()> build;
};

class ResultsReportGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ResultsReportGolden, MatchesTheGoldenFile) {
  test::ExpectGolden(Report(GetParam().build()), GetParam().golden);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ResultsReportGolden,
    ::testing::Values(
        GoldenCase{"results_pumps_page_end.prn", PumpsAcrossAPageEnd},
        GoldenCase{"results_nodes_6_left.prn", [] { return NodeSectionWithLinesLeft(6); }},
        GoldenCase{"results_nodes_7_left.prn", [] { return NodeSectionWithLinesLeft(7); }},
        GoldenCase{"results_section_at_page_end.prn", SectionEndingAtThePageEnd},
        GoldenCase{"results_without_pumps.prn", WithoutPumps},
        GoldenCase{"results_long_names.prn", LongNames}),
    [](const ::testing::TestParamInfo<GoldenCase>& tested) {
      std::string n = tested.param.golden;
      std::string id;
      for (char c : n.substr(0, n.find('.')))
        if (std::isalnum(static_cast<unsigned char>(c))) id += c;
      return id;
    });

TEST(ResultsReportTest, NeverCompiledModelPrintsAnEmptyNodeSection) {
  ResultsFixture f;
  EXPECT_EQ(Report(f),
            "\r\n\r\n"
            "                               NODE FLOWRATE ERROR\r\n"
            "                               -------------------\r\n"
            "\r\n"
            "                   NODE      PRESSURE       NODE FLOWRATE ERROR\r\n"
            "                   --------------------------------------------------\r\n"
            "\f\r\n");
}

TEST(ResultsReportTest, SectionsComeInTheirOrder) {
  const std::string r = Report(WithoutPumps());
  const auto inOut = r.find("INLET/OUTLET FLOWRATES");
  const auto pipe = r.find("PIPE FLOWRATES");
  const auto valve = r.find("VALVE FLOWRATES");
  const auto node = r.find("NODE FLOWRATE ERROR");
  EXPECT_EQ(r.find("PUMP FLOWRATES"), std::string::npos);
  ASSERT_NE(inOut, std::string::npos);
  EXPECT_LT(inOut, pipe);
  EXPECT_LT(pipe, valve);
  EXPECT_LT(valve, node);
  EXPECT_EQ(r.substr(r.size() - 3), "\f\r\n");
}

// A section starts on a new page when too few lines are left for it: a flowrate section needs 6,
// the node section 7.
struct BoundaryCase {
  const char* what;
  bool pipe;  // a pipe section (else only the node section)
  int left;   // lines left after the page heading
  bool newPage;
};

void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.what; }

class SectionStartTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(SectionStartTest, BreaksThePageOnlyWhenTooFewLinesAreLeft) {
  const BoundaryCase& c = GetParam();
  ResultsFixture f;
  f.AddNode("A", 10);
  f.AddNode("B", 9.5);
  if (c.pipe) f.AddItem("L1", TypePipe, "A", "B", 1);
  StringPage p(f.model);
  p.page.LinesLeft = c.left + 2;  // the heading without titles takes two lines
  WriteResultsReport(f.model, f.net, f.solver, p.page);
  ExpectSectionStart(p.out, c.pipe ? "PIPE FLOWRATES" : "NODE FLOWRATE ERROR", c.pipe ? 32 : 31,
                     c.newPage, c.what);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, SectionStartTest,
                         ::testing::Values(BoundaryCase{"pipes, 5 left", true, 5, true},
                                           BoundaryCase{"pipes, 6 left", true, 6, false},
                                           BoundaryCase{"nodes, 6 left", false, 6, true},
                                           BoundaryCase{"nodes, 7 left", false, 7, false}),
                         [](const ::testing::TestParamInfo<BoundaryCase>& tested) {
                           return std::string(tested.param.pipe ? "Pipes" : "Nodes") +
                                  std::to_string(tested.param.left) + "Left";
                         });

TEST(ResultsReportTest, APageEndInsideTheNodeSectionLosesNoNode) {
  // 60 lines: the page heading (2), the node heading (5) and 53 nodes; node 54 opens the next
  // page under the page heading and the node heading again.
  ResultsFixture f;
  for (int n = 1; n <= 60; ++n) f.AddNode(Name("N", n), 10 + n, 0.001 * n);
  const std::vector<std::string> lines = Lines(Report(f));
  const std::vector<std::string> heading(lines.begin() + 2, lines.begin() + 7);
  ASSERT_EQ(heading[0], std::string(31, ' ') + "NODE FLOWRATE ERROR");

  ASSERT_GE(lines.size(), 60u + 1 + 2 + 5 + 7 + 1);
  EXPECT_EQ(lines[59].substr(0, 22), std::string(19, ' ') + "N53");
  EXPECT_EQ(lines[60], "\f");
  EXPECT_EQ(lines[61], "");
  EXPECT_EQ(lines[62], "");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 63, lines.begin() + 68), heading);
  std::vector<std::string> rows;
  for (const std::string& l : lines)  // the node rows: "N" and two digits at column 20
    if (l.size() > 22 && l.compare(0, 20, std::string(19, ' ') + "N") == 0 &&
        std::isdigit(static_cast<unsigned char>(l[20])))
      rows.push_back(l.substr(19, 3));
  ASSERT_EQ(rows.size(), 60u);
  for (int n = 1; n <= 60; ++n) EXPECT_EQ(rows[static_cast<std::size_t>(n - 1)], Name("N", n));
  EXPECT_EQ(lines[68].substr(19, 3), "N54");
  EXPECT_EQ(lines.back(), "\f");
}

TEST(ResultsReportTest, StreamFormIsTheSameReport) {
  const ResultsFixture f = LongNames();
  std::ostringstream out;
  WriteResultsReport(f.model, f.net, f.solver, out);
  EXPECT_EQ(out.str(), Report(f));
}

}  // namespace
}  // namespace vorta
