// The engine against EPANET (epanet-js) on every network the repository ships (tests/networks):
// each file with ACCURACY 0.00001 and TRIALS 500 written into its [OPTIONS] is given to both, and
// at time 0 every head must be within 0.01 ft of EPANET's, every flow within 0.01 gpm + 0.1 %,
// every link's status the same; a file EPANET refuses is refused, a network EPANET cannot solve
// ends singular or invalid. One EPANET run (one node process) per network.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/hydraulics/engine_units.h"
#include "core/hydraulics/solve.h"
#include "core/network/inp_reader.h"
#include "support/epanet_peer.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using hydraulics::LinkState;
using hydraulics::Termination;

constexpr double kHeadTolerance = 0.01;  // ft
constexpr double kFlowTolerance = 0.01;  // gpm
constexpr double kFlowRelativeTolerance = 1e-3;
constexpr double kIdleFlow = 0.0001 * hydraulics::kGpmPerCfs;  // EPANET's QTOL, gpm

fs::path NetworksDirectory() { return fs::path(VORTA_SOURCE_DIR) / "tests" / "networks"; }

std::vector<std::string> ShippedNetworks() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(NetworksDirectory(), ec))
    if (entry.path().extension() == ".inp") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("(none)");
  return names;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The file's text with ACCURACY 0.00001 and TRIALS 500 in place of its own.
std::string WithPeerOptions(const std::string& text) {
  const std::string ours = "ACCURACY 0.00001\nTRIALS 500\n";
  std::istringstream in(text);
  std::string line, out, section;
  bool placed = false;
  while (std::getline(in, line)) {
    std::string trimmed = line;
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    if (!trimmed.empty() && trimmed[0] == '[') {
      section = Upper(trimmed.substr(0, trimmed.find(']') + 1));
      out += line + "\n";
      if (section == "[OPTIONS]" && !placed) {
        out += ours;
        placed = true;
      }
      continue;
    }
    if (section == "[OPTIONS]") {
      const std::string word = Upper(trimmed.substr(0, trimmed.find_first_of(" \t\r")));
      if (word == "ACCURACY" || word == "TRIALS") continue;
    }
    out += line + "\n";
  }
  if (!placed) out = "[OPTIONS]\n" + ours + out;
  return out;
}

// EPANET's answer at time 0: tests/peer/run-epanet-time0.mjs.
nlohmann::json RunEpanetTime0(const std::string& inpPath) {
  const std::string command =
      "node '" + PeerDirectory() + "/run-epanet-time0.mjs' '" + inpPath + "' 2>/dev/null";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    ::pclose(pipe);
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    return {{"error", "run-epanet-time0.mjs wrote no JSON document: " + text}, {"code", 0}};
  return doc;
}

LinkState EpanetState(int status) {
  switch (status) {
    case 0: return LinkState::Xhead;
    case 1: return LinkState::TempClosed;
    case 2: return LinkState::Closed;
    case 3: return LinkState::Open;
    case 4: return LinkState::Active;
    case 5:
    case 6: return LinkState::Xflow;
    default: return LinkState::Xpressure;
  }
}

const char* StateName(LinkState s) {
  switch (s) {
    case LinkState::Closed: return "closed";
    case LinkState::Open: return "open";
    case LinkState::Active: return "active";
    case LinkState::TempClosed: return "temporarily closed";
    case LinkState::Xhead: return "closed (XHEAD)";
    case LinkState::Xflow: return "XFLOW/XFCV";
    case LinkState::Xpressure: return "XPRESSURE";
  }
  return "?";
}

// The nodes that EPANET's answer joins to a reservoir or tank through links it leaves open (and
// that pass a head).
std::vector<bool> SuppliedNodes(const Network& net, const nlohmann::json& epanet) {
  const std::size_t n = net.nodes.size();
  std::vector<std::vector<ElementId>> next(n);
  for (const auto& l : epanet["links"]) {
    const ElementId k = FindLink(net, l["id"].get<std::string>());
    const double status = l["status"].get<double>();
    if (k == kNone || status <= 2) continue;  // XHEAD, TEMPCLOSED, CLOSED
    // An active FCV passes its flow but no head: it joins its ends by 1e-8 alone.
    if (l["type"] == "fcv" && status == 4) continue;
    next[net.links[k].from].push_back(net.links[k].to);
    next[net.links[k].to].push_back(net.links[k].from);
  }
  std::vector<bool> supplied(n, false);
  std::vector<ElementId> stack;
  for (std::size_t i = 0; i < n; ++i)
    if (net.nodes[i].kind != NodeKind::Junction) {
      supplied[i] = true;
      stack.push_back(static_cast<ElementId>(i));
    }
  while (!stack.empty()) {
    const ElementId i = stack.back();
    stack.pop_back();
    for (ElementId j : next[i])
      if (!supplied[j]) {
        supplied[j] = true;
        stack.push_back(j);
      }
  }
  return supplied;
}

