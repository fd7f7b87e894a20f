// The extended-period simulation against EPANET's own (epanet-js, tests/peer/run-epanet-eps.mjs)
// on EPANET's and WNTR's networks, each run to the file's duration with ACCURACY 0.00001 and
// TRIALS 500 given to both programs: at every report time every tank level within 0.01 ft,
// every head within 0.05 ft, every flow within 0.05 gpm + 0.2 %, every link's status (open or
// closed) the same, the controls and rules that acted the same list as EPANET's status report
// (time, link, and the control's node, "timer" or the rule's label), and each pump's energy
// figures within 0.1 % of EPANET's energy report. A junction that no open link joins to a
// reservoir or tank at a report time has no head of its own (EPANET gives it what its closed
// links' 1e-8 conductance and the round-off leave): its head is not compared, nor the status of
// an idle link into it.
#include "core/hydraulics/extended_period.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "core/hydraulics/engine_units.h"
#include "core/network/controls.h"
#include "core/network/inp_reader.h"
#include "support/epanet_peer.h"

namespace vorta::hydraulics {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The network with ACCURACY 0.00001 and TRIALS 500 in its [OPTIONS], in place of its own.
std::string Tightened(std::string text) {
  text = std::regex_replace(
      text, std::regex(R"((^|\n)[ \t]*(ACCURACY|TRIALS)[^\n]*)", std::regex::icase), "$1");
  const std::size_t at = text.find("[OPTIONS]");
  const std::string lines = "\n ACCURACY 0.00001\n TRIALS 500\n";
  if (at == std::string::npos) return text + "\n[OPTIONS]" + lines;
  return text.insert(at + 9, lines);
}

nlohmann::json RunEpanetEps(const std::string& path) {
  const std::string command = "node '" + PeerDirectory() + "/run-epanet-eps.mjs' '" + path + "'";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    ::pclose(pipe);
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {{"error", "no JSON document: " + text}};
  return doc;
}

constexpr double kIdleFlow = 0.0001 * kGpmPerCfs;  // EPANET's QTOL, gpm

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// One network of the comparison: its file, and edits of its text (a regular expression and its
// replacement) that both programs are given.
struct EpsCase {
  const char* name;
  const char* path;
  std::vector<std::pair<const char*, const char*>> edits;
};

std::ostream& operator<<(std::ostream& out, const EpsCase& c) { return out << c.name; }

// The junctions that EPANET's statuses at report time t join to a reservoir or tank through open
// links (state 3, OPEN, and above; an active FCV passes its flow but no head: it joins its ends
// by 1e-8 alone).
std::vector<bool> SuppliedNodes(const Network& net, const nlohmann::json& peer, std::size_t t) {
  std::vector<std::vector<ElementId>> next(net.nodes.size());
  for (std::size_t k = 0; k < net.links.size(); ++k) {
    const int s = peer["links"][k]["status"][t].get<int>();
    const Link& l = net.links[k];
    if (s < 3 || (l.kind == LinkKind::Valve && l.valveKind == ValveKind::FCV && s == 4)) continue;
    next[static_cast<std::size_t>(net.links[k].from)].push_back(net.links[k].to);
    next[static_cast<std::size_t>(net.links[k].to)].push_back(net.links[k].from);
  }
  std::vector<bool> supplied(net.nodes.size(), false);
  std::vector<ElementId> stack;
  for (std::size_t i = 0; i < net.nodes.size(); ++i)
    if (net.nodes[i].kind != NodeKind::Junction) {
      supplied[i] = true;
      stack.push_back(static_cast<ElementId>(i));
    }
  while (!stack.empty()) {
    const std::size_t i = static_cast<std::size_t>(stack.back());
    stack.pop_back();
    for (ElementId j : next[i])
      if (!supplied[static_cast<std::size_t>(j)]) {
        supplied[static_cast<std::size_t>(j)] = true;
        stack.push_back(j);
      }
  }
  return supplied;
}

// VORTA's control actions as EPANET's status report names them: "time link by", where by is the
// level control's node, "timer" for a time or clock-time control, or the rule's label.
std::vector<std::string> ActionList(const Network& net, const std::vector<ControlAction>& actions) {
  std::vector<ControlProblem> problems;
  const std::vector<SimpleControl> controls = ParseSimpleControls(net, problems);
  std::vector<std::string> list;
  for (const ControlAction& a : actions) {
    std::string by = "?";
    if (a.cause.rfind("rule ", 0) == 0) {
      by = a.cause.substr(5);
    } else {
      for (const SimpleControl& c : controls)
        if ("control at line " + std::to_string(c.line) == a.cause)
          by = c.node == kNone ? "timer" : net.nodes[static_cast<std::size_t>(c.node)].name;
    }
    list.push_back(std::to_string(a.time) + " " + net.links[static_cast<std::size_t>(a.link)].name +
                   " " + by);
  }
  return list;
}

std::vector<std::string> PeerActionList(const nlohmann::json& peer) {
  std::vector<std::string> list;
  for (const nlohmann::json& a : peer["actions"])
    list.push_back(std::to_string(a["time"].get<long>()) + " " + a["link"].get<std::string>() +
                   " " + a["by"].get<std::string>());
  return list;
}

// The entries of `lines` from the first one where `lines` and `other` differ, a few of them.
std::string FromFirstDifference(const std::vector<std::string>& lines,
                                const std::vector<std::string>& other) {
  std::size_t i = 0;
  while (i < lines.size() && i < other.size() && lines[i] == other[i]) ++i;
  std::string text =
      " (" + std::to_string(lines.size()) + " in all; from entry " + std::to_string(i) + ")";
  for (std::size_t j = i; j < lines.size() && j < i + 8; ++j) text += "\n  " + lines[j];
  return text;
}

class EpanetEpsPeer : public ::testing::TestWithParam<EpsCase> {};

TEST_P(EpanetEpsPeer, GivesEpanetsTimeSeries) {
  if (std::optional<std::string> missing = EpanetPeerMissing()) GTEST_SKIP() << *missing;
  const std::string source = std::string(VORTA_SOURCE_DIR) + "/" + GetParam().path;
  std::string text = Tightened(FileText(source));
  for (const auto& [pattern, replacement] : GetParam().edits) {
    const std::string before = text;
    text = std::regex_replace(text, std::regex(pattern), replacement);
    ASSERT_NE(text, before) << "the edit " << pattern << " changes nothing";
  }
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("vorta-eps-" + std::to_string(::getpid()) + "-" + GetParam().name + ".inp");
  { std::ofstream(file, std::ios::binary) << text; }
  const nlohmann::json peer = RunEpanetEps(file.string());
  std::filesystem::remove(file);
  ASSERT_FALSE(peer.contains("error")) << peer["error"];

  InpReadResult read = ReadInpText(text);
  ASSERT_TRUE(read.ok());
  const Network& net = read.network;
  // EPANET answers in the file's units; VORTA in ft and gpm.
  const double gpmPerFileFlow = kGpmPerCfs / FlowFactor(net.options.flowUnits);
  const double ftPerFileLength = IsUsCustomary(net.options.flowUnits) ? 1.0 : 1.0 / 0.3048;
  SimulationSummary summary;
  SimulationResult r = Simulate(net, {}, &summary);
  ASSERT_EQ(summary.termination, Termination::Converged) << summary.status.text;

  std::vector<long> times = peer["times"].get<std::vector<long>>();
  ASSERT_EQ(r.times, times);
  int failures = 0;
  auto fail = [&](const std::string& what) {
    if (++failures <= 10) ADD_FAILURE() << what;
  };
  for (std::size_t n = 0; n < net.nodes.size(); ++n)
    ASSERT_EQ(peer["nodes"][n]["id"].get<std::string>(), net.nodes[n].name);
  for (std::size_t k = 0; k < net.links.size(); ++k)
    ASSERT_EQ(peer["links"][k]["id"].get<std::string>(), net.links[k].name);
  std::vector<std::vector<bool>> supplied;
  for (std::size_t t = 0; t < times.size(); ++t) supplied.push_back(SuppliedNodes(net, peer, t));
  for (std::size_t n = 0; n < net.nodes.size(); ++n) {
    const nlohmann::json& p = peer["nodes"][n];
    const double tolerance = net.nodes[n].kind == NodeKind::Tank ? 0.01 : 0.05;
    for (std::size_t t = 0; t < times.size(); ++t)
      if (const double h = p["head"][t].get<double>() * ftPerFileLength;
          supplied[t][n] && !Near(r.head[t][n], h, tolerance))
        fail("head of " + net.nodes[n].name + " at " + std::to_string(times[t]) +
             " s: " + std::to_string(r.head[t][n]) + " ft, EPANET " + std::to_string(h));
  }
  for (std::size_t k = 0; k < net.links.size(); ++k) {
    const nlohmann::json& p = peer["links"][k];
    const std::size_t from = static_cast<std::size_t>(net.links[k].from);
    const std::size_t to = static_cast<std::size_t>(net.links[k].to);
    for (std::size_t t = 0; t < times.size(); ++t) {
      const double q = p["flow"][t].get<double>() * gpmPerFileFlow;
      if (!Near(r.flow[t][k], q, 0.05 + 0.002 * std::fabs(q)))
        fail("flow of " + net.links[k].name + " at " + std::to_string(times[t]) +
             " s: " + std::to_string(r.flow[t][k]) + " gpm, EPANET " + std::to_string(q));
      // EPANET's states: 0 XHEAD, 1 TEMPCLOSED, 2 CLOSED, 3 OPEN and above.
      const bool peerOpen = p["status"][t].get<int>() >= 3;
      const LinkState ours = r.status[t][k];
      const bool open =
          ours != LinkState::Closed && ours != LinkState::TempClosed && ours != LinkState::Xhead;
      const bool idle = std::fabs(q) <= kIdleFlow && std::fabs(r.flow[t][k]) <= kIdleFlow;
      const bool intoPocket = !supplied[t][from] || !supplied[t][to];
      if (open != peerOpen && !(idle && intoPocket))
        fail("status of " + net.links[k].name + " at " + std::to_string(times[t]) + " s");
    }
  }
  // EPANET's energy report prints two decimals: 0.1 % or the last printed digit.
  std::map<std::string, const nlohmann::json*> energy;
  for (const nlohmann::json& e : peer["energy"]) energy[e["pump"].get<std::string>()] = &e;
  ASSERT_EQ(energy.size(), r.energy.size());
  for (const PumpEnergy& e : r.energy) {
    const std::string name = net.links[e.pump].name;
    const nlohmann::json& p = *energy.at(name);
    const std::pair<double, const char*> figures[] = {
        {e.utilization, "utilization"}, {e.averageEfficiency, "efficiency"},
        {e.kwhPerFlow, "kwh_per_flow"}, {e.averageKw, "average_kw"},
        {e.peakKw, "peak_kw"},          {e.costPerDay, "cost_per_day"}};
    for (const auto& [ours, key] : figures) {
      const double theirs = p[key].get<double>();
      if (!Near(ours, theirs, std::max(0.001 * std::fabs(theirs), 0.0051)))
        fail(name + " " + key + ": " + std::to_string(ours) + ", EPANET " + std::to_string(theirs));
    }
  }
  // EPANET's report prints the demand charge multiplied by the charge twice (saveenergy() turns
  // the peak kW into the charge, and writeenergy() multiplies that again): VORTA's is the peak
  // kW times the charge, once.
  const double printed = r.demandCharge * net.energy.demandCharge;
  EXPECT_TRUE(Near(printed, peer["demand_charge"].get<double>(), std::max(0.001 * printed, 0.0051)))
      << r.demandCharge << " x " << net.energy.demandCharge << " against EPANET's "
      << peer["demand_charge"];
  // A steady solve of the same file (vorta solve) gives the run's time 0, with what the controls
  // that act at time 0 set.
  if (!times.empty() && times[0] == 0) {
    SolveSummary solved;
    const Solution s0 = Solve(net, {}, &solved);
    ASSERT_EQ(solved.termination, Termination::Converged) << solved.status.text;
    for (std::size_t n = 0; n < net.nodes.size(); ++n)
      if (const double h = peer["nodes"][n]["head"][0].get<double>() * ftPerFileLength;
          supplied[0][n] && !Near(s0.head[n], h, 0.05))
        fail("head of " + net.nodes[n].name + " in the steady solve: " +
             std::to_string(s0.head[n]) + " ft, EPANET " + std::to_string(h));
    for (std::size_t k = 0; k < net.links.size(); ++k)
      if (const double q = peer["links"][k]["flow"][0].get<double>() * gpmPerFileFlow;
          !Near(s0.flow[k], q, 0.05 + 0.002 * std::fabs(q)))
        fail("flow of " + net.links[k].name + " in the steady solve: " +
             std::to_string(s0.flow[k]) + " gpm, EPANET " + std::to_string(q));
  }
  EXPECT_EQ(failures, 0);
  const std::vector<std::string> ours = ActionList(net, r.actions);
  const std::vector<std::string> theirs = PeerActionList(peer);
  EXPECT_TRUE(ours == theirs) << "VORTA's control actions" << FromFirstDifference(ours, theirs)
                              << "\nEPANET's" << FromFirstDifference(theirs, ours);
}

// WNTR's Net6 turns on the round-off of one link: LINK-3778 (1 ft of 99-inch pipe, C 199) has a
// head-loss gradient below EPANET's RQTOL, so its flow is 1.852e7 ft^2/s times a head difference
// of a few 1e-9 ft at heads near 983 ft, and one unit in the last place of a head moves it by
// 9.5e-4 gpm. EPANET's factorisation and VORTA's land a unit apart; TANK-3354, which that branch
// drains, drifts 1e-5 ft in three hours, the time to its control level at 3:10:23 (87.5 s) rounds
// to the other second, and from there the steps differ by seconds and the flows of the pipes
// between tanks by a few percent (EPANET against itself differs as much when one junction's
// demand changes by 0.01 gpm). So Net6 is compared as it is over its first three hours, and over
// its 96 hours with LINK-3778 an ordinary pipe (12 inches, C 130).
const EpsCase kCases[] = {
    {"Net1", "tests/networks/Net1.inp", {}},
    {"Net2", "tests/networks/Net2.inp", {}},
    {"Net3", "tests/networks/Net3.inp", {}},
    {"Net6_3h", "tests/networks/Net6.inp", {{"Duration 96:00", "Duration 3:00"}}},
    {"Net6_LINK3778_12in",
     "tests/networks/Net6.inp",
     {{"LINK-3778 JUNCTION-3281 JUNCTION-3280 1 99 199 ",
       "LINK-3778 JUNCTION-3281 JUNCTION-3280 1 12 130 "}}},
    // Pump 9 of constant power: restarted from its design flow when a control reopens it.
    {"Net1_constant_power", "tests/networks/Net1.inp", {{"HEAD 1\t;", "POWER 200\t;"}}},
    // PCVs whose settings controls (at time 0 too) and a rule change.
    {"pcv_controls", "tests/core/hydraulics/networks/pcv_controls.inp", {}},
    // Every source cut off: Anytown's pumps off all day and its tanks empty, and networks whose
    // tank runs empty behind a valve.
    {"Anytown", "tests/networks/Anytown.inp", {}},
    {"tank_controls_1", "tests/networks/tank_controls_1.inp", {}},
    {"conditional_controls_2", "tests/networks/conditional_controls_2.inp", {}},
    {"fcv_open_no_downstream_sources", "tests/networks/fcv_open_no_downstream_sources.inp", {}},
    {"Anytown_multipointcurves", "tests/networks/Anytown_multipointcurves.inp", {}},
    {"io", "tests/networks/io.inp", {}},
    {"cv_controls", "tests/networks/cv_controls.inp", {}},
    {"control_comb", "tests/networks/control_comb.inp", {}},
    {"tank_controls_2", "tests/networks/tank_controls_2.inp", {}},
    {"latin1", "tests/networks/latin1.inp", {}},
    {"conditional_controls_1", "tests/networks/conditional_controls_1.inp", {}},
    {"time_controls", "tests/networks/time_controls.inp", {}},
    {"times", "tests/networks/times.inp", {}},
    {"leaks", "tests/networks/leaks.inp", {}},
    {"simulator", "tests/networks/simulator.inp", {}},
    {"psv_open_no_downstream_sources", "tests/networks/psv_open_no_downstream_sources.inp", {}},
    {"prv_open_no_upstream_sources", "tests/networks/prv_open_no_upstream_sources.inp", {}},
    {"epanet_leaks", "tests/networks/epanet_leaks.inp", {}},
    {"net1_priced", "tests/core/hydraulics/networks/net1_priced.inp", {}},
    // Networks of one solve (no duration): the run's time 0.
    {"Awumah_layout1", "tests/networks/Awumah_layout1.inp", {}},
    {"Awumah_layout8", "tests/networks/Awumah_layout8.inp", {}},
    {"CCWI17_HermanMahmoud", "tests/networks/CCWI17-HermanMahmoud.inp", {}},
    {"Todini_Fig2_optCost_CMH", "tests/networks/Todini_Fig2_optCost_CMH.inp", {}},
    {"Todini_Fig2_optCost_GPM", "tests/networks/Todini_Fig2_optCost_GPM.inp", {}},
    {"Todini_Fig2_solA_CMH", "tests/networks/Todini_Fig2_solA_CMH.inp", {}},
    {"Todini_Fig2_solA_GPM", "tests/networks/Todini_Fig2_solA_GPM.inp", {}},
    {"skeletonize", "tests/networks/skeletonize.inp", {}},
    {"ky4", "tests/networks/ky4.inp", {}},
    {"ky10", "tests/networks/ky10.inp", {}},
};

INSTANTIATE_TEST_SUITE_P(Networks, EpanetEpsPeer, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EpsCase>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace vorta::hydraulics
