// `vorta solve NET.inp`: the table, JSON (schema 3) and CSV files of Net1 against their goldens,
// the usage errors, the exit statuses, the warnings, and the heads and flows of the JSON document
// against EPANET's own (epanet-js) on Net1-Net3.
//
// The goldens are the command's output; after a deliberate change of the output or the engine,
// rewrite them with VORTA_UPDATE_GOLDENS=1 (running this test) and read the difference before
// committing it.
#include "batch/solve/network_solve_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/common/batch_commands.h"
#include "support/epanet_peer.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kSource = VORTA_SOURCE_DIR;
const std::string kNetworks = kSource + "/tests/networks/";
const std::string kGoldens = kSource + "/tests/batch/solve/network/";

struct Outcome {
  int status = 0;
  std::string out, err;
};

Outcome Solve(const BatchOptions& o) {
  std::ostringstream out, err;
  Outcome r;
  r.status = RunSolveCommand(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

BatchOptions On(const std::string& path) {
  BatchOptions o;
  o.model = path;
  return o;
}

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The text split into numbers and the text between them.
std::vector<std::string> Tokens(const std::string& text) {
  static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
  std::vector<std::string> tokens;
  std::size_t at = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
       it != std::sregex_iterator(); ++it) {
    tokens.push_back(text.substr(at, static_cast<std::size_t>(it->position()) - at));
    tokens.push_back(it->str());
    at = static_cast<std::size_t>(it->position() + it->length());
  }
  tokens.push_back(text.substr(at));
  return tokens;
}

// The output against its golden: every text between numbers the same, every number within
// 1e-9 of its golden (relative), so that a last bit that another compiler's vectorised sums
// round otherwise does not count. A full-precision number has 17 digits: a change of the
// answer shows.
void ExpectGolden(const std::string& name, const std::string& text) {
  const std::string path = kGoldens + name;
  if (const char* update = std::getenv("VORTA_UPDATE_GOLDENS"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  const std::string golden = Read(path);
  const std::vector<std::string> got = Tokens(text), want = Tokens(golden);
  ASSERT_EQ(got.size(), want.size()) << name << " differs from its golden:\n" << text;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (i % 2 == 0) {
      ASSERT_EQ(got[i], want[i]) << name << " differs from its golden at token " << i;
    } else {
      const double a = std::stod(got[i]), b = std::stod(want[i]);
      ASSERT_NEAR(a, b, 1e-9 * (1 + std::fabs(b))) << name << ": " << got[i] << " for " << want[i];
    }
  }
}

class NetworkSolveCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = ::testing::TempDir() + "netsolveXXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override { fs::remove_all(dir); }
  // A file in the scratch folder with `text`.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Net1 with `extra` added before its [END] (a later option line overrides an earlier one).
  std::string Net1With(const std::string& name, const std::string& extra) {
    std::string text = Read(kNetworks + "Net1.inp");
    const std::size_t end = text.rfind("[END]");
    text.insert(end == std::string::npos ? text.size() : end, "\n" + extra + "\n");
    return Write(name, text);
  }
  fs::path dir;
};

TEST_F(NetworkSolveCommand, Net1TableJsonAndCsvAsTheirGoldens) {
  const Outcome table = Solve(On(kNetworks + "Net1.inp"));
  ASSERT_EQ(table.status, 0) << table.err;
  ExpectGolden("net1.txt", table.out);
  // A time-0 solve of a 24-hour file with controls says what it leaves out, once each.
  ExpectGolden("net1.err", table.err);

  BatchOptions o = On(kNetworks + "Net1.inp");
  o.json = true;
  o.csvPrefix = (dir / "net1").string();
  const Outcome doc = Solve(o);
  ASSERT_EQ(doc.status, 0) << doc.err;
  ExpectGolden("net1.json", doc.out);
  ExpectGolden("net1-nodes.csv", Read(o.csvPrefix + "-nodes.csv"));
  ExpectGolden("net1-items.csv", Read(o.csvPrefix + "-items.csv"));
  const json j = json::parse(doc.out);
  EXPECT_EQ(j["schema"], 3);
  EXPECT_EQ(j["source"], "epanet");
  EXPECT_EQ(j["warnings"].size(), 2u);  // its controls, its 24-hour duration

  o.units = "si";
  o.csvSeparator = ";";
  o.csvPrefix = (dir / "si").string();
  const Outcome si = Solve(o);
  ASSERT_EQ(si.status, 0) << si.err;
  const json s = json::parse(si.out);
  EXPECT_EQ(s["units"]["head"], "m");
  EXPECT_EQ(s["units"]["pressure"], "kPa");
  EXPECT_EQ(s["units"]["flow"], "L/s");
  for (std::size_t i = 0; i < j["nodes"].size(); ++i)
    EXPECT_NEAR(s["nodes"][i]["head"].get<double>(), j["nodes"][i]["head"].get<double>() * 0.3048,
                1e-9);
  EXPECT_EQ(Read(o.csvPrefix + "-nodes.csv").substr(0, 34), "name;kind;elevation [m];head [m];p");
}

TEST_F(NetworkSolveCommand, AnyCaseOfInpOrAnEpanetFirstSectionIsANetwork) {
  EXPECT_TRUE(IsNetworkFile("/nowhere/NET.INP"));
  EXPECT_TRUE(IsNetworkFile("/nowhere/net.Inp"));
  EXPECT_TRUE(IsNetworkFile(Write("plain", "; a comment\n\n  [TITLE]\nNet\n[END]\n")));
  EXPECT_TRUE(IsNetworkFile(Write("bom", "\xEF\xBB\xBF[junctions]\r\n")));
  EXPECT_FALSE(IsNetworkFile(Write("other", "[NOT A SECTION]\n")));
  EXPECT_FALSE(IsNetworkFile(kSource + "/tests/e2e/models/LOOP.DAT"));
  EXPECT_FALSE(IsNetworkFile((dir / "missing").string()));
  // Named without .inp, Net1 is solved as a network all the same.
  const std::string copy = Write("net1.txt", Read(kNetworks + "Net1.inp"));
  EXPECT_EQ(Solve(On(copy)).status, 0);
}

TEST_F(NetworkSolveCommand, ModelOptionsAreUsageErrors) {
  struct Case {
    const char* what;
    void (*set)(BatchOptions&);
    const char* says;
  };
  const Case cases[] = {
      {"--tolerance", [](BatchOptions& o) { o.toleranceGiven = true; }, "--tolerance"},
      {"--max-iterations", [](BatchOptions& o) { o.maxIterationsGiven = true; }, "[OPTIONS]"},
      {"--method", [](BatchOptions& o) { o.methodGiven = true; }, "--method"},
      {"--set", [](BatchOptions& o) { o.settings = {"P1.diameter=6"}; }, "--set"},
      {"a title", [](BatchOptions& o) { o.engineer = "ME"; }, "[TITLE]"},
      {"--units", [](BatchOptions& o) { o.units = "metric"; }, "--units must be us or si"},
      {"--csv-separator", [](BatchOptions& o) { o.csvSeparator = "|"; }, "--csv-separator"},
  };
  for (const Case& c : cases) {
    BatchOptions o = On(kNetworks + "Net1.inp");
    c.set(o);
    o.json = true;
    o.csvPrefix = (dir / "never").string();
    const Outcome r = Solve(o);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    EXPECT_NE(json::parse(r.out)["error"].get<std::string>().find(c.says), std::string::npos);
    EXPECT_FALSE(fs::exists(o.csvPrefix + "-nodes.csv")) << c.what;
  }
}

TEST_F(NetworkSolveCommand, ExitStatuses) {
  // 1: a fault of the file, each listed with its line and EPANET's number; nothing written.
  BatchOptions bad = On(Write("bad.inp",
                              "[JUNCTIONS]\nJ1 10 5\n[RESERVOIRS]\nR1 100\n[PIPES]\nP1 R1 J9 100 "
                              "12 100\nP2 R1 J1 x 12 100\n[END]\n"));
  bad.csvPrefix = (dir / "bad").string();
  const Outcome faults = Solve(bad);
  EXPECT_EQ(faults.status, 1);
  EXPECT_NE(faults.err.find("LINE 6: [PIPES] P1: error 203"), std::string::npos) << faults.err;
  EXPECT_NE(faults.err.find("LINE 7: [PIPES] P2: error 202"), std::string::npos) << faults.err;
  EXPECT_EQ(faults.out, "");
  EXPECT_FALSE(fs::exists(bad.csvPrefix + "-nodes.csv"));
  bad.json = true;
  const json doc = json::parse(Solve(bad).out);
  EXPECT_EQ(doc["code"], 203);
  EXPECT_EQ(doc["errors"].size(), 2u);

  // 2: no file, or one that is no text.
  EXPECT_EQ(Solve(On((dir / "missing.inp").string())).status, 2);
  EXPECT_EQ(Solve(On(Write("nul.inp", std::string("[TITLE]\n\0\0\0", 11)))).status, 2);

  // 3: not converged in the file's TRIALS; the results are written all the same.
  BatchOptions once =
      On(Net1With("once.inp", "[OPTIONS]\nTRIALS 1\nACCURACY 1e-12\nUNBALANCED STOP"));
  once.json = true;
  const Outcome r = Solve(once);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("not converged in 1 trial "), std::string::npos) << r.err;
  const json j = json::parse(r.out);
  EXPECT_FALSE(j["converged"].get<bool>());
  EXPECT_EQ(j["nodes"].size(), 11u);
}