class EpanetPeer : public ::testing::TestWithParam<std::string> {};

TEST_P(EpanetPeer, SameAnswersAsEpanetAtTime0) {
  if (GetParam() == "(none)") GTEST_SKIP() << "tests/networks holds no .inp file";
  if (auto why = EpanetPeerMissing()) GTEST_SKIP() << *why;
  std::string original;
  ASSERT_TRUE(
      ReadInpFileBytes((NetworksDirectory() / (GetParam() + ".inp")).string(), original, original));
  // The process id in the name: two test runs at once (two builds) must not share the file.
  const std::string path =
      ::testing::TempDir() + "/peer_" + std::to_string(::getpid()) + "_" + GetParam() + ".inp";
  {
    std::ofstream out(path, std::ios::binary);
    out << WithPeerOptions(original);
  }
  const nlohmann::json epanet = RunEpanetTime0(path);
  const InpReadResult read = ReadInpFile(path);
  fs::remove(path);
  if (!read.ok()) {
    ASSERT_TRUE(epanet.contains("error"))
        << "VORTA refuses a file that EPANET reads: "
        << (read.errors.empty() ? read.file.text : read.errors.front().text);
    return;
  }
  const Network& net = read.network;
  hydraulics::SolveSummary summary;
  const hydraulics::Solution x = hydraulics::Solve(net, {}, &summary);
  if (epanet.contains("error")) {
    EXPECT_TRUE(summary.termination == Termination::Singular ||
                summary.termination == Termination::InvalidNetwork)
        << "EPANET: " << epanet["error"].get<std::string>();
    return;
  }
  ASSERT_NE(summary.termination, Termination::Singular) << summary.status.text;
  ASSERT_NE(summary.termination, Termination::InvalidNetwork) << summary.status.text;

  const hydraulics::UnitFactors f = hydraulics::FactorsOf(net.options);
  const std::vector<bool> supplied = SuppliedNodes(net, epanet);
  std::vector<std::string> faults;
  int compared = 0;
  for (const auto& n : epanet["nodes"]) {
    const ElementId i = FindNode(net, n["id"].get<std::string>());
    if (i == kNone) {
      faults.push_back("no node " + n["id"].get<std::string>());
      continue;
    }
    // A junction that no open link joins to a reservoir or tank has no head of its own: EPANET
    // gives it what its closed links' 1e-8 conductance and the round-off leave.
    if (!supplied[i]) continue;
    const double head = n["head"].get<double>() / f.length;
    ++compared;
    if (std::fabs(head - x.head[i]) > kHeadTolerance)
      faults.push_back("head at " + net.nodes[i].name + ": VORTA " + std::to_string(x.head[i]) +
                       " ft, EPANET " + std::to_string(head) + " ft");
  }
  for (const auto& l : epanet["links"]) {
    const ElementId k = FindLink(net, l["id"].get<std::string>());
    if (k == kNone) {
      faults.push_back("no link " + l["id"].get<std::string>());
      continue;
    }
    const double flow = l["flow"].get<double>() / f.flow * hydraulics::kGpmPerCfs;
    ++compared;
    if (std::fabs(flow - x.flow[k]) > kFlowTolerance + kFlowRelativeTolerance * std::fabs(flow))
      faults.push_back("flow of " + net.links[k].name + ": VORTA " + std::to_string(x.flow[k]) +
                       " gpm, EPANET " + std::to_string(flow) + " gpm");
    const LinkState theirs = EpanetState(static_cast<int>(l["status"].get<double>()));
    // A link into such a cut-off pocket that carries no flow in either answer may stand open
    // or closed: which one EPANET takes is decided by the round-off of a zero flow.
    const bool idle = std::fabs(flow) <= kIdleFlow && std::fabs(x.flow[k]) <= kIdleFlow;
    const bool intoPocket = !supplied[net.links[k].from] || !supplied[net.links[k].to];
    if (theirs != x.status[k] && !(idle && intoPocket))
      faults.push_back("status of " + net.links[k].name + ": VORTA " + StateName(x.status[k]) +
                       ", EPANET " + StateName(theirs));
  }
  std::string shown;
  for (std::size_t i = 0; i < faults.size() && i < 12; ++i) shown += "\n  " + faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " of " << compared
                              << " figures differ from EPANET's (VORTA " << summary.iterations
                              << " trials, EPANET " << epanet["iterations"].get<double>()
                              << "):" << shown;
}

INSTANTIATE_TEST_SUITE_P(ShippedNetworks, EpanetPeer, ::testing::ValuesIn(ShippedNetworks()),
                         [](const ::testing::TestParamInfo<std::string>& tested) {
                           std::string name = tested.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace vorta
