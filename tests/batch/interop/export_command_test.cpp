// `vorta export`: exit statuses, messages, the file written whole or not at all, and what the
// .inp file holds for each kind of item.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/common/batch_commands.h"
#include "batch/interop/interop_commands.h"
#include "core/files/model_file.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Runs the export command in the test's own process and checks its status, its messages and the
// .inp text it gives. Export wraps one call and returns the text of both streams; an empty output
// name sends the result to the output stream instead of a file. The fixture makes a new directory
// for each test, so a test can also check which files a run has left behind. Models come from the
// source tree, except where a test changes one in memory and saves it with Write.
struct ExportRun {
  int status = 0;
  std::string out, err;
};

ExportRun Export(const std::string& model, const std::string& output = {}) {
  BatchOptions o;
  o.model = model;
  std::ostringstream out, err;
  ExportRun r;
  r.status = RunExportCommand(o, output, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::string Source(const std::string& relative) {
  return std::string(VORTA_SOURCE_DIR) + "/" + relative;
}

class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = ::testing::TempDir() + "exportXXXXXX";
    // mkdtemp creates the directory and writes its final name over the six X in the string itself,
    // so templ must be a writable buffer and is read only afterwards.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override { fs::remove_all(dir); }
  // Saves a changed model as a file, because the command takes a path and not a model. The stream
  // closes at the end of its statement, before the path is returned.
  std::string Write(const std::string& name, const NetworkModel& m) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << ModelFileText(m);
    return path;
  }
  fs::path dir;
};

struct Refusal {
  const char* model;
  int status;
  const char* message;
};

TEST_F(ExportCommand, RefusesWhatCannotBeSolvedWithTheSolvesWords) {
  // Status 1 is for a model that is read but cannot be solved, status 2 for a file that is missing
  // or has an error in its text.
  const Refusal cases[] = {
      {"tests/e2e/models/NOINOUT.DAT", 1, "vorta: NO IN/OUTLETS\n"},
      {"tests/e2e/models/ZERODIAM.DAT", 1, "vorta: PIPE P2 HAS ZERO DIAMETER\n"},
      {"tests/e2e/data_liquid.saved", 1,
       "vorta: NO DATA Enter equipment and node data and try to Compile.\n"},
      {"tests/e2e/models/ERRTEXT.DAT", 2, "LINE 1: NUMBER EXPECTED\n"},
      {"tests/e2e/models/NO-SUCH-FILE", 2, "FILE NOT FOUND\n"},
  };
  for (const Refusal& c : cases) {
    const std::string output = (dir / "out.inp").string();
    const ExportRun r = Export(Source(c.model), output);
    EXPECT_EQ(r.status, c.status) << c.model;
    // Only the end of the message is compared, so text before it does not matter.
    EXPECT_TRUE(r.err.ends_with(c.message)) << c.model << ": " << r.err;
    EXPECT_FALSE(fs::exists(output)) << c.model;
  }
}

// A value outside any physical range (a design network's placeholder diameter) was exported as
// though it could be solved: now export refuses it as vorta solve does, in the same words.
TEST_F(ExportCommand, RefusesAValueOutOfRangeAsTheSolveDoes) {
  const std::string model = Source("tests/core/check/models/out-of-range.dat");
  BatchOptions o;
  o.model = model;
  std::ostringstream solveOut, solveErr;
  // The solve is run as well, so that if its wording changes and the export's does not, the test
  // fails.
  EXPECT_EQ(RunSolveCommand(o, solveOut, solveErr), 1);
  const std::string output = (dir / "out.inp").string();
  const ExportRun r = Export(model, output);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vorta: VALUE OUT OF RANGE IN ITEM P1: DIAMETER = 1E-100 IN\n");
  EXPECT_TRUE(solveErr.str().ends_with(r.err)) << solveErr.str();
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(ExportCommand, WritesToStandardOutputOrTheFileAlone) {
  const ExportRun toStdout = Export(Source("examples/VALVES"));
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  // A clean export says nothing on the error stream, which keeps messages apart from an .inp text
  // sent to the output.
  EXPECT_EQ(toStdout.err, "");
  const std::string output = (dir / "valves.inp").string();
  const ExportRun toFile = Export(Source("examples/VALVES"), output);
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  std::ifstream in(output, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), toStdout.out);
  // Nothing but the file itself is left in the directory (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ExportCommand, AFailedWriteKeepsTheEarlierFile) {
  const std::string output = (dir / "kept.inp").string();
  // The earlier content is closed and on disk before the export is given the same name.
  std::ofstream(output) << "earlier";
  const ExportRun unsolvable = Export(Source("tests/e2e/models/NOINOUT.DAT"), output);
  EXPECT_EQ(unsolvable.status, 1);
  // This model can be exported, but the directory "none" was never made, so the failure comes from
  // the writing and gives status 2 instead of 1.
  const ExportRun noDirectory =
      Export(Source("examples/VALVES"), (dir / "none" / "x.inp").string());
  EXPECT_EQ(noDirectory.status, 2);
  EXPECT_NE(noDirectory.err.find("cannot write"), std::string::npos) << noDirectory.err;
  std::ifstream in(output);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "earlier");
}

