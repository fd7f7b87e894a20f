/*
 * Checks the equipment and node tables of a NetworkModel through append, find and delete, along
 * with its starting state and type counters. Records fill slots 1 up to the count, which leaves 0
 * free to mean "not found" or "table full". Deleting closes the gap, so a slot number held from
 * before may afterwards point to another record.
 */
#include "core/model/network_model.h"

#include <gtest/gtest.h>

namespace vorta {
namespace {

Equipment Pipe(const char* name) {
  Equipment e;
  e.EName = name;
  e.EType = TypePipe;
  e.UpNode = "A";
  e.DnNode = "B";
  e.D1 = 6;
  return e;
}

TEST(NetworkModel, StartsEmptyAndNotCompiled) {
  NetworkModel m;
  EXPECT_EQ(m.EquipmentCount, 0);
  EXPECT_EQ(m.NodeCount, 0);
  EXPECT_EQ(m.NotCompiled, 1);
  EXPECT_EQ(m.LiquidEntered, 0);
  EXPECT_EQ(m.EquipmentTable[1], Equipment{});
}

TEST(NetworkModel, FindTakesFirstExactMatch) {
  NetworkModel m;
  AppendEquipment(m, Pipe("P1"));
  AppendEquipment(m, Pipe("P11"));
  AppendEquipment(m, Pipe("P1"));  // duplicate names cannot be typed, but a file may hold them
  EXPECT_EQ(FindEquipment(m, "P1"), 1);
  EXPECT_EQ(FindEquipment(m, "P11"), 2);
  // A prefix of a stored name is no match, and neither is an empty name, although unused slots lie
  // behind the records.
  EXPECT_EQ(FindEquipment(m, "P"), 0);
  EXPECT_EQ(FindEquipment(m, ""), 0);
}

TEST(NetworkModel, DeleteMovesLaterRecordsUpAndClearsLastSlot) {
  NetworkModel m;
  for (const char* n : {"P1", "P2", "P3"}) AppendEquipment(m, Pipe(n));
  DeleteEquipment(m, 1);
  EXPECT_EQ(m.EquipmentCount, 2);
  EXPECT_EQ(m.EquipmentTable[1].EName, "P2");
  EXPECT_EQ(m.EquipmentTable[2].EName, "P3");
  EXPECT_EQ(m.EquipmentTable[3], Equipment{});
  DeleteEquipment(m, 5);  // outside the records: nothing happens
  EXPECT_EQ(m.EquipmentCount, 2);
}

TEST(NetworkModel, NodeRecordsAppendFindDelete) {
  NetworkModel m;
  AppendNode(m, Node{"N1", 10, 0});
  AppendNode(m, Node{"N2", 0, 5});
  EXPECT_EQ(FindNode(m, "N2"), 2);
  DeleteNode(m, 1);
  EXPECT_EQ(m.NodeCount, 1);
  EXPECT_EQ(m.NodeTable[1].NodeName, "N2");
  EXPECT_EQ(m.NodeTable[2], Node{});
}

TEST(NetworkModel, FullTableRefusesAppend) {
  NetworkModel m;
  // Append returns the slot it filled, so the first call gives 1 and the last gives MaxEquipment.
  for (int i = 0; i < MaxEquipment; ++i) ASSERT_EQ(AppendEquipment(m, Pipe("P")), i + 1);
  EXPECT_EQ(AppendEquipment(m, Pipe("X")), 0);
  EXPECT_EQ(m.EquipmentCount, MaxEquipment);
}

TEST(NetworkModel, TypeCounters) {
  NetworkModel m;
  *TypeCounter(m, TypeValve) += 1;
  EXPECT_EQ(m.ValveCount, 1);
  // Types without a counter give null, so a caller must test the pointer before using it.
  EXPECT_EQ(TypeCounter(m, TypeNone), nullptr);
  EXPECT_EQ(TypeCounter(m, 5), nullptr);
  EXPECT_EQ(TypeCounter(m, TypeInOut), &m.InOutCount);
}

}  // namespace
}  // namespace vorta
