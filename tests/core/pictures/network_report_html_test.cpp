// The report page of a network: its summary, the ten worst nodes and links in order, the map
// inline, the findings, and full tables folded for large networks; well-formed XML.
#include "core/pictures/network_report_html.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/check/network_check.h"
#include "core/pictures/network_map_svg.h"
#include "support/picture_checks.h"
#include "support/small_networks.h"

namespace vorta {
namespace {

using namespace testing_networks;
using namespace vorta::testing;

// The search resumes one character after each hit, so overlapping matches count as well.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The report content holds pointers into this struct (c.net and c.solution), so a Solved has to
// stay alive and in place until the last NetworkReportHtml call that uses it.
struct Solved {
  Network net;
  hydraulics::Solution solution;
  hydraulics::SolveSummary summary;
};

// The grid has one node more than rows times columns: 5 by 6 gives the 31 nodes and 15 by 15 the
// 226 that the tests look for in the headings.
Solved SolveGrid(int rows, int cols) {
  Solved s{GridNetwork(rows, cols), {}, {}};
  s.solution = hydraulics::Solve(s.net, {}, &s.summary);
  return s;
}

TEST(NetworkReport, ShowsTheWorstTenInOrderAndEveryRow) {
  Solved s = SolveGrid(5, 6);
  s.net.nodes[0].name = "J<&>";  // escaped everywhere
  // The name changed after the grid was built, so the names are indexed again before the map and
  // the check use the network.
  IndexNames(s.net);
  NetworkReportContent c;
  c.fileName = "grid.inp";
  c.net = &s.net;
  c.solution = &s.solution;
  c.summary = s.summary;
  c.units = UsUnits();
  NetworkMap map = NetworkMapOf(s.net);
  AddMapResults(map, s.solution, c.units);
  c.mapSvg = NetworkMapSvg(map);
  // The minimum of 200 is there to provoke findings; with none, the row count below would only
  // compare 0 with 0.
  c.findings = CheckNetwork(s.net, {.solve = true, .minPressure = 200, .maxVelocity = {}});
  ASSERT_FALSE(c.findings.empty());
  const std::string html = NetworkReportHtml(c);

  ScratchDir dir;
  WriteWhole(dir / "r.html", html);
  EXPECT_EQ(XmlProblems(dir / "r.html"), "");
  // At ten rows a list, 20 rows mean two full lists.
  EXPECT_EQ(Count(html, "<tr class=\"worst-node\">"), 20u);
  EXPECT_EQ(Count(html, "<tr class=\"worst-link\">"), 20u);
  EXPECT_EQ(Count(html, "<tr class=\"node-row\">"), s.net.nodes.size());
  EXPECT_EQ(Count(html, "<tr class=\"link-row\">"), s.net.links.size());
  // The closing quote is left out of the pattern so that rows with a further class after
  // finding-row count too.
  EXPECT_EQ(Count(html, "<tr class=\"finding-row"), c.findings.size());
  EXPECT_EQ(Count(html, "<svg"), 1u);
  EXPECT_NE(html.find("J&lt;&amp;&gt;"), std::string::npos);
  EXPECT_EQ(html.find("J<&>"), std::string::npos);
  EXPECT_NE(html.find("<details open=\"open\"><summary>Nodes (31)"), std::string::npos);
  EXPECT_NE(html.find("pressure [psi]"), std::string::npos);

  // The lowest pressures first: the first row of that table is the lowest of all.
  ElementId low = 0;
  // Only junctions compete, and the strict comparison keeps the first of several equal pressures.
  for (ElementId i = 0; i < s.net.junctionCount; ++i)
    if (s.solution.pressure[i] < s.solution.pressure[low]) low = i;
  const std::size_t at = html.find("<h3>Lowest pressures</h3>");
  const std::size_t row = html.find("<tr class=\"worst-node\">", at);
  // The row tag is 23 characters long, and the 9 are the 4 of the opening and the 5 of the closing
  // cell tag. The name is compared unescaped, so the lowest junction must be one without markup
  // characters.
  EXPECT_EQ(html.substr(row + 23, 9 + s.net.nodes[low].name.size()),
            "<td>" + s.net.nodes[low].name + "</td>");
}

TEST(NetworkReport, LargeTablesStartFoldedAndSiUnitsAreNamed) {
  Solved s = SolveGrid(15, 15);
  NetworkReportContent c;
  c.fileName = "big.inp";
  c.net = &s.net;
  c.solution = &s.solution;
  c.summary = s.summary;
  c.units = SiUnits();
  c.mapProblem = "no map";
  const std::string html = NetworkReportHtml(c);
  EXPECT_NE(html.find("<details><summary>Nodes (226)"), std::string::npos);
  EXPECT_NE(html.find("pressure [kPa]"), std::string::npos);
  EXPECT_NE(html.find("head loss per 1000 m [m]"), std::string::npos);
  EXPECT_NE(html.find("beforeprint"), std::string::npos);

  // Not solved: the tables, without figures, and no worst lists.
  c.solution = nullptr;
  // Only the solution pointer is cleared; the summary and the units stay as they were for the
  // solved page.
  c.problems = {"not solved"};
  const std::string bare = NetworkReportHtml(c);
  EXPECT_EQ(Count(bare, "<tr class=\"worst-node\">"), 0u);
  EXPECT_EQ(Count(bare, "<tr class=\"node-row\">"), s.net.nodes.size());
  EXPECT_NE(bare.find("<p class=\"problem\">not solved</p>"), std::string::npos);
}

TEST(NetworkReport, NamesEveryValveKindInTheLinkTable) {
  Network net = GridNetwork(3, 3);
  const ValveKind kinds[] = {ValveKind::PRV, ValveKind::PSV, ValveKind::PBV, ValveKind::FCV,
                             ValveKind::TCV, ValveKind::GPV, ValveKind::PCV};
  // Links 1 to 7 each become a different kind of valve, so each name must fill exactly one cell.
  std::size_t k = 1;  // link 0 feeds the grid
  for (const ValveKind kind : kinds) {
    net.links[k].kind = LinkKind::Valve;
    net.links[k++].valveKind = kind;
  }
  NetworkReportContent c;
  c.fileName = "valves.inp";
  c.net = &net;
  c.units = UsUnits();
  c.mapProblem = "no map";
  const std::string html = NetworkReportHtml(c);
  for (const char* name : {"PRV", "PSV", "PBV", "FCV", "TCV", "GPV", "PCV"})
    EXPECT_EQ(Count(html, std::string("<td>") + name + "</td>"), 1u) << name;
}

}  // namespace
}  // namespace vorta