TEST_F(ExportCommand, RefusesNamesEpanetCannotHold) {
  NetworkModel m;
  ASSERT_TRUE(ReadModelFile(Source("examples/VALVES"), m).ok());
  // In an EPANET file a blank ends a field and a semicolon starts a comment, so either would cut
  // the name short.
  m.EquipmentTable[2].EName = "HEAD ER";  // a blank
  m.NodeTable[2].NodeName = "HDR;1";      // a semicolon
  // The links refer to nodes by name, so the renamed node has to be renamed here too. Otherwise
  // the model could be refused for a broken connection and not for its names.
  m.EquipmentTable[2].DnNode = "HDR;1";
  m.EquipmentTable[3].UpNode = "HDR;1";
  m.EquipmentTable[4].UpNode = "HDR;1";
  m.EquipmentTable[5].UpNode = "HDR;1";
  const ExportRun r = Export(Write("NAMES", m));
  EXPECT_EQ(r.status, 1);
  // Both names must appear, so one run reports every bad name in this model and does not stop at
  // the first.
  EXPECT_NE(r.err.find("\"HEAD ER\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\"HDR;1\""), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(ExportCommand, EachKindOfItemAsEpanetHoldsIt) {
  const ExportRun r = Export(Source("examples/TRANSFER"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& t = r.out;
  // The supply tank at 2 psig and 10 ft: head 10 + 2 x 144 / 51.14 ft, the inlet/outlet in a note.
  EXPECT_NE(
      t.find("TANK       15.63159953070004 ;VORTA INOUT \"SUPPLY\" FROM \"FEED\" ELEVATION 10 "
             "PRESSURE 2 NETFLOW 0\r\n"),
      std::string::npos);
  // 6 in steel: 0.000025 x 6 x 1000 millifeet.
  EXPECT_NE(t.find("LINE1      DISCH      HILL       2500       6          0.15"),
            std::string::npos);
  // The last word names a curve, which has the same name as the pump. The row checked next, also
  // starting with PUMP1, is the first point of that curve and not the pump again.
  EXPECT_NE(t.find("PUMP1      SUCT       DISCH      HEAD PUMP1\r\n"), std::string::npos);
  // The curve starts at the block pressure: 110 psi x 144 / 51.14 ft.
  EXPECT_NE(t.find("PUMP1      0                       309.73797418850216\r\n"), std::string::npos);
  for (const char* line : {"UNITS             GPM\r\n", "HEADLOSS          D-W\r\n",
                           "NODES ALL\r\n", "LINKS ALL\r\n", "[END]\r\n"})
    EXPECT_NE(t.find(line), std::string::npos) << line;
  // The diameter drops out of the figure below because EPANET's loss formula divides by its fourth
  // power in feet, and 12 in is 1 ft. The factor 448.831 turns gpm into cubic feet per second:
  // 2.3077 x 201449 / 40.272 is about 11543.6.
  const ExportRun valves = Export(Source("examples/VALVES"));
  // Cv 40: K = (144 / 62.4) x 448.831^2 / (0.02517 x 40^2) for a 12 in valve.
  EXPECT_NE(
      valves.out.find("CV1        B1         O1         12         TCV  11543.576748934172 0"),
      std::string::npos);
}

TEST_F(ExportCommand, TitlesGoToTheTitleSection) {
  BatchOptions o;
  o.model = Source("examples/LOOPMAIN");
  // The project name must come out as the first line under the title, and that section must open
  // the file.
  o.project = "LOOPED MAIN";
  std::ostringstream out, err;
  ASSERT_EQ(RunExportCommand(o, "", out, err), 0) << err.str();
  EXPECT_TRUE(out.str().starts_with("[TITLE]\r\nLOOPED MAIN\r\n")) << out.str().substr(0, 80);
}

}  // namespace
}  // namespace vorta
