/*
 * Runs CompileNetwork on small hand-written tables and compares the reordered equipment, the node
 * numbering, the node item triples and the notes with values worked out beforehand. ModelOf puts
 * the rows into the equipment table from slot 1; the compile then changes the model and the
 * CompiledNetwork in place and hands its notes to CollectNotes. One group of cases compiles, one
 * is refused, and one stores counters that disagree with the rows. Notes are mostly compared in
 * the form CompileWindowLayout gives them, so a change to the window's rows or prompts fails these
 * tests as well.
 */
#include "core/compiler/compile_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/compile_window_layout.h"
#include "support/equipment_rows.h"

namespace vorta {
namespace {

using test::ModelOf;
using test::Names;
using test::Row;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

constexpr int Pipe = TypePipe, Valve = TypeValve, Pump = TypePump, Io = TypeInOut;

// The tables are used from slot 1, so both bounds are slot numbers and last is included. A last of
// first - 1 gives an empty vector, which keeps a node count of 0 from reading outside the table.
template <std::size_t N, typename T>
std::vector<T> Slots(const std::array<T, N>& table, int first, int last) {
  return std::vector<T>(table.begin() + first, table.begin() + last + 1);
}

// The compile's notes as the compile window shows them.
CompileWindowNote Progress(int row, std::string text, bool clear = false) {
  // The empty prompt marks a note that does not wait for a key; the refusal test counts prompts to
  // tell the two sorts apart.
  return {CompileNoteKind::Progress, clear, {{row, std::move(text)}}, ""};
}
CompileWindowNote Message(CompileNoteKind kind, std::string text,
                          std::string prompt = CompilePrompt) {
  // A closing message or a warning clears the window first and stands on row 2, unlike most
  // progress lines, which are added below what is already shown.
  return {kind, true, {{2, std::move(text)}}, std::move(prompt)};
}
CompileWindowNote Failure(std::string text, std::string prompt = CompilePrompt) {
  return Message(CompileNoteKind::Failure, std::move(text), std::move(prompt));
}
// Laying out the whole list lets a test compare order, rows, clearing and prompts in one
// comparison.
std::vector<CompileWindowNote> Shown(const std::vector<CompileNote>& notes) {
  std::vector<CompileWindowNote> shown;
  for (const CompileNote& note : notes) shown.push_back(CompileWindowLayout(note));
  return shown;
}

// ---------------------------------------------------------------------------------------------
// Models that compile, with every structure they must give.

struct CompiledCase {
  const char* title;
  std::vector<Row> rows;  // in entry order
  // The groups come in the order pumps, pipes, valves, inlets/outlets, each sorted by name, so
  // slot numbers in the fields below refer to this order and not to that of rows.
  Strings order;          // equipment names after the compile
  // Interior nodes take the first numbers, nodes on inlets/outlets the last. Among the interior
  // ones the pumps' nodes come first, then those of the remaining items in table order, upstream
  // end before downstream. In the third case PU1 (S to D) gives D = 1, PU2 (F to T) gives F = 2,
  // P1 (E to F) adds E = 3, and then IN and OUT give S = 4 and T = 5.
  Strings nodes;          // CompiledNodes 1..CompiledNodeCount
  // Nodes 1 to this number have a group of triples in list; the boundary nodes after them have a
  // count in itemCount but no group.
  int interior;
  // An inlet's or outlet's upstream name is usually no compiled node, so its up entry stays 0.
  // Where a pipe shares that name, as J in the case of IN from J to A, the entry is set like any
  // other.
  Ints up, down;   // UpIndex, DownIndex per slot (0: never set)
  // Inlets/outlets count as items too: in the first case node A has P1 and IN, hence 2.
  Ints itemCount;  // NodeItemCount per compiled node
  // The groups follow in node order, each as long as the node's itemCount, with items in slot
  // order. LinkCode is 1 for a pipe or valve to an interior neighbour and 4 to a boundary one; a
  // pump has 2 or 5 when it leaves the node and 3 or 6 when it enters. In the first case node B =
  // 1 has P1 from A (2, 1, 4) and P2 to C (3, 2, 4).
  Ints list;       // NodeItemList from slot 1, triples of neighbour, slot, LinkCode
  Strings warnings;
};

// GoogleTest finds this overload by its argument's namespace and prints the title for a failed
// case instead of the raw bytes of the struct.
void PrintTo(const CompiledCase& c, std::ostream* os) { *os << c.title; }

// Later tests take rows from here by position: the first case for a run without pumps, the third
// for one with all four groups, the last for a dead end. A new case belongs between the third and
// the last, or those tests change their subject.
const CompiledCase kCompiledCases[] = {
    {"pipes and inlets/outlets each sorted, no pumps",
     {{"P2", Pipe, "B", "C"},
      {"OUT", Io, "X2", "C"},
      {"P1", Pipe, "A", "B"},
      {"IN", Io, "X1", "A"}},
     {"P1", "P2", "IN", "OUT"},
     {"B", "A", "C"},
     1,
     {2, 1, 0, 0},
     {1, 3, 2, 3},
     {2, 2, 2},
     {2, 1, 4, 3, 2, 4},
     {}},
    {"numbering starts with the first pipe's upstream node when there are no pumps",
     {{"IN", Io, "X1", "A"},
      {"OUT", Io, "X2", "C"},
      {"P1", Pipe, "B", "A"},
      {"P2", Pipe, "B", "C"}},
     {"P1", "P2", "IN", "OUT"},
     {"B", "A", "C"},
     1,
     {1, 1, 0, 0},
     {2, 3, 2, 3},
     {2, 2, 2},
     {2, 1, 4, 3, 2, 4},
     {}},
    {"pump drawing from an inlet and pump delivering into an outlet; groups of one",
     {{"P1", Pipe, "E", "F"},
      {"OUT", Io, "X2", "T"},
      {"V1", Valve, "D", "E"},
      {"PU2", Pump, "F", "T"},
      {"IN", Io, "X1", "S"},
      {"PU1", Pump, "S", "D"}},
     {"PU1", "PU2", "P1", "V1", "IN", "OUT"},
     {"D", "F", "E", "S", "T"},
     3,
     {4, 2, 3, 1, 0, 0},
     {1, 5, 2, 3, 4, 5},
     {2, 2, 2, 2, 2},
     // D: PU1 enters from boundary S (6), V1 leaves to E; F: PU2 leaves to boundary T (5), P1
     // enters from E; E: P1 leaves to F, V1 enters from D.
     {4, 1, 6, 3, 4, 1, 5, 2, 5, 3, 3, 1, 2, 3, 1, 1, 4, 1},
     {}},
    {"pump between two interior nodes",
     {{"IN", Io, "X1", "A"},
      {"P1", Pipe, "A", "B"},
      {"PU1", Pump, "B", "C"},
      {"P2", Pipe, "C", "D"},
      {"OUT", Io, "X2", "D"}},
     {"PU1", "P1", "P2", "IN", "OUT"},
     {"B", "C", "A", "D"},
     2,
     {1, 3, 2, 0, 0},
     {2, 1, 4, 3, 4},
     {2, 2, 2, 2},
     {2, 1, 2, 3, 2, 4, 1, 1, 3, 4, 3, 4},
     {}},
    {"pipes and valves in name order: P1 P9 P10, V2 VB1",
     {{"VB1", Valve, "N1", "N2"},
      {"P10", Pipe, "N2", "N3"},
      {"OUT", Io, "X2", "N6"},
      {"V2", Valve, "N3", "N4"},
      {"P9", Pipe, "N4", "N5"},
      {"IN", Io, "X1", "N1"},
      {"P1", Pipe, "N5", "N6"}},
     {"P1", "P9", "P10", "V2", "VB1", "IN", "OUT"},
     {"N5", "N4", "N2", "N3", "N1", "N6"},
     4,
     {1, 2, 3, 4, 5, 0, 0},
     {6, 1, 4, 2, 3, 5, 6},
     {2, 2, 2, 2, 2, 2},
     {6, 1, 4, 2, 2, 1, 1, 2, 1, 4, 4, 1, 4, 3, 1, 5, 5, 4, 3, 3, 1, 2, 4, 1},
     {}},
    {"node names 1 and 11 are two nodes (1 met first)",
     {{"IN", Io, "X1", "1"},
      {"P1", Pipe, "1", "11"},
      {"P2", Pipe, "11", "2"},
      {"OUT", Io, "X2", "2"}},
     {"P1", "P2", "IN", "OUT"},
     {"11", "1", "2"},
     1,
     {2, 1, 0, 0},
     {1, 3, 2, 3},
     {2, 2, 2},
     {2, 1, 4, 3, 2, 4},
     {}},
    {"node names 11 and 1 are two nodes (11 met first)",
     {{"IN", Io, "X1", "11"},
      {"P1", Pipe, "11", "1"},
      {"P2", Pipe, "1", "2"},
      {"OUT", Io, "X2", "2"}},
     {"P1", "P2", "IN", "OUT"},
     {"1", "11", "2"},
     1,
     {2, 1, 0, 0},
     {1, 3, 2, 3},
     {2, 2, 2},
     {2, 1, 4, 3, 2, 4},
     {}},
    {"an inlet/outlet's upstream node counts and lists it under that node",
     {{"P1", Pipe, "A", "J"}, {"IN", Io, "J", "A"}},
     {"P1", "IN"},
     {"J", "A"},
     1,
     {2, 1},
     {1, 2},
     {2, 2},
     {2, 1, 4, 2, 2, 4},
     {}},
    {"a dead-end node is only a warning",
     {{"IN", Io, "X1", "A"}, {"P1", Pipe, "A", "B"}, {"P2", Pipe, "B", "C"}},
     {"P1", "P2", "IN"},
     {"B", "C", "A"},
     2,
     {3, 1, 0},
     {1, 2, 3},
     {2, 1, 2},
     {3, 1, 4, 2, 2, 1, 1, 2, 1},
     {"NODE C HAS ONLY ONE ITEM"}},
};

class CompiledModelTest : public ::testing::TestWithParam<CompiledCase> {};

TEST_P(CompiledModelTest, GivesTheOrderNumberingAndIncidenceStructures) {
  const CompiledCase& c = GetParam();
  NetworkModel m = ModelOf(c.rows);
  CompiledNetwork net;
  std::vector<CompileNote> notes;
  // A refused model would leave the structures below half filled, so the test stops here instead
  // of reporting every difference.
  ASSERT_TRUE(CompileNetwork(m, net, CollectNotes(notes)));

  const int count = m.EquipmentCount;
  const int nodes = static_cast<int>(c.nodes.size());
  EXPECT_EQ(Names(m), c.order);
  // Holds because the counters of these cases agree with their rows; the counter cases further
  // down do not have this property.
  EXPECT_EQ(net.NonIoItemCount, m.PumpCount + m.PipeCount + m.ValveCount);
  EXPECT_EQ(net.FirstIoItem, net.NonIoItemCount + 1);
  EXPECT_EQ(net.CompiledNodeCount, nodes);
  EXPECT_EQ(Slots(net.CompiledNodes, 1, net.CompiledNodeCount), c.nodes);
  EXPECT_EQ(net.InteriorNodeCount, c.interior);
  EXPECT_EQ(Slots(net.UpIndex, 1, count), c.up);
  EXPECT_EQ(Slots(net.DownIndex, 1, count), c.down);
  EXPECT_EQ(Slots(net.NodeItemCount, 1, nodes), c.itemCount);
  const int used = static_cast<int>(c.list.size());
  EXPECT_EQ(Slots(net.NodeItemList, 1, used), c.list);
  // The slot after the last expected triple must still be 0, which catches an extra triple that
  // comparing only the used length would miss.
  EXPECT_EQ(net.NodeItemList[used + 1], 0);
  EXPECT_EQ(m.NotCompiled, 0);

  // Warnings do not stop a compile, so they are gathered from among the progress notes; a case
  // with an empty list thereby also demands that none was given.
  Strings warnings;
  for (const CompileNote& n : notes)
    if (n.kind == CompileNoteKind::Warning) warnings.push_back(CompileNoteText(n));
  EXPECT_EQ(warnings, c.warnings);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(CompileWindowLayout(notes.back()), Message(CompileNoteKind::Success, "MODEL COMPILED"));
}

// The first compile reorders the table, so the second gets its input already sorted. Names,
// numbers and triples must not shift because of that.
TEST_P(CompiledModelTest, CompilingAgainGivesIdenticalStructuresAndOrder) {
  NetworkModel m = ModelOf(GetParam().rows);
  CompiledNetwork net;
  ASSERT_TRUE(CompileNetwork(m, net, nullptr));
  const NetworkModel firstModel = m;
  // This copy also began as a default CompiledNetwork, so entries that a compile leaves alone hold
  // the same starting values here and in the fresh one below, and the two can be compared whole.
  const CompiledNetwork firstNet = net;
  ASSERT_TRUE(CompileNetwork(m, net, nullptr));
  EXPECT_EQ(m, firstModel);
  EXPECT_EQ(net, firstNet);
  // A fresh compiled network built from the reordered table is the same as well, except for
  // the index fields that no compiled node sets (the inlets'/outlets' upstream indices).
  CompiledNetwork fresh;
  ASSERT_TRUE(CompileNetwork(m, fresh, nullptr));
  EXPECT_EQ(fresh, firstNet);
}

INSTANTIATE_TEST_SUITE_P(Models, CompiledModelTest, ::testing::ValuesIn(kCompiledCases));

TEST(CompileNetwork, ReportsTheProgressLinesOfASuccessfulRun) {
  NetworkModel m = ModelOf(kCompiledCases[2].rows);  // with pumps
  CompiledNetwork net;
  std::vector<CompileNote> notes;
  ASSERT_TRUE(CompileNetwork(m, net, CollectNotes(notes)));
  // One sorting line appears per group that has items, so four here. Only the lines for counting
  // nodes and for pump nodes clear the window, and the pump line comes after the inlets/outlets
  // although its row number is lower.
  const std::vector<CompileWindowNote> expected = {
      Progress(1, "SORTING DATA"),  // pumps
      Progress(1, "SORTING DATA"),  // pipes
      Progress(1, "SORTING DATA"),  // valves
      Progress(1, "SORTING DATA"),  // inlets/outlets
      Progress(2, "COUNTING NODES", true),
      Progress(3, "ASSIGNING IN/OUTLET NODES"),
      Progress(2, "ASSIGNING PUMP NODES", true),
      Progress(4, "ASSIGNING REMAINDER OF NODES"),
      Progress(5, "FORMING NODE ITEM ARRAY"),
      Message(CompileNoteKind::Success, "MODEL COMPILED"),
  };
  EXPECT_EQ(Shown(notes), expected);
}

TEST(CompileNetwork, WithoutPumpsThereIsNoPumpLine) {
  NetworkModel m = ModelOf(kCompiledCases[0].rows);
  CompiledNetwork net;
  std::vector<CompileNote> notes;
  ASSERT_TRUE(CompileNetwork(m, net, CollectNotes(notes)));
  // These rows have no valves either, so only two of the four sorting lines remain, and the step
  // for pump nodes leaves no line at all.
  const std::vector<CompileWindowNote> expected = {
      Progress(1, "SORTING DATA"),  // pipes
      Progress(1, "SORTING DATA"),  // inlets/outlets
      Progress(2, "COUNTING NODES", true),
      Progress(3, "ASSIGNING IN/OUTLET NODES"),
      Progress(4, "ASSIGNING REMAINDER OF NODES"),
      Progress(5, "FORMING NODE ITEM ARRAY"),
      Message(CompileNoteKind::Success, "MODEL COMPILED"),
  };
  EXPECT_EQ(Shown(notes), expected);
}

TEST(CompileNetwork, TheSingleItemWarningIsFollowedByTheRestOfTheCompile) {
  NetworkModel m = ModelOf(std::end(kCompiledCases)[-1].rows);  // dead end at C
  CompiledNetwork net;
  std::vector<CompileNote> notes;
  ASSERT_TRUE(CompileNetwork(m, net, CollectNotes(notes)));
  // Guards the indexing from the end: with fewer than three notes, size() - 3 would wrap around to
  // a huge unsigned value.
  ASSERT_GE(notes.size(), 3u);
  // The warning falls between the numbering of the nodes and the forming of the item array, hence
  // third from the end.
  EXPECT_EQ(CompileWindowLayout(notes[notes.size() - 3]),
            Message(CompileNoteKind::Warning, "NODE C HAS ONLY ONE ITEM"));
  EXPECT_EQ(CompileWindowLayout(notes[notes.size() - 2]), Progress(5, "FORMING NODE ITEM ARRAY"));
  EXPECT_EQ(CompileWindowLayout(notes.back()), Message(CompileNoteKind::Success, "MODEL COMPILED"));
}

TEST(CompileNetwork, OneHundredDistinctNodesCompile) {
  // An inlet at N1 and a chain of 99 pipes N1-N2-...-N100: 100 items, 100 nodes.
  std::vector<Row> rows = {{"IN", Io, "X", "N1"}};
  for (int i = 1; i < 100; ++i)
    rows.push_back(
        {"P" + std::to_string(i), Pipe, "N" + std::to_string(i), "N" + std::to_string(i + 1)});
  NetworkModel m = ModelOf(rows);
  // Makes sure the model fills the equipment table exactly, so both the item limit and the node
  // limit are met without being passed.
  ASSERT_EQ(m.EquipmentCount, MaxEquipment);
  CompiledNetwork net;
  std::vector<CompileNote> notes;
  ASSERT_TRUE(CompileNetwork(m, net, CollectNotes(notes)));
  // The inlet's own upstream name X is not among them; counting it would give 101 and a refusal.
  EXPECT_EQ(net.CompiledNodeCount, 100);
  EXPECT_EQ(net.InteriorNodeCount, 99);
  // N1 is the only boundary node and so comes last. P1 (N1 to N2) is the first pipe and gives N2 =
  // 1, P2 gives N3 = 2, and so on to N100 = 99.
  EXPECT_EQ(net.CompiledNodes[100], "N1");
  EXPECT_EQ(net.CompiledNodes[1], "N2");
  EXPECT_EQ(net.CompiledNodes[99], "N100");
  // Interior nodes N2..N99 carry two ends each, the dead end N100 one: 98 * 2 + 1 triples.
  EXPECT_NE(net.NodeItemList[197 * 3], 0);
  // Triple 197 ends at slot 591 with its LinkCode; slot 592 would open triple 198 and must be
  // untouched.
  EXPECT_EQ(net.NodeItemList[197 * 3 + 1], 0);
  EXPECT_EQ(CompileNoteText(notes[notes.size() - 3]), "NODE N100 HAS ONLY ONE ITEM");
}

// ---------------------------------------------------------------------------------------------
// Models that are refused.

struct RefusedCase {
  const char* title;
  std::vector<Row> rows;
  CompileWindowNote message;  // the last note, as the window shows it
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.title; }

// The 100 rows still fit the equipment table, and the 198 names on the pipes alone already pass
// the limit of 100 nodes, so the refusal can come only from the node count.
std::vector<Row> TooManyNodes() {
  // 99 pipes between distinct pairs and one inlet: 199 names.
  std::vector<Row> rows = {{"IN", Io, "X", "A1"}};
  for (int i = 1; i < 100; ++i)
    rows.push_back(
        {"P" + std::to_string(i), Pipe, "A" + std::to_string(i), "B" + std::to_string(i)});
  return rows;
}

// Each case has one defect and otherwise passes the checks before it. In the case with only
// inlet/outlet nodes, A and B are both boundaries, which leaves 0 interior nodes to solve for. The
// unknown type 7 is refused with the same words as no type at all.
const RefusedCase kRefusedCases[] = {
    {"no data",
     {},
     {CompileNoteKind::Failure,
      true,
      {{2, "NO DATA"}, {3, "Enter equipment and node"}, {4, "data and try to Compile."}},
      CompilePrompt}},
    {"no inlets/outlets",
     {{"P2", Pipe, "A", "B"}, {"P1", Pipe, "B", "C"}},
     Failure("NO IN/OUTLETS", CompilePromptBlanks)},
    {"only inlet/outlet nodes",
     {{"P1", Pipe, "A", "B"}, {"IN", Io, "X1", "A"}, {"OUT", Io, "X2", "B"}},
     Failure("INVALID NETWORK", CompilePromptBlanks)},
    {"two inlets/outlets on one node",
     {{"P1", Pipe, "A", "B"},
      {"P2", Pipe, "B", "C"},
      {"IN2", Io, "X2", "A"},
      {"IN1", Io, "X1", "A"}},
     Failure("IN/OUTLETS TIED AT NODE A")},
    {"an item with both ends on one node",
     {{"IN", Io, "X1", "A"},
      {"P1", Pipe, "A", "B"},
      {"P2", Pipe, "B", "B"},
      {"P3", Pipe, "B", "C"},
      {"OUT", Io, "X2", "C"}},
     Failure("NODE DATA ERROR AT NODE B")},
    {"an item without a type",
     {{"P1", Pipe, "A", "B"}, {"Q", TypeNone, "B", "C"}, {"IN", Io, "X1", "A"}},
     Failure("EQUIPMENT Q HAS NO TYPE")},
    {"an item of an unknown type",
     {{"P1", Pipe, "A", "B"}, {"Q7", 7, "B", "C"}, {"IN", Io, "X1", "A"}},
     Failure("EQUIPMENT Q7 HAS NO TYPE")},
    {"more than 100 distinct nodes", TooManyNodes(), Failure("TOO MANY NODES")},
};

class RefusedModelTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedModelTest, EndsWithTheMessageAndLeavesNotCompiledAsItWas) {
  // Both starting values are tried because a refusal that always wrote 1, or always 0, would pass
  // with one of them. The model is built anew each time, as the compile may have reordered it.
  for (int notCompiled : {1, 0}) {
    NetworkModel m = ModelOf(GetParam().rows);
    m.NotCompiled = notCompiled;
    CompiledNetwork net;
    std::vector<CompileNote> notes;
    EXPECT_FALSE(CompileNetwork(m, net, CollectNotes(notes)));
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(CompileWindowLayout(notes.back()), GetParam().message);
    EXPECT_EQ(m.NotCompiled, notCompiled);
    // The message is the only note that waits for a key.
    const std::vector<CompileWindowNote> shown = Shown(notes);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const CompileWindowNote& n) { return !n.prompt.empty(); }),
              1);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, RefusedModelTest, ::testing::ValuesIn(kRefusedCases));

