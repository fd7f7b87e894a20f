// `vorta export` against EPANET itself: every example model and every test network is exported,
// EPANET (epanet-js) solves the file, and its answer must be VORTA's own `vorta solve --json
// --tolerance 0.01` within 1 % of flow and 0.05 psi of pressure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "batch/common/batch_commands.h"
#include "batch/interop/interop_commands.h"
#include "core/files/model_file.h"
#include "support/epanet_peer.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

enum class PeerCase {
  Agrees,            // EPANET's answer is VORTA's within the figures
  RisingPumpCurve,   // the export warns that a pump curve rises; EPANET refuses the curve
  StopsAtFirstPass,  // VORTA's stop rule ends at the first iteration: nothing to compare
  NotSolvable,       // the model does not solve (or not within 0.01 gpm), so it is not exported
};

struct PeerModel {
  const char* path;  // from the source directory
  PeerCase expected;
};

// Every model file shipped or used by the tests. A new one must be entered here.
const PeerModel PeerModels[] = {
    {"examples/LOOPMAIN", PeerCase::Agrees},
    {"examples/TRANSFER", PeerCase::Agrees},
    {"examples/VALVES", PeerCase::Agrees},
    {"tests/e2e/models/EXACT.DAT", PeerCase::Agrees},
    {"tests/e2e/models/LOOP.DAT", PeerCase::Agrees},
    // LOOP.DAT with smooth pipes (roughness 0), which EPANET refuses as written: exported as
    // 1E-6 millifeet.
    {"tests/e2e/models/SMOOTH.DAT", PeerCase::Agrees},
    {"tests/e2e/models/RPTSIGNS.DAT", PeerCase::Agrees},
    {"tests/e2e/file_typed_model.saved", PeerCase::Agrees},
    {"tests/e2e/compile_success.saved", PeerCase::RisingPumpCurve},
    // The pump PU1 (80, 75, 60, 40 psi at 0, 250, 500, 750 gpm) rises below about 50 gpm.
    {"tests/e2e/models/COMPOK.DAT", PeerCase::RisingPumpCurve},
    // A chain of pipes in series is balanced at any common flow, so the stop rule accepts the
    // start flows after one iteration.
    {"tests/e2e/models/RPTPIPES.DAT", PeerCase::StopsAtFirstPass},
    // Not converged within 0.01 gpm in 1000 iterations.
    {"tests/e2e/models/BENCH100.DAT", PeerCase::NotSolvable},
    // The linear method does not converge on the 7 x 8 grid in 1000 iterations (Newton does).
    {"tests/e2e/models/GRID78.DAT", PeerCase::NotSolvable},
    {"tests/e2e/models/COMPNOIO.DAT", PeerCase::NotSolvable},
    {"tests/e2e/models/DATAE96.DAT", PeerCase::NotSolvable},
    {"tests/e2e/models/DATAEQ.DAT", PeerCase::NotSolvable},
    {"tests/e2e/models/ERRTEXT.DAT", PeerCase::NotSolvable},
    {"tests/e2e/models/ISOLATED.DAT", PeerCase::NotSolvable},
    {"tests/e2e/models/NOINOUT.DAT", PeerCase::NotSolvable},
    {"tests/e2e/models/ZERODIAM.DAT", PeerCase::NotSolvable},
    {"tests/e2e/data_liquid.saved", PeerCase::NotSolvable},
    {"tests/e2e/data_replace_valve.saved", PeerCase::NotSolvable},
};

std::string SourcePath(const std::string& relative) {
  return std::string(VORTA_SOURCE_DIR) + "/" + relative;
}

struct SolveDoc {  // NOLINT(bugprone-exception-escape): json's moves may throw; a test ends
  int status = 0;
  json doc;
};

SolveDoc SolveJson(const std::string& path) {
  BatchOptions o;
  o.model = path;
  o.json = true;
  o.tolerance = 0.01;
  std::ostringstream out, err;
  SolveDoc r;
  r.status = RunSolveCommand(o, out, err);
  r.doc = json::parse(out.str(), nullptr, false);
  return r;
}

class ExportPeer : public ::testing::TestWithParam<PeerModel> {
 protected:
  void SetUp() override {
    std::string templ = ::testing::TempDir() + "exportpeerXXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST(ExportPeerTable, NamesEveryModelFile) {
  std::set<std::string> listed;
  for (const PeerModel& m : PeerModels) listed.insert(m.path);
  for (const std::string folder : {"examples", "tests/e2e/models"}) {
    for (const auto& entry : fs::directory_iterator(SourcePath(folder))) {
      if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
      EXPECT_TRUE(listed.contains(folder + "/" + entry.path().filename().string()))
          << entry.path() << " is not in the EPANET peer table";
    }
  }
}

TEST_P(ExportPeer, EpanetGivesVortasAnswer) {
  const PeerModel& m = GetParam();
  const std::string model = SourcePath(m.path);
  const SolveDoc solve = SolveJson(model);
  BatchOptions o;
  o.model = model;
  const std::string inp = (dir / "net.inp").string();
  std::ostringstream out, err;
  const int status = RunExportCommand(o, inp, out, err);

  if (m.expected == PeerCase::NotSolvable) {
    EXPECT_NE(solve.status, 0) << m.path << " solves: enter it as a network to compare";
    return;
  }
  ASSERT_EQ(solve.status, 0) << m.path;
  ASSERT_EQ(status, 0) << err.str();
  if (m.expected == PeerCase::StopsAtFirstPass) {
    EXPECT_EQ(solve.doc["iterations"].get<int>(), 1);
    return;
  }
  if (m.expected == PeerCase::RisingPumpCurve) {
    EXPECT_NE(err.str().find("curve does not fall"), std::string::npos) << err.str();
  }
  if (std::optional<std::string> missing = EpanetPeerMissing()) GTEST_SKIP() << *missing;
  const json peer = RunEpanetPeer(inp);
  if (m.expected == PeerCase::RisingPumpCurve) {
    EXPECT_TRUE(peer.contains("error")) << "EPANET accepted a rising pump curve";
    return;
  }
  ASSERT_FALSE(peer.contains("error")) << peer["error"];
  NetworkModel loaded;
  ASSERT_TRUE(ReadModelFile(model, loaded).ok());
  int compared = 0;
  const std::vector<std::string> differences =
      PeerDisagreements(loaded, solve.doc, peer, &compared);
  EXPECT_GT(compared, 0);
  std::string all;
  for (const std::string& d : differences) all += "\n  " + d;
  EXPECT_TRUE(differences.empty()) << m.path << all;
}

std::string CaseName(const ::testing::TestParamInfo<PeerModel>& info) {
  std::string name = fs::path(info.param.path).filename().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Models, ExportPeer, ::testing::ValuesIn(PeerModels), CaseName);

}  // namespace
}  // namespace vorta
