// The notes of a network solve: what a time-0 solve leaves out, negative pressures, pumps and
// valves that could not deliver, nodes that no open link joins to a reservoir or tank.
#include "core/hydraulics/solve_notes.h"

#include <gtest/gtest.h>

namespace vorta::hydraulics {
namespace {

// R - J1 - J2 - J3 (pump J2-J3), and J4 - J5 on their own.
Network Line() {
  Network net;
  for (const char* name : {"J1", "J2", "J3", "J4", "J5"}) {
    NetworkNode n;
    n.name = name;
    net.nodes.push_back(n);
  }
  NetworkNode r;
  r.name = "R";
  r.kind = NodeKind::Reservoir;
  net.nodes.push_back(r);
  auto link = [&net](const char* name, ElementId a, ElementId b, LinkKind kind) {
    Link l;
    l.name = name;
    l.from = a;
    l.to = b;
    l.kind = kind;
    net.links.push_back(l);
  };
  link("P1", 5, 0, LinkKind::Pipe);
  link("P2", 0, 1, LinkKind::Pipe);
  link("PU", 1, 2, LinkKind::Pump);
  link("P4", 3, 4, LinkKind::Pipe);
  IndexNames(net);
  return net;
}

Solution Solved(std::vector<LinkState> status, std::vector<double> pressure) {
  Solution s;
  s.status = std::move(status);
  s.pressure = std::move(pressure);
  return s;
}

TEST(SolveNotes, WhatTimeZeroLeavesOut) {
  Network net = Line();
  net.controls = {{10, "LINK P2 CLOSED AT TIME 4"}, {11, "LINK P4 OPEN IF NODE J1 BELOW 20"}};
  net.rules = {{20, "RULE 1"},
               {21, "IF TANK T1 LEVEL > 5"},
               {22, "THEN PUMP PU STATUS IS OPEN"},
               {23, "  rule 2"}};
  net.times.duration = 24 * 3600;
  const SolveNotes notes = NotesOfSolve(net, Solved(std::vector<LinkState>(4), {}));
  EXPECT_EQ(notes.controls, 2u);
  EXPECT_EQ(notes.rules, 2u);
  EXPECT_EQ(notes.duration, 24 * 3600);
}

TEST(SolveNotes, NegativePressuresCannotDeliverAndDisconnected) {
  const Network net = Line();
  using S = LinkState;
  // The pump closed for want of head cuts J3 off; J4 and J5 have no source at all.
  const SolveNotes notes =
      NotesOfSolve(net, Solved({S::Open, S::Open, S::Xhead, S::Open}, {5, -2, -7.5, -1, 3, 0}));
  EXPECT_EQ(notes.negativePressures, 3u);
  EXPECT_EQ(notes.lowestPressure, -7.5);
  EXPECT_EQ(notes.lowestNode, 2);
  EXPECT_EQ(notes.cannotDeliver, std::vector<ElementId>{2});
  EXPECT_EQ(notes.disconnected, (std::vector<ElementId>{2, 3, 4}));

  const SolveNotes open = NotesOfSolve(net, Solved({S::Open, S::Open, S::Open, S::Closed}, {}));
  EXPECT_EQ(open.negativePressures, 0u);
  EXPECT_TRUE(open.cannotDeliver.empty());
  EXPECT_EQ(open.disconnected, (std::vector<ElementId>{3, 4}));
}

}  // namespace
}  // namespace vorta::hydraulics