// Grouping and sorting come before the check for inlets/outlets, so P2, P1 has become P1, P2 when
// the compile gives up. OLD and 7 are marks that a node count or numbering would overwrite.
TEST(CompileNetwork, AfterAFailureTheTableKeepsItsGroupedOrder) {
  NetworkModel m = ModelOf(kRefusedCases[1].rows);  // no inlets/outlets
  CompiledNetwork net;
  net.CompiledNodes[1] = "OLD";
  net.CompiledNodeCount = 7;
  EXPECT_FALSE(CompileNetwork(m, net, nullptr));
  EXPECT_EQ(Names(m), (Strings{"P1", "P2"}));
  // No node was counted or numbered.
  EXPECT_EQ(net.CompiledNodes[1], "OLD");
  EXPECT_EQ(net.CompiledNodeCount, 7);
}

// The type check runs ahead of the sort: P2 stays before P1 here, while the refusal for missing
// inlets/outlets has already exchanged them.
TEST(CompileNetwork, AnUntypedItemIsRefusedBeforeAnythingMoves) {
  NetworkModel m = ModelOf({{"P2", Pipe, "A", "B"},
                            {"P1", Pipe, "B", "C"},
                            {"Q", TypeNone, "C", "D"},
                            {"IN", Io, "X1", "A"}});
  const NetworkModel before = m;
  CompiledNetwork net;
  EXPECT_FALSE(CompileNetwork(m, net, nullptr));
  EXPECT_EQ(m, before);
  EXPECT_EQ(net, CompiledNetwork{});
}

