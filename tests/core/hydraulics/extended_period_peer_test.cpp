// The extended-period simulation against EPANET's own (epanet-js, tests/peer/run-epanet-eps.mjs)
// on EPANET's and WNTR's networks, each run to the file's duration with ACCURACY 0.00001 and
// TRIALS 500 given to both programs: at every report time every tank level within 0.01 ft,
// every head within 0.05 ft, every flow within 0.05 gpm + 0.2 %, every link's status (open or
// closed) the same, and each pump's energy figures within 0.1 % of EPANET's energy report.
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

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

class EpanetEpsPeer : public ::testing::TestWithParam<const char*> {};

TEST_P(EpanetEpsPeer, GivesEpanetsTimeSeries) {
  if (std::optional<std::string> missing = EpanetPeerMissing()) GTEST_SKIP() << *missing;
  const std::string source = std::string(VORTA_SOURCE_DIR) + "/" + GetParam();
  const std::string text = Tightened(FileText(source));
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vorta-eps-" + std::to_string(::getpid()) + "-" +
                                                std::filesystem::path(source).filename().string());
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
  ASSERT_EQ(summary.termination, Termination::Converged) << summary.message;

  std::vector<long> times = peer["times"].get<std::vector<long>>();
  ASSERT_EQ(r.times, times);
  int failures = 0;
  auto fail = [&](const std::string& what) {
    if (++failures <= 10) ADD_FAILURE() << what;
  };
  for (std::size_t n = 0; n < net.nodes.size(); ++n) {
    const nlohmann::json& p = peer["nodes"][n];
    ASSERT_EQ(p["id"].get<std::string>(), net.nodes[n].name);
    const double tolerance = net.nodes[n].kind == NodeKind::Tank ? 0.01 : 0.05;
    for (std::size_t t = 0; t < times.size(); ++t)
      if (const double h = p["head"][t].get<double>() * ftPerFileLength;
          !Near(r.head[t][n], h, tolerance))
        fail("head of " + net.nodes[n].name + " at " + std::to_string(times[t]) +
             " s: " + std::to_string(r.head[t][n]) + " ft, EPANET " + std::to_string(h));
  }
  for (std::size_t k = 0; k < net.links.size(); ++k) {
    const nlohmann::json& p = peer["links"][k];
    ASSERT_EQ(p["id"].get<std::string>(), net.links[k].name);
    const bool pump = net.links[k].kind == LinkKind::Pump;
    for (std::size_t t = 0; t < times.size(); ++t) {
      const double q = p["flow"][t].get<double>() * gpmPerFileFlow;
      if (!Near(r.flow[t][k], q, 0.05 + 0.002 * std::fabs(q)))
        fail("flow of " + net.links[k].name + " at " + std::to_string(times[t]) +
             " s: " + std::to_string(r.flow[t][k]) + " gpm, EPANET " + std::to_string(q));
      // EPANET's pump states: 0 XHEAD, 2 closed, 3 open, 5 XFLOW; other links 0 closed, 1 open,
      // 2 active.
      const int s = p["status"][t].get<int>();
      const bool peerOpen = pump ? s >= 3 : s >= 1;
      const LinkState ours = r.status[t][k];
      const bool open =
          ours != LinkState::Closed && ours != LinkState::TempClosed && ours != LinkState::Xhead;
      if (open != peerOpen)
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
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, EpanetEpsPeer,
                         ::testing::Values("tests/networks/Net1.inp", "tests/networks/Net2.inp",
                                           "tests/networks/Net3.inp",
                                           "tests/networks/Anytown_multipointcurves.inp",
                                           "tests/networks/io.inp",
                                           "tests/networks/cv_controls.inp",
                                           "tests/networks/psv_open_no_downstream_sources.inp",
                                           "tests/networks/prv_open_no_upstream_sources.inp",
                                           "tests/networks/epanet_leaks.inp",
                                           "tests/core/hydraulics/networks/net1_priced.inp"),
                         [](const ::testing::TestParamInfo<const char*>& tested) {
                           std::string name = std::filesystem::path(tested.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace vorta::hydraulics