TEST_F(NetworkSolveCommand, NegativePressuresAndDisconnectedNodesAreWarnedOnce) {
  // J2 lies far above the reservoir's head; J3 and J4 hang on a closed pipe.
  const Outcome r = Solve(
      On(Write("warn.inp",
               "[JUNCTIONS]\nJ1 10 5\nJ2 300 5\nJ3 10 0\nJ4 10 0\n"
               "[RESERVOIRS]\nR1 100\n[PIPES]\nP1 R1 J1 100 12 100\n"
               "P2 J1 J2 100 12 100\nP3 J3 J4 100 12 100\nP4 J1 J3 100 12 100 0 CLOSED\n[END]\n")));
  EXPECT_NE(r.err.find("vorta: warning: 1 junction has a negative pressure, the lowest -"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(" psi at J2\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("vorta: warning: 2 nodes are joined to no reservoir or tank by an open "
                       "link: J3, J4\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("negative"), r.err.rfind("negative"));
}

TEST_F(NetworkSolveCommand, HeadsAndFlowsAreEpanetsOnNet1ToNet3) {
  if (std::optional<std::string> missing = EpanetPeerMissing()) GTEST_SKIP() << *missing;
  for (const char* name : {"Net1", "Net2", "Net3"}) {
    // Both programs are asked the same: time 0 alone, to EPANET's finest accuracy.
    std::string text = Read(kNetworks + name + ".inp");
    const std::size_t end = text.rfind("[END]");
    text.insert(end == std::string::npos ? text.size() : end,
                "\n[TIMES]\nDURATION 0\n[OPTIONS]\nACCURACY 0.00001\nTRIALS 500\n");
    const std::string path = Write(std::string(name) + ".inp", text);
    BatchOptions o = On(path);
    o.json = true;
    const Outcome r = Solve(o);
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    const json vorta = json::parse(r.out);
    const json peer = RunEpanetPeer(path);
    ASSERT_FALSE(peer.contains("error")) << name << ": " << peer["error"];
    std::map<std::string, double> heads, flows;
    for (const auto& n : peer["nodes"]) heads[n["id"].get<std::string>()] = n["head"].get<double>();
    for (const auto& l : peer["links"]) flows[l["id"].get<std::string>()] = l["flow"].get<double>();
    ASSERT_EQ(vorta["nodes"].size(), heads.size()) << name;
    ASSERT_EQ(vorta["items"].size(), flows.size()) << name;
    for (const auto& n : vorta["nodes"]) {
      const std::string id = n["name"].get<std::string>();
      EXPECT_NEAR(n["head"].get<double>(), heads[id], 0.01) << name << " node " << id;
    }
    for (const auto& l : vorta["items"]) {
      const std::string id = l["name"].get<std::string>();
      const double peerFlow = flows[id];
      EXPECT_NEAR(l["flow"].get<double>(), peerFlow, 0.01 + 0.001 * std::fabs(peerFlow))
          << name << " link " << id;
    }
  }
}

}  // namespace
}  // namespace vorta