// Code that loops up to CompiledNodeCount would leave the table if the count of a refused model
// were stored, so both counts must keep their starting 0.
TEST(CompileNetwork, TooManyNodesStoresNoCountBeyondTheTable) {
  NetworkModel m = ModelOf(TooManyNodes());
  CompiledNetwork net;
  EXPECT_FALSE(CompileNetwork(m, net, nullptr));
  EXPECT_EQ(net.CompiledNodeCount, 0);
  EXPECT_EQ(net.InteriorNodeCount, 0);
}

// ---------------------------------------------------------------------------------------------
// Counters that disagree with the table.

struct CounterCase {
  const char* title;
  std::vector<Row> rows;
  int equipment, pumps, pipes, valves, inOuts;  // the counters as stored
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.title; }

// The counters that agree with these rows are 6 items, 1 pump, 2 pipes, 1 valve and 2
// inlets/outlets; each case below that uses them departs from this set.
const std::vector<Row> kSmallNetwork = {{"IN", Io, "X1", "A"},   {"P1", Pipe, "A", "B"},
                                        {"PU1", Pump, "B", "C"}, {"V1", Valve, "C", "D"},
                                        {"P2", Pipe, "D", "E"},  {"OUT", Io, "X2", "E"}};

// Fills all 100 slots and has exactly 100 pipe nodes, 50 of them on outlets. With InOutCount
// stored as 1, numbering the boundary after 100 - 1 = 99 interior nodes would give the first
// outlet 100 and run past the table with the second.
std::vector<Row> FiftyPipesWithOutlets() {
  std::vector<Row> rows;
  for (int i = 1; i <= 50; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({"P" + n, Pipe, "A" + n, "B" + n});
    rows.push_back({"O" + n, Io, "X" + n, "B" + n});
  }
  return rows;
}

