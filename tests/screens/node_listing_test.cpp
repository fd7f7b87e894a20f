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

// Slot i holds node Ni with elevation 10 * i and net flow 0, so expected rows follow from the
// index: N2 has elevation 20.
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

// Typing a stored node's name fills the elevation and net flow with its values, in place of
// what the previous form left: changing the elevation alone used to store the previous form's
// net flow over the node's own.
TEST(NodeListing, AStoredNameFillsTheValuesAndTypingReplacesThem) {
  RecordedApp run(KeyList().Type("N2").Enter().Type("7").Esc().Esc().keys);
  run.app.model = Nodes(3);
  run.app.model.NodeTable[2].NetFlow = 55;
  run.app.ui.NodeElevValue = 12;
  run.app.ui.NetFlowValue = -3;  // what the previous form left
  NodeListing(run.app);
  EXPECT_EQ(run.app.model.NodeTable[2], (Node{"N2", 7, 55}));
  EXPECT_EQ(run.app.model.NodeCount, 3);
  // The elevation field as it is edited: the node's 20, not the previous form's 12.
  EXPECT_EQ(RowText(run.console.seen[3], 7, 28, 10), "     20.00");
  EXPECT_EQ(RowText(run.console.seen[3], 8, 28, 10), "     55.00");

  // BACKSPACE edits a filled value; a new name keeps the carried-over values.
  NodeRun edited(Nodes(3),
                 KeyList().Type("N3").Enter().Backspace().Type("5").Esc().Type("N4").Esc().Esc());
  EXPECT_EQ(edited.model().NodeTable[3], (Node{"N3", 35, 0}));
  EXPECT_EQ(edited.model().NodeTable[4], (Node{"N4", 35, 0}));
}

TEST(NodeListing, HomeDeletesAndTheNextFormShowsTheShorterList) {
  NodeRun r(Nodes(3), KeyList().Type("N1").Home().Esc());
  EXPECT_EQ(r.model().NodeCount, 2);
  EXPECT_EQ(r.model().NodeTable[1].NodeName, "N2");
  EXPECT_EQ(r.model().NodeTable[3], Node{});
  // Deleting N1 moves N2 up to slot 1 with its elevation 20; the vacated slot 3 shows only its
  // number.
  EXPECT_EQ(RowText(r.run.console.seen.back(), 18, 2, 30), " 1  N2             20         ");
  EXPECT_EQ(RowText(r.run.console.seen.back(), 20, 2, 30), " 3" + std::string(28, ' '));
}

TEST(NodeListing, HomeWithAnUnknownNameDoesNothing) {
  NodeRun r(Nodes(3), KeyList().Type("NONE").Home().Esc());
  EXPECT_EQ(ModelDifference(r.model(), Nodes(3)), "");
}

// A full table used to close the listing after the hundredth node, and a new name typed on it
// vanished without a word: now the help window says so and the listing stays open.
TEST(NodeListing, AFullTableSaysSoAndStaysOpen) {
  NodeRun r(Nodes(99), KeyList()
                           .Type("LAST")
                           .Esc()  // the 100th node
                           .Type("NEW")
                           .Enter()  // refused: the notice, the name field again
                           .Esc()    // nothing stored; the next form shows the notice
                           .Type("N99")
                           .Home()
                           .Esc());
  EXPECT_EQ(r.model().NodeCount, 99);
  EXPECT_EQ(r.model().NodeTable[99].NodeName, "LAST");
  EXPECT_EQ(r.run.console.beeps, 1);
  const auto& seen = r.run.console.seen;
  EXPECT_EQ(RowText(seen[9], 6, 42, 29), " * The node table is full: it");
  EXPECT_EQ(seen[9].cursorRow, 6);
  EXPECT_EQ(RowText(seen[10], 6, 42, 29), " * The node table is full: it");

  NodeRun freed(Nodes(100), KeyList().Type("N100").Home().Type("NEW").Esc().Esc());
  EXPECT_EQ(freed.model().NodeCount, 100);
  EXPECT_EQ(freed.model().NodeTable[100].NodeName, "NEW");
}

TEST(NodeListing, AReplacementLeavesCurrentNodeAtTheSlotANewNodeWouldTake) {
  // On a full table a pass replaces N5; CurrentNode stays at NodeCount + 1.
  NodeRun full(Nodes(100), KeyList().Type("N5").Enter().Type("3").Esc().Esc());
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
  // Pages move by six: 91 + 6 = 97 is held at 95, a second PgDn stays there, and PgUp gives 95 - 6
  // = 89.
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
  // A top below 1 is corrected in ListTop itself, so slots 1 to 3 land on screen rows 18 to 20.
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
