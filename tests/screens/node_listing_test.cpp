#include "screens/node_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "support/model_difference.h"
#include "support/screen_keys.h"

namespace vorta {
namespace {

using test::KeyList;
using test::RecordedApp;
using test::RowText;

NetworkModel Nodes(int n) {
  NetworkModel m;
  for (int i = 1; i <= n; ++i) AppendNode(m, Node{"N" + std::to_string(i), 10.0 * i, 0});
  return m;
}

// The node listing run on a model with keys (test::ScreenRun).
struct NodeRun : test::ScreenRun {
  NodeRun(const NetworkModel& model, const KeyList& keys) : ScreenRun(model, keys, NodeListing) {}
};

TEST(NodeListing, EscOnAnEmptyNameChangesNothing) {
  NodeRun r(Nodes(3), KeyList().Esc());
  EXPECT_EQ(ModelDifference(r.model(), Nodes(3)), "");
}

TEST(NodeListing, NewNodesTakeTheTypedValuesWhichCarryOver) {
  NodeRun r(
      NetworkModel{},
      KeyList().Type("j1").Enter().Type("125.5").Enter().Type("40").Esc().Type("j2").Esc().Esc());
  EXPECT_EQ(r.model().NodeTable[1], (Node{"J1", 125.5, 40}));
  EXPECT_EQ(r.model().NodeTable[2], (Node{"J2", 125.5, 40}));
  EXPECT_EQ(r.model().NodeCount, 2);
}

TEST(NodeListing, ReplacingANodeAlsoTakesTheNetFlowTheFormShowed) {
  RecordedApp run(KeyList().Type("N2").Enter().Backspace(2).Type("7").Esc().Esc().keys);
  run.app.model = Nodes(3);
  run.app.model.NodeTable[2].NetFlow = 55;
  run.app.ui.NodeElevValue = 12;
  run.app.ui.NetFlowValue = -3;  // what the previous form left
  NodeListing(run.app);
  EXPECT_EQ(run.app.model.NodeTable[2], (Node{"N2", 7, -3}));
  EXPECT_EQ(run.app.model.NodeCount, 3);
}

TEST(NodeListing, HomeDeletesAndTheNextFormShowsTheShorterList) {
  NodeRun r(Nodes(3), KeyList().Type("N1").Home().Esc());
  EXPECT_EQ(r.model().NodeCount, 2);
  EXPECT_EQ(r.model().NodeTable[1].NodeName, "N2");
  EXPECT_EQ(r.model().NodeTable[3], Node{});
  EXPECT_EQ(RowText(r.run.console.seen.back(), 18, 2, 30), " 1  N2             20         ");
  EXPECT_EQ(RowText(r.run.console.seen.back(), 20, 2, 30), " 3" + std::string(28, ' '));
}

TEST(NodeListing, HomeWithAnUnknownNameDoesNothing) {
  NodeRun r(Nodes(3), KeyList().Type("NONE").Home().Esc());
  EXPECT_EQ(ModelDifference(r.model(), Nodes(3)), "");
}

TEST(NodeListing, TheListingClosesAfterTheHundredthNode) {
  NodeRun r(Nodes(99), KeyList().Type("LAST").Esc());
  EXPECT_EQ(r.model().NodeCount, 100);
}

TEST(NodeListing, OnAFullTableOnePassCanDeleteButNotAdd) {
  NodeRun full(Nodes(100), KeyList().Type("NEW").Esc());
  EXPECT_EQ(ModelDifference(full.model(), Nodes(100)), "");
  EXPECT_EQ(full.run.console.beeps, 1);

  NodeRun freed(Nodes(100), KeyList().Type("N100").Home().Esc());
  EXPECT_EQ(freed.model().NodeCount, 99);
  EXPECT_EQ(freed.model().NodeTable[100], Node{});
}

TEST(NodeListing, AReplacementLeavesCurrentNodeAtTheSlotANewNodeWouldTake) {
  // Opened on a full table, the one pass replaces N5; CurrentNode stays at NodeCount + 1.
  NodeRun full(Nodes(100), KeyList().Type("N5").Enter().Type("3").Esc());
  EXPECT_EQ(full.model().NodeTable[5], (Node{"N5", 3, 0}));
  EXPECT_EQ(full.run.app.ui.CurrentNode, 101);

  NodeRun some(Nodes(3), KeyList().Type("N2").Esc().Type("N4").Esc().Esc());
  EXPECT_EQ(some.model().NodeCount, 4);
  EXPECT_EQ(some.run.app.ui.CurrentNode, 5);
}

TEST(NodeListing, PageKeysStayWithinOneAndNinetyFive) {
  RecordedApp run(KeyList().PgDn(2).PgUp().Esc().keys);
  run.app.model = Nodes(96);
  NodeListing(run.app);
  EXPECT_EQ(RowText(run.console.seen[0], 18, 2, 8), " 91 N91 ");
  EXPECT_EQ(RowText(run.console.seen[1], 18, 2, 8), " 95 N95 ");
  EXPECT_EQ(RowText(run.console.seen[2], 18, 2, 8), " 95 N95 ");
  EXPECT_EQ(RowText(run.console.seen[3], 18, 2, 8), " 89 N89 ");
}

TEST(NodeListing, NamesRefuseADoubleQuote) {
  NodeRun r(NetworkModel{}, KeyList().Type("\"Q").Esc().Esc());
  EXPECT_EQ(r.model().NodeTable[1].NodeName, "Q");
  EXPECT_EQ(r.run.console.beeps, 1);
}

TEST(ShowNodeListing, ANamedNodeShowsZeroValuesAndAnEmptySlotShowsNone) {
  RecordedApp run({});
  AppendNode(run.app.model, Node{"ZERO", 0, 0});
  AppendNode(run.app.model, Node{"HIGH", 1234.5, -250});
  run.app.ui.ListTop = -4;
  ShowNodeListing(run.app);
  EXPECT_EQ(run.app.ui.ListTop, 1);
  const Screen& s = run.app.screen;
  EXPECT_EQ(RowText(s, 17, 3, 37), "K  Node Name   Node Elev.    Net Flow");
  EXPECT_EQ(RowText(s, 18, 2, 40), " 1  ZERO           0            0       ");
  EXPECT_EQ(RowText(s, 19, 2, 40), " 2  HIGH           1234.5      -250     ");
  EXPECT_EQ(RowText(s, 20, 2, 40), " 3" + std::string(38, ' '));
}

}  // namespace
}  // namespace vorta
