// Network edits by name: each field stores what the file would hold, a refusal names the setting
// and the value as typed and leaves the network as it was, and a restore undoes an edit.
#include "core/network/network_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/small_networks.h"

namespace vorta {
namespace {

using namespace testing_networks;

// The checks in kEdits address elements by index, so the order of these calls matters. Links run
// P1, P2, PU1, V1, P5 from 0; nodes run J1 to J4, then R1 at 4 and T1 at 5, because junctions come
// before the fixed nodes.
Network EditNetwork() {
  Network net = LineNetwork();
  Junction(net, "J3", 100, 10);
  Junction(net, "J4", 100);
  // A second demand on J2 lets the cases tell an edit of the first demand from one that scales
  // them all.
  net.nodes[1].demands.push_back({.base = 30, .pattern = kNone, .category = {}});
  Pump(net, "PU1", "J2", "J3", AddCurve(net, "C1", {100}, {50}));
  Valve(net, "V1", "J3", "J4", ValveKind::PRV, 40);
  AddNode(net, "T1", NodeKind::Tank, 150);
  Pipe(net, "P5", "J4", "T1");
  return net;
}

struct EditCase {
  const char* setting;
  // Looks at the edited network and says whether the value has arrived in the expected field.
  std::function<bool(const Network&)> holds;
};

// GoogleTest finds this by its name and argument type, so it must stay in the namespace of
// EditCase. Without it, a failed case would be printed as raw bytes instead of as its setting.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.setting; }

// Some settings are deliberately written in capitals or with a number for a status: field names
// match in any case, and P2.status=0 means the same as closed.
const EditCase kEdits[] = {
    {"P1.diameter=12", [](const Network& n) { return n.links[0].diameter == 12; }},
    {"P1.LENGTH=250.5", [](const Network& n) { return n.links[0].length == 250.5; }},
    {"P2.roughness=130", [](const Network& n) { return n.links[1].roughness == 130; }},
    {"P2.minorloss=0.5", [](const Network& n) { return n.links[1].minorLoss == 0.5; }},
    {"P2.status=closed", [](const Network& n) { return n.links[1].status == LinkStatus::Closed; }},
    {"P2.status=CV", [](const Network& n) { return n.links[1].checkValve; }},
    {"P2.status=0", [](const Network& n) { return n.links[1].status == LinkStatus::Closed; }},
    {"PU1.speed=1.2", [](const Network& n) { return n.links[2].speed == 1.2; }},
    {"PU1.status=closed", [](const Network& n) { return n.links[2].status == LinkStatus::Closed; }},
    {"V1.setting=55", [](const Network& n) { return n.links[3].setting == 55; }},
    {"V1.status=open", [](const Network& n) { return n.links[3].status == LinkStatus::Open; }},
    {"J2.demand=7",
     [](const Network& n) {
       // Setting the demand changes the first one only; the 30 added in EditNetwork must stay.
       return n.nodes[1].demands[0].base == 7 && n.nodes[1].demands[1].base == 30;
     }},
    {"J2.demandfactor=2",
     [](const Network& n) {
       // The factor applies to each demand of the junction: 100 and 30 become 200 and 60.
       return n.nodes[1].demands[0].base == 200 && n.nodes[1].demands[1].base == 60;
     }},
    {"J2.extrademand=1500",
     [](const Network& n) {
       // The extra demand is added after the two present ones with a pattern of the single
       // multiplier 1.0, which keeps it constant over time. This is the one case that adds a
       // pattern to the network.
       const Demand& d = n.nodes[1].demands.back();
       return n.nodes[1].demands.size() == 3 && d.base == 1500 &&
              n.patterns[d.pattern].multipliers == std::vector<double>{1.0};
     }},
    {"J4.demand=3", [](const Network& n) { return n.nodes[3].demands[0].base == 3; }},
    {"J1.elevation=-5", [](const Network& n) { return n.nodes[0].elevation == -5; }},
    {"R1.head=210", [](const Network& n) { return n.nodes[4].elevation == 210; }},
    {"T1.level=15", [](const Network& n) { return n.nodes[5].initialLevel == 15; }},
    {"options.demandmultiplier=1.5",
     [](const Network& n) { return n.options.demandMultiplier == 1.5; }},
    {"Options.Accuracy=1e-5", [](const Network& n) { return n.options.accuracy == 1e-5; }},
};

class NetworkEdit : public testing::TestWithParam<EditCase> {};

TEST_P(NetworkEdit, StoresTheValueAndRestores) {
  const Network base = EditNetwork();
  Network net = base;
  std::string reason;
  ASSERT_TRUE(ApplyNetworkSetting(net, GetParam().setting, reason)) << reason;
  EXPECT_TRUE(GetParam().holds(net));
  // A case that sets a value the network already has would fail here, so each row must choose a
  // different one.
  EXPECT_NE(net, base);

  const std::string s = GetParam().setting;
  // The target is named by the part before the equals sign: P1.diameter=12 gives P1.diameter.
  const std::string where = s.substr(0, s.find('='));
  // Looked up in the untouched network, since the restore takes the old values from there.
  const auto target = FindNetworkEditTarget(base, where, reason);
  ASSERT_TRUE(target) << reason;
  RestoreNetworkEdit(net, base, *target);
  // Restoring the demand leaves its added pattern behind. Clearing the whole list is correct only
  // because EditNetwork defines no patterns; if it did, the comparison below would fail.
  if (target->field == NetworkField::JunctionExtraDemand) net.patterns.clear();  // stays
  EXPECT_EQ(net, base);
}

// The prefix makes the suite Fields/NetworkEdit, which keeps these cases apart from the plain
// tests that also use the name NetworkEdit.
INSTANTIATE_TEST_SUITE_P(Fields, NetworkEdit, testing::ValuesIn(kEdits));

TEST(NetworkEdit, RefusalsNameTheSettingAsTypedAndChangeNothing) {
  // The expected text begins with the setting exactly as typed. A value beyond the range of a
  // double, 1e999, is refused in the same words as abc. A null message marks the case where only
  // the beginning is compared.
  const struct {
    const char* setting;
    const char* message;
  } refusals[] = {
      {"P9.diameter=8", "P9.diameter=8: no link P9"},
      {"J9.demand=8", "J9.demand=8: no node J9"},
      {"P1.diameter=abc", "P1.diameter=abc: 'abc' is not a number"},
      {"P1.diameter=0", "P1.diameter=0: a pipe's diameter must be more than 0"},
      {"P1.diameter=1e999", "P1.diameter=1e999: '1e999' is not a number"},
      {"P1.status=shut", "P1.status=shut: 'shut' is not a status (open, closed)"},
      {"P1.status=active",
       "P1.status=active: a status is open or closed or cv (1 open, 0 "
       "closed, 3 cv)"},
      {"P1.speed=1",
       "P1.speed=1: P1 is a pipe: its fields are diameter, length, roughness, "
       "minorloss, status"},
      {"R1.demand=1", "R1.demand=1: R1 is a reservoir: its fields are head"},
      {"T1.level=99",
       "T1.level=99: a tank's level must lie between its minimum and maximum "
       "levels"},
      {"P1.colour=1", nullptr},
      {"P1diameter=1", "P1diameter=1: a setting names NAME.FIELD, for example P1.diameter"},
      {"P1.diameter", "P1.diameter: a setting is NAME.FIELD=VALUE, for example P1.diameter=8"},
      {"options.accuracy=0", "options.accuracy=0: the accuracy must be more than 0"},
  };
  for (const auto& r : refusals) {
    // A fresh network for each row, so that one wrongly accepted setting cannot affect the rows
    // after it.
    Network net = EditNetwork();
    const Network before = net;
    std::string reason;
    EXPECT_FALSE(ApplyNetworkSetting(net, r.setting, reason)) << r.setting;
    if (r.message) {
      EXPECT_EQ(reason, r.message);
    } else {
      EXPECT_EQ(reason.rfind(std::string(r.setting) + ": no field colour", 0), 0u) << reason;
    }
    // A refusal must come before anything is stored, or a caller would be left with a half-made
    // edit.
    EXPECT_EQ(net, before) << r.setting;
  }
}

TEST(NetworkEdit, UnitsAreTheFiles) {
  Network net = EditNetwork();
  EXPECT_EQ(NetworkEditUnit(net, NetworkField::PipeDiameter), "in");
  EXPECT_EQ(NetworkEditUnit(net, NetworkField::JunctionDemand), "gpm");
  // Only the flow unit changes, and lengths and diameters follow it: the gpm network is in US
  // units, the L/s one in metric units.
  net.options.flowUnits = FlowUnits::LPS;
  EXPECT_EQ(NetworkEditUnit(net, NetworkField::PipeDiameter), "mm");
  EXPECT_EQ(NetworkEditUnit(net, NetworkField::TankLevel), "m");
  EXPECT_EQ(NetworkEditUnit(net, NetworkField::JunctionDemand), "L/s");
}

}  // namespace
}  // namespace vorta
