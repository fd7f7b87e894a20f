// A network's sweep on the engine: a row equals a separate solve of the network with the case's
// settings, the bytes are the same for any number of threads, and a case refused by its values
// keeps its row and leaves the next case as loaded.
#include "core/study/network_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/network/network_edit.h"
#include "core/study/case_grid.h"
#include "core/study/case_sources.h"
#include "core/study/csv_fields.h"
#include "support/small_networks.h"

namespace vorta {
namespace {

using namespace testing_networks;

// Runs sweeps over small generated networks and compares the text of their rows and headings
// exactly. PlanOf resolves the names of edits and figures against a network, and Sweep feeds the
// cases of a grid to RunNetworkSweep and joins the rows its sink receives. The plan holds a
// pointer to the network, which must therefore outlive it. The expected rows are rebuilt with
// ApplyNetworkSetting and a direct Solve, so the sweep is measured against the solver and not
// against stored figures.
NetworkSweepPlan PlanOf(const Network& net, const std::vector<std::string>& wheres,
                        const std::vector<std::string>& report, int threads) {
  NetworkSweepPlan plan;
  plan.base = &net;
  for (const std::string& w : wheres) {
    std::string reason;
    const auto t = FindNetworkEditTarget(net, w, reason);
    EXPECT_TRUE(t) << reason;
    plan.targets.push_back(*t);
    plan.labels.push_back(w);
  }
  for (const std::string& what : report) {
    std::string reason;
    const auto f = ParseNetworkFigure(net, what, reason);
    EXPECT_TRUE(f) << reason;
    plan.figures.push_back(*f);
  }
  plan.threads = threads;
  return plan;
}

std::string Sweep(const NetworkSweepPlan& plan, const CaseGrid& grid,
                  SweepCounts* counts = nullptr) {
  // Rows are joined in the order in which they arrive, so a row out of order changes the result.
  // The sink returns true each time, which lets the sweep run to its end.
  GridCases cases(grid, Shard{});
  std::string rows;
  const SweepCounts c = RunNetworkSweep(plan, cases, [&rows](const std::string& row) {
    rows += row;
    return true;
  });
  if (counts) *counts = c;
  return rows;
}

TEST(NetworkSweep, RowsEqualSeparateSolvesWhateverTheThreads) {
  const Network net = GridNetwork(6, 7);
  CaseGrid grid;
  // The last number of a range is how many values it takes, so the three ranges give 4 x 3 x 2 =
  // 24 cases.
  grid.ranges.push_back({"V2_3.diameter", 2, 14, 4});
  grid.ranges.push_back({"J5_6.demand", 0, 500, 3});
  grid.ranges.push_back({"R.head", 250, 320, 2});
  const std::vector<std::string> report{
      "converged",     "iterations",    "J5_6.pressure", "J0_0.head",         "V2_3.flow",
      "V2_3.velocity", "H1_1.headloss", "min-pressure",  "min-pressure-node", "max-velocity"};
  const NetworkSweepPlan one = PlanOf(net, {"V2_3.diameter", "J5_6.demand", "R.head"}, report, 1);
  const std::string rows = Sweep(one, grid);
  // Once the rows of one and of five threads are known to be the same bytes, only one of the two
  // texts has to be checked against separate solves.
  EXPECT_EQ(rows, Sweep(PlanOf(net, {"V2_3.diameter", "J5_6.demand", "R.head"}, report, 5), grid));

  std::istringstream lines(rows);
  std::string line;
  std::vector<double> values;
  for (long c = 0; c < grid.CaseCount(); ++c) {
    ASSERT_TRUE(std::getline(lines, line));
    grid.CaseValues(c, values);
    Network edited = net;
    std::string reason, expected;
    for (std::size_t j = 0; j < values.size(); ++j) {
      std::string setting = grid.ranges[j].where + "=";
      // The setting carries the value in the same number text as the row, for example
      // V2_3.diameter=2 for a row that begins with 2.
      AppendCsvNumber(setting, values[j]);
      ASSERT_TRUE(ApplyNetworkSetting(edited, setting, reason)) << reason;
      if (j) expected += ',';
      AppendCsvNumber(expected, values[j]);
    }
    hydraulics::SolveSummary summary;
    const hydraulics::Solution s = hydraulics::Solve(edited, {}, &summary);
    ASSERT_EQ(summary.termination, hydraulics::Termination::Converged);
    auto num = [&expected](double v) {
      expected += ',';
      AppendCsvNumber(expected, v);
    };
    // From here the columns are appended in the order of the report list above; a figure added or
    // moved there needs the same change here.
    expected += ",yes," + std::to_string(summary.iterations);
    num(s.pressure[FindNode(net, "J5_6")]);
    num(s.head[FindNode(net, "J0_0")]);
    num(s.flow[FindLink(net, "V2_3")]);
    num(s.velocity[FindLink(net, "V2_3")]);
    num(s.headLoss[FindLink(net, "H1_1")]);
    // Junctions come first among the nodes, so the bound leaves the other nodes out of the
    // minimum. The strict comparison keeps the first junction when two pressures are equal.
    ElementId low = 0;
    for (ElementId i = 0; i < net.junctionCount; ++i)
      if (s.pressure[i] < s.pressure[low]) low = i;
    num(s.pressure[low]);
    expected += "," + net.nodes[low].name;
    double fastest = 0;
    // A velocity may be negative, so the largest is sought by magnitude.
    for (double v : s.velocity) fastest = std::max(fastest, std::fabs(v));
    num(fastest);
    EXPECT_EQ(line, expected) << "case " << c + 1;
  }
}

TEST(NetworkSweep, ARefusedValueKeepsItsRowAndTheNextCaseIsAsLoaded) {
  const Network net = GridNetwork(3, 3);
  CaseGrid grid;
  grid.ranges.push_back({"V0_0.diameter", 0, 12, 2});  // 0 is refused, 12 solves
  SweepCounts counts;
  const std::string rows = Sweep(
      PlanOf(net, {"V0_0.diameter"}, {"converged", "status", "J2_2.pressure"}, 1), grid, &counts);
  EXPECT_EQ(counts.failed, 1);
  EXPECT_EQ(counts.converged, 1);
  const std::string first = rows.substr(0, rows.find('\n'));
  // The refused value still stands in its column, the message fills the status column, and the
  // pressure stays empty, which leaves the comma at the end.
  EXPECT_EQ(first, "0,failed,V0_0.diameter: a pipe's diameter must be more than 0,");

  hydraulics::SolveSummary summary;
  // The reference is the network without any edit, so this relies on GridNetwork giving V0_0 a
  // diameter of 12. A leftover of the refused case would shift the pressure.
  const hydraulics::Solution s = hydraulics::Solve(net, {}, &summary);
  std::string expected = "12,yes,,";  // no status: it converged
  AppendCsvNumber(expected, s.pressure[FindNode(net, "J2_2")]);
  EXPECT_EQ(rows.substr(rows.find('\n') + 1), expected + "\n");
}

TEST(NetworkSweep, TheHeadingCarriesTheFilesUnits) {
  Network net = GridNetwork(2, 2);
  NetworkSweepPlan plan =
      PlanOf(net, {"V0_0.diameter", "J1_1.demand"}, {"converged", "J1_1.pressure", "V0_0.flow"}, 1);
  EXPECT_EQ(NetworkSweepHeading(plan),
            "V0_0.diameter [in],J1_1.demand [gpm],converged,J1_1.pressure [psi],V0_0.flow [gpm]");
  // The plan is not rebuilt: it points to this network, so the heading follows the new flow unit
  // at once. The 37 characters compared cover exactly the two edit columns and their commas.
  net.options.flowUnits = FlowUnits::LPS;
  EXPECT_EQ(NetworkSweepHeading(plan).substr(0, 37), "V0_0.diameter [mm],J1_1.demand [L/s],");
  EXPECT_EQ(DefaultNetworkFigures(net).size(), 2u + 4u);
}

}  // namespace
}  // namespace vorta