const CounterCase kCounterCases[] = {
    {"one pump more than there are", kSmallNetwork, 6, 2, 2, 1, 2},
    {"pipes not counted", kSmallNetwork, 6, 1, 0, 1, 2},
    {"inlets/outlets overcounted", kSmallNetwork, 6, 1, 2, 1, 5},
    {"inlets/outlets undercounted", kSmallNetwork, 6, 1, 2, 1, 1},
    {"everything counted as inlet/outlet", kSmallNetwork, 6, 0, 0, 0, 6},
    {"equipment count beyond the table", kSmallNetwork, 150, 1, 2, 1, 2},
    {"negative counters", kSmallNetwork, 6, -1, -5, -2, -3},
    {"negative equipment count", kSmallNetwork, -4, 1, 2, 1, 2},
    {"huge counters", kSmallNetwork, 6, 32767, 30000, 1, 32767},
    {"outlet numbers past node 100", FiftyPipesWithOutlets(), 100, 0, 50, 0, 1},
    {"all fifty outlets counted as pipes", FiftyPipesWithOutlets(), 100, 0, 100, 0, 1},
};

class DisagreeingCountersTest : public ::testing::TestWithParam<CounterCase> {};

TEST_P(DisagreeingCountersTest, EndWithoutAHangAndStayInsideEveryTable) {
  const CounterCase& c = GetParam();
  NetworkModel m = ModelOf(c.rows);
  // Taken before the counters are overwritten, while the count still matches the rows.
  const Strings names = Names(m);
  m.EquipmentCount = c.equipment;
  m.PumpCount = c.pumps;
  m.PipeCount = c.pipes;
  m.ValveCount = c.valves;
  m.InOutCount = c.inOuts;
  CompiledNetwork net;
  std::vector<CompileNote> notes;
  // The result is ignored on purpose: with such counters the compile may succeed or refuse, and
  // only its bounds and the survival of the records are checked.
  CompileNetwork(m, net, CollectNotes(notes));

  ASSERT_FALSE(notes.empty());
  // A progress note at the end would mean the compile stopped without saying how it ended.
  EXPECT_NE(notes.back().kind, CompileNoteKind::Progress);
  // The counters are left as they were, and no record is lost or duplicated.
  EXPECT_EQ(m.EquipmentCount, c.equipment);
  EXPECT_EQ(m.PumpCount, c.pumps);
  EXPECT_EQ(m.InOutCount, c.inOuts);
  Strings after;
  // Runs over the number of rows entered, since EquipmentCount may now be 150 or -4.
  for (int s = 1; s <= static_cast<int>(names.size()); ++s)
    after.push_back(m.EquipmentTable[s].EName);
  // Grouping may move the records, so both lists are sorted and compared by content; a lost or
  // doubled name still shows.
  Strings sortedBefore = names;
  std::sort(sortedBefore.begin(), sortedBefore.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, sortedBefore);
  // Every stored number addresses a slot of its table.
  EXPECT_GE(net.CompiledNodeCount, 0);
  EXPECT_LE(net.CompiledNodeCount, MaxCompiledNodes);
  // Covers the whole table, slot 0 and unused slots included, because a wrong counter could make
  // the compile write where no item is.
  for (int s = 0; s <= MaxEquipment; ++s) {
    EXPECT_GE(net.UpIndex[s], 0);
    EXPECT_LE(net.UpIndex[s], MaxCompiledNodes);
    EXPECT_GE(net.DownIndex[s], 0);
    EXPECT_LE(net.DownIndex[s], MaxCompiledNodes);
  }
  // Steps by whole triples of neighbour, slot and LinkCode; the p + 2 in the condition keeps the
  // last read inside the list.
  for (int p = 1; p + 2 <= NodeItemListSize; p += 3) {
    EXPECT_LE(net.NodeItemList[p], MaxCompiledNodes);
    EXPECT_LE(net.NodeItemList[p + 1], MaxEquipment);
    EXPECT_LE(net.NodeItemList[p + 2], LinkPumpDischargeBoundary);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, DisagreeingCountersTest, ::testing::ValuesIn(kCounterCases));

TEST(CompileNetwork, APumpCounterThatDisagreesLeavesThePumpsUnsorted) {
  NetworkModel m = ModelOf({{"IN", Io, "X1", "A"},
                            {"PU2", Pump, "A", "B"},
                            {"PU1", Pump, "B", "C"},
                            {"OUT", Io, "X2", "C"}});
  // One more than the two pumps in the table, so a search for the third finds nothing.
  m.PumpCount = 3;
  CompiledNetwork net;
  CompileNetwork(m, net, nullptr);
  // Both pumps were gathered at the front, but the group never reached three, so it is not
  // sorted.
  EXPECT_EQ(m.EquipmentTable[1].EName, "PU2");
  EXPECT_EQ(m.EquipmentTable[2].EName, "PU1");
}

// The text form joins the three window lines with single spaces and leaves out the prompt. An
// empty model is refused before the first progress note, hence one note in all.
TEST(CompileNetwork, CollectNotesAndNoteText) {
  std::vector<CompileNote> notes;
  NetworkModel empty;
  CompiledNetwork net;
  CompileNetwork(empty, net, CollectNotes(notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(CompileNoteText(notes[0]), "NO DATA Enter equipment and node data and try to Compile.");
}

}  // namespace
}  // namespace vorta
