// A compiled model as a Network: interior nodes as junctions, held nodes as reservoirs at the
// head of their pressure, items as model links with their data, in compiled order.
#include "core/network/from_model.h"

#include <gtest/gtest.h>

#include "support/solver_fixture.h"

namespace vorta {
namespace {

TEST(NetworkFromModel, JunctionsReservoirsAndModelItemsInCompiledOrder) {
  test::SolverFixture t;
  t.Water();
  t.InOut("R1", "A", 50);
  t.InOut("R2", "C", 10);
  t.Pipe("P1", "A", "B", 6, 100);
  t.Valve("V1", "B", "C", 120);
  t.NodeRecord("C", 3);
  t.NodeRecord("B", 20, 40);
  t.NodeRecord("A", 10);
  t.Compile();
  const Network net = NetworkFromModel(t.model, t.net);
  ASSERT_EQ(net.nodes.size(), 3u);
  EXPECT_EQ(net.junctionCount, 1);
  const ElementId a = FindNode(net, "A"), b = FindNode(net, "B"), c = FindNode(net, "C");
  ASSERT_EQ(b, 0);
  ASSERT_TRUE(a != kNone && c != kNone);
  EXPECT_EQ(net.nodes[b].kind, NodeKind::Junction);
  EXPECT_EQ(net.nodes[b].elevation, 20);
  ASSERT_EQ(net.nodes[b].demands.size(), 1u);
  EXPECT_EQ(net.nodes[b].demands[0].base, 40);
  // 50 psig of a liquid of 62.37 lb/ft^3 is 115.45 ft above the node's 10 ft.
  EXPECT_EQ(net.nodes[a].kind, NodeKind::Reservoir);
  EXPECT_NEAR(net.nodes[a].elevation, 10 + 50 * 144 / 62.37, 1e-9);
  EXPECT_NEAR(net.nodes[c].elevation, 3 + 10 * 144 / 62.37, 1e-9);
  ASSERT_EQ(net.links.size(), 2u);
  for (const Link& l : net.links) {
    const Equipment& e = t.model.EquipmentTable[FindEquipment(t.model, l.name)];
    EXPECT_EQ(l.kind, LinkKind::ModelItem);
    EXPECT_EQ(l.modelType, e.EType);
    EXPECT_EQ(net.nodes[l.from].name, e.UpNode);
    EXPECT_EQ(net.nodes[l.to].name, e.DnNode);
    EXPECT_EQ(l.modelData[0], e.D1);
  }
  EXPECT_EQ(net.options.flowUnits, FlowUnits::GPM);
  EXPECT_EQ(net.options.liquidDensity, 62.37);
  EXPECT_EQ(net.options.liquidViscosity, 1.1);
  EXPECT_NEAR(net.options.specificGravity, 62.37 / 62.4, 1e-12);
}

}  // namespace
}  // namespace vorta
