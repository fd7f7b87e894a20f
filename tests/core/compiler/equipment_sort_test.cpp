/*
 * Checks the exchange of two equipment records and the sort of a slot range built on the name
 * order. Tables are made with PipesNamed, whose node names repeat the item's name, so a record
 * torn apart by a move can be recognised. The cases cover sorted results, ranges that are partial,
 * empty or outside the table, and names for which no consistent order exists.
 */
#include "core/compiler/equipment_sort.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/compiler/name_order.h"
#include "support/equipment_rows.h"

namespace vorta {
namespace {

using test::ModelOf;
using test::Names;
using Strings = std::vector<std::string>;

// An item P1 gets the nodes UP1 and DP1, which ties each record's nodes to its name.
NetworkModel PipesNamed(const Strings& names) {
  std::vector<test::Row> rows;
  for (const std::string& n : names) rows.push_back({n, TypePipe, "U" + n, "D" + n});
  return ModelOf(rows);
}

TEST(ExchangeEquipment, SwapsAllNineFields) {
  NetworkModel m = ModelOf({{"P1", TypePipe, "A", "B"}, {"V1", TypeValve, "C", "D"}});
  // Three different values in D2 to D4 show a field that stays behind or lands in another one.
  m.EquipmentTable[1].D2 = 2.5;
  m.EquipmentTable[1].D3 = 3.5;
  m.EquipmentTable[1].D4 = 4.5;
  const Equipment first = m.EquipmentTable[1];
  const Equipment second = m.EquipmentTable[2];
  ExchangeEquipment(m, 1, 2);
  EXPECT_EQ(m.EquipmentTable[1], second);
  EXPECT_EQ(m.EquipmentTable[2], first);
}

TEST(ExchangeEquipment, IgnoresSlotsOutsideTheTable) {
  NetworkModel m = ModelOf({{"P1", TypePipe, "A", "B"}});
  const NetworkModel before = m;
  // Slot 0 exists in the array but holds no item, so it is refused like slots 101 and -3. One bad
  // slot is enough to drop the whole exchange.
  ExchangeEquipment(m, 0, 1);
  ExchangeEquipment(m, 1, MaxEquipment + 1);
  ExchangeEquipment(m, -3, 1);
  EXPECT_EQ(m, before);
}

struct SortCase {
  Strings before, after;
};

void PrintTo(const SortCase& c, std::ostream* os) {
  for (const std::string& n : c.before) *os << n << ' ';
}

class SortEquipmentRangeTest : public ::testing::TestWithParam<SortCase> {};

// Number parts count by value, so P9 comes before P10, and V2 comes before VB1. The cases include
// a single item and input that is already sorted or fully reversed.
TEST_P(SortEquipmentRangeTest, SortsTheWholeRangeIntoNameOrder) {
  NetworkModel m = PipesNamed(GetParam().before);
  SortEquipmentRange(m, 1, m.EquipmentCount);
  EXPECT_EQ(Names(m), GetParam().after);
  // The nodes and data values stay with their names.
  for (int s = 1; s <= m.EquipmentCount; ++s) {
    const Equipment& e = m.EquipmentTable[s];
    EXPECT_EQ(e.UpNode, "U" + e.EName);
    // ModelOf gives each row a D5 that is the negative of its D1, so a sort that moved only some
    // of the data fields would break the pair.
    EXPECT_EQ(e.D5, -e.D1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortEquipmentRangeTest,
    ::testing::Values(SortCase{{"P10", "P9", "P1"}, {"P1", "P9", "P10"}},
                      SortCase{{"P20", "P10"}, {"P10", "P20"}},
                      SortCase{{"P10", "P20"}, {"P10", "P20"}},
                      SortCase{{"PB1", "PA1"}, {"PA1", "PB1"}},
                      SortCase{{"VB1", "V2"}, {"V2", "VB1"}}, SortCase{{"P1"}, {"P1"}},
                      SortCase{{"C", "A", "B", "E", "D", "A1", "B2", "B10"},
                               {"A", "A1", "B", "B2", "B10", "C", "D", "E"}},
                      SortCase{{"P5", "P4", "P3", "P2", "P1"}, {"P1", "P2", "P3", "P4", "P5"}},
                      SortCase{{"P1", "P2", "P3", "P4", "P5"}, {"P1", "P2", "P3", "P4", "P5"}}));

// P1A ends last after one pass and first after the next, so sorting such names twice is not the
// same as sorting once. The expected orders depend on the exact partition steps: another sort
// method could pass every other case and fail here.
TEST(SortEquipmentRange, NamesWithoutAConsistentOrderEndWhereTheExchangesPutThem) {
  // Traced by hand through the partition steps: the first pass exchanges P10 and P9 once; a
  // second pass over its result exchanges twice more and gives another order.
  NetworkModel m = PipesNamed({"P10", "P9", "P1A"});
  SortEquipmentRange(m, 1, 3);
  EXPECT_EQ(Names(m), (Strings{"P9", "P10", "P1A"}));
  SortEquipmentRange(m, 1, 3);
  EXPECT_EQ(Names(m), (Strings{"P1A", "P9", "P10"}));
}

TEST(SortEquipmentRange, SortsOnlyTheGivenSlots) {
  NetworkModel m = PipesNamed({"Z", "D", "C", "B", "A"});
  // Z and A at the ends are both out of order, so a sort that reached one slot too far on either
  // side would move them.
  SortEquipmentRange(m, 2, 4);
  EXPECT_EQ(Names(m), (Strings{"Z", "B", "C", "D", "A"}));
}

TEST(SortEquipmentRange, EmptyAndReversedRangesChangeNothing) {
  NetworkModel m = PipesNamed({"C", "B", "A"});
  const NetworkModel before = m;
  // The pair 2, 2 is a range of one slot; the last two pairs lie wholly outside the table and have
  // nothing left after clipping.
  for (auto [lo, hi] : {std::pair{2, 2}, {3, 1}, {3, 2}, {1, 0}, {0, 0}, {101, 150}, {-5, -1}}) {
    SortEquipmentRange(m, lo, hi);
    EXPECT_EQ(m, before) << lo << ".." << hi;
  }
}

TEST(SortEquipmentRange, RangeIsClippedToTheTable) {
  NetworkModel m = PipesNamed({"C", "B", "A"});
  SortEquipmentRange(m, -10, 3);
  EXPECT_EQ(Names(m), (Strings{"A", "B", "C"}));
  // A range past slot 100 ends at slot 100.
  NetworkModel full = PipesNamed({});
  // Names are written straight into the slots in falling order, N100 to N1, without raising
  // EquipmentCount: the sort goes by the range it is given, not by the count.
  for (int s = 1; s <= MaxEquipment; ++s)
    full.EquipmentTable[s].EName = "N" + std::to_string(101 - s);
  SortEquipmentRange(full, 1, 1000);
  for (int s = 1; s <= MaxEquipment; ++s)
    EXPECT_EQ(full.EquipmentTable[s].EName, "N" + std::to_string(s));
}

TEST(SortEquipmentRange, AFullTableOfConsistentNamesEndsInOrder) {
  // Names with one numeric pattern are consistently ordered; any arrangement must come out
  // sorted, whichever ranges the stack holds on the way.
  Strings names;
  // 37 and 100 have no common factor, so i * 37 % 100 takes each value from 0 to 99 once and the
  // names are P1 to P100 without repeats, starting P1, P38, P75, P12.
  for (int i = 0; i < MaxEquipment; ++i) names.push_back("P" + std::to_string((i * 37) % 100 + 1));
  NetworkModel m = PipesNamed(names);
  SortEquipmentRange(m, 1, MaxEquipment);
  for (int s = 1; s <= MaxEquipment; ++s)
    EXPECT_EQ(m.EquipmentTable[s].EName, "P" + std::to_string(s));
}

}  // namespace
}  // namespace vorta
