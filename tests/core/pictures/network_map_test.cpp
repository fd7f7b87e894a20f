// The map of a network: its colour classes, its labels (none covering another, at a handful of
// nodes and at thousands, the worst pressures keeping theirs) and an SVG that stays small.
#include "core/pictures/network_map_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/pictures/pressure_classes.h"
#include "core/pictures/svg_text.h"
#include "support/picture_checks.h"
#include "support/map_labels.h"
#include "support/small_networks.h"

namespace vorta {
namespace {

using namespace testing_networks;
using namespace vorta::testing;

// Makes up a solution without running the solver. Its lists run parallel to the nodes and links of
// the network, and p gets the index of the node, not a count of junctions. Fixed nodes get
// pressure 0 but keep their entry, or the indices would shift.
hydraulics::Solution PressuresOf(const Network& net, const std::function<double(int)>& p) {
  hydraulics::Solution s;
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    s.pressure.push_back(net.nodes[i].kind == NodeKind::Junction ? p(static_cast<int>(i)) : 0);
    s.head.push_back(0);
  }
  s.flow.assign(net.links.size(), 1);
  s.status.assign(net.links.size(), hydraulics::LinkState::Open);
  return s;
}

TEST(PressureClasses, EqualStepsUnlessThePressuresBunchUp) {
  std::vector<double> even;
  for (int i = 0; i <= 100; ++i) even.push_back(i);
  PressureClasses c = PressureClassesFor(even);
  ASSERT_EQ(c.classes.size(), 5u);
  EXPECT_FALSE(c.quantiles);
  // From 0 to 100 in five equal steps makes each class 20 wide, so the second begins at 20.
  EXPECT_EQ(c.classes[1].low, 20);
  EXPECT_EQ(c.classes[4].high, 100);

  // Net1's shape: most junctions within a few psi, one far below.
  std::vector<double> bunched{40};
  // Forty values from 111 to 126.6, with a single 40 far below. Equal steps would be 17.32 wide
  // and the last would begin at 109.28, leaving all forty in one class and three classes empty.
  for (int i = 0; i < 40; ++i) bunched.push_back(111 + 0.4 * i);
  c = PressureClassesFor(bunched);
  EXPECT_TRUE(c.quantiles);
  ASSERT_EQ(c.classes.size(), 5u);
  // Split by count, 41 values in five classes are about 8 each, so 10 leaves some room for
  // rounding.
  for (const PressureClass& k : c.classes) EXPECT_LE(k.count, 10) << k.low;
  std::set<std::string> colours;
  for (const PressureClass& k : c.classes) colours.insert(HexColour(k.colour));
  EXPECT_EQ(colours.size(), 5u);
  const std::vector<std::string> bounds = PressureClassBounds(c);
  EXPECT_EQ(bounds.front(), "40");
  // Classes split by count can have bounds close together. Rounded too far, two neighbours would
  // read the same in the legend.
  for (std::size_t i = 1; i < bounds.size(); ++i) EXPECT_NE(bounds[i], bounds[i - 1]);

  // Equal pressures have no range to divide and give one class. The NaN neither widens it nor
  // belongs to it, hence the -1 below.
  c = PressureClassesFor({50, 50, NAN});
  ASSERT_EQ(c.classes.size(), 1u);
  EXPECT_EQ(PressureClassOf(c, 50), 0);
  EXPECT_EQ(PressureClassOf(c, NAN), -1);
  EXPECT_TRUE(PressureClassesFor({}).classes.empty());
}

TEST(NetworkMap, FewNodesAreAllLabelledAndTheLegendNamesItsUnits) {
  Network net = GridNetwork(3, 4);
  NetworkMap map = NetworkMapOf(net);
  map.title = "grid";
  // The pressure is 40 plus the node index, so J0_0, the first node, must be labelled 40.
  AddMapResults(map, PressuresOf(net, [](int i) { return 40.0 + i; }), UsUnits());
  const std::string svg = NetworkMapSvg(map);
  const std::vector<DrawnLabel> labels = DrawnLabels(svg);
  EXPECT_EQ(labels.size(), net.nodes.size());
  EXPECT_EQ(Overlaps(labels), 0);
  EXPECT_NE(svg.find("pressure [psi]"), std::string::npos);
  EXPECT_NE(svg.find(">J0_0 40</text>"), std::string::npos);
  // Every junction is a dot, the reservoir a square.
  EXPECT_EQ(std::count(svg.begin(), svg.end(), '\n') > 12, true);
  std::size_t dots = 0;
  for (std::size_t at = svg.find("<circle cx"); at != std::string::npos;
       at = svg.find("<circle cx", at + 1))
    ++dots;
  // Twelve junctions need at least twelve circles; a minimum lets the picture hold other circles
  // that begin the same way.
  EXPECT_GE(dots, 12u);
  EXPECT_NE(svg.find("<title>reservoir R</title>"), std::string::npos);
}

TEST(NetworkMap, AtThousandsOfNodesNoLabelCoversAnotherAndTheWorstKeepTheirs) {
  Network net = GridNetwork(40, 30);  // 1,200 junctions
  NetworkMap map = NetworkMapOf(net);
  // Pressures falling away from the reservoir, the lowest at the far corner.
  AddMapResults(map, PressuresOf(net, [](int i) { return 100.0 - 0.05 * i; }), UsUnits());
  // The last of the 1,200 junctions has index 1199 and so gets 100 - 0.05 * 1199 = 40.05 psi.
  const std::string svg = NetworkMapSvg(map);
  const std::vector<DrawnLabel> labels = DrawnLabels(svg);
  EXPECT_EQ(Overlaps(labels), 0);
  EXPECT_LT(labels.size(), net.nodes.size()) << "at this density most labels give way";
  EXPECT_GT(labels.size(), 50u);
  std::set<std::string> shown;
  // A label is the name, a space and the pressure. Where there is no space, the search finds
  // nothing and the whole text is kept.
  for (const DrawnLabel& l : labels) shown.insert(l.text.substr(0, l.text.find(' ')));
  EXPECT_TRUE(shown.count("J39_29")) << "the lowest pressure keeps its label";
  EXPECT_TRUE(shown.count("J0_0")) << "and the highest";
  EXPECT_TRUE(shown.count("R"));
  // The limit grows with the network: about 240,000 bytes here.
  EXPECT_LT(svg.size(), 200 * net.nodes.size()) << "a few lines a node";
}

TEST(NetworkMap, LayoutRequestPinsWhatTheFilePlaces) {
  Network net = GridNetwork(2, 2, false);
  net.nodes[0].hasCoordinates = true;
  net.nodes[0].x = 10;
  net.nodes[1].hasCoordinates = true;
  net.nodes[1].x = 20;
  NetworkMap map = NetworkMapOf(net);
  // Only two of the nodes have coordinates, so the map still needs a layout.
  EXPECT_FALSE(HasAllPositions(map));
  const LayoutRequest request = MapLayoutRequest(map);
  ASSERT_EQ(request.boxes.size(), net.nodes.size());
  EXPECT_FALSE(request.multilevel);
  ASSERT_TRUE(request.boxes[1].pinned);
  // The two nodes lie 10 apart in the file and 72 apart in the request, so positions are scaled
  // for the layout. Only the difference is checked, which leaves the origin free.
  EXPECT_DOUBLE_EQ(request.boxes[1].pinned->x - request.boxes[0].pinned->x, 72);
  EXPECT_EQ(request.links.size(), net.links.size());
  EXPECT_TRUE(MapLayoutRequest(NetworkMapOf(GridNetwork(30, 30, false))).multilevel);

  std::vector<Point> centres;
  // PlaceByLayout takes one centre per node in the order of the network, so node 3 must end up at
  // x = 3.
  for (std::size_t i = 0; i < net.nodes.size(); ++i) centres.push_back({double(i), 0});
  PlaceByLayout(map, centres);
  EXPECT_TRUE(HasAllPositions(map));
  EXPECT_EQ(*map.nodes[3].at, (Point{3, 0}));
}

}  // namespace
}  // namespace vorta
