// `vorta check`: the finding lines, the JSON document, the exit statuses and usage errors.
#include "batch/check/check_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "batch/check/check_output.h"

namespace vorta {
namespace {

using nlohmann::json;

// VORTA_SOURCE_DIR is set at build time, so the models are found from whatever directory the tests
// run in.
std::string CheckModelPath(const std::string& name) {
  return std::string(VORTA_SOURCE_DIR) + "/tests/core/check/models/" + name;
}

struct CheckRun {
  int status = 0;
  std::string out, err;
};

// Runs the command in this process, with string streams in place of standard output and standard
// error. The limits, the method and --quiet have no parameter here, so a test that needs one fills
// its own CheckCommandOptions.
CheckRun Check(const std::string& path, bool asJson, bool solve = false) {
  CheckCommandOptions o;
  o.batch.model = path;
  o.batch.json = asJson;
  o.solve = solve;
  std::ostringstream out, err;
  CheckRun r;
  r.status = RunCheckCommand(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The whole output is compared, so the order of the findings and the wording of each are fixed
// along with the counts. Standard error stays empty although the status is 1: findings are the
// command's output, not its messages.
TEST(CheckCommand, OneFindingALineThenTheCounts) {
  const CheckRun r = Check(CheckModelPath("missing-node-data.dat"), false);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "error missing-node-data R2 at C: node C is named by R2 but has no node record; add "
            "node C with its elevation and net flow\n"
            "error missing-node-data P1 at B: node B is named by P1 but has no node record; add "
            "node B with its elevation and net flow\n"
            "2 errors, 0 warnings, 0 notes\n");
}

// Exit status 0 with warnings and notes, 1 with any error; WHERE as item, node, both or model.
TEST(CheckCommand, StatusAndWhereByFinding) {
  struct Case {
    const char* file;
    int status;
    const char* firstLine;
  };
  // Each firstLine stops after the colon that ends WHERE, which leaves the wording of the finding
  // free. A node with a blank name still counts as a node and is written as a pair of quotes.
  const Case cases[] = {
      {"no-liquid.dat", 1, "error no-liquid model: "},
      {"zero-cv.dat", 1, "error zero-cv V1: "},
      {"island.dat", 1, "error island X: "},
      {"single-item-node.dat", 0, "warning single-item-node P3 at D: "},
      {"blank-node.dat", 0, "warning blank-node P3 at \"\": "},
      {"unused-node.dat", 0, "note unused-node Z: "},
  };
  for (const Case& c : cases) {
    const CheckRun r = Check(CheckModelPath(c.file), false);
    EXPECT_EQ(r.status, c.status) << c.file;
    // rfind with position 0 can match only at the start, so this is a starts-with test; a match
    // further on gives npos.
    EXPECT_EQ(r.out.rfind(c.firstLine, 0), 0u) << c.file << ": " << r.out;
  }
  // Without --solve LOOP has nothing to report, though the next test gets warnings from the same
  // file once it is solved.
  const CheckRun clean = Check(std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT", false);
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "0 errors, 0 warnings, 0 notes\n");
}

// --solve reviews the solution with the limits given; warnings leave the status at 0, a run
// that does not converge is an error.
TEST(CheckCommand, SolveWithLimits) {
  const std::string loop = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT";
  CheckCommandOptions o;
  o.batch.model = loop;
  o.solve = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand(o, out, err), 0);
  EXPECT_EQ(out.str().rfind("warning pump-off-curve PU1: ", 0), 0u) << out.str();
  // The leading newline makes the match begin a line, so this is a finding of its own after the
  // pump's. No limit has been set yet: 13.6 ft/s is held against the 10 ft/s that applies by
  // default.
  EXPECT_NE(
      out.str().find("\nwarning high-velocity P7: pipe P7 runs at 13.6 ft/s, above the 10 ft/s"),
      std::string::npos)
      << out.str();

  // The same options go round again with solve still true. 20 ft/s lies above the 13.6 of P7, so
  // its warning must go, while a minimum of 1000 is high enough to catch the interior nodes.
  o.maxVelocity = 20;
  o.minPressure = 1000;
  o.limitsGiven = true;
  o.batch.json = true;
  // Fresh streams, because out already holds the text of the first run and would not parse as JSON
  // with it in front.
  std::ostringstream strict, none;
  EXPECT_EQ(RunCheckCommand(o, strict, none), 0);
  const json doc = json::parse(strict.str());
  int low = 0;
  for (const json& f : doc["findings"]) {
    EXPECT_NE(f["code"], "high-velocity");
    // The comparison is a bool, so each low-pressure finding adds 1 and the others add 0.
    low += f["code"] == "low-pressure";
  }
  EXPECT_EQ(low, 7);  // every interior node of LOOP
  EXPECT_EQ(doc["errors"], 0);

  // The prefix ends at "still " so that the figure after it is not pinned down.
  const CheckRun stuck = Check(CheckModelPath("not-converged.dat"), false, true);
  EXPECT_EQ(stuck.status, 1);
  EXPECT_EQ(stuck.out.rfind("error not-converged B1: node B1 is still ", 0), 0u) << stuck.out;
}

TEST(CheckCommand, JsonDocumentWithNullWhereNothingIsNamed) {
  const CheckRun r = Check(CheckModelPath("inlets-tied.dat"), true);
  EXPECT_EQ(r.status, 1);
  const json doc = json::parse(r.out);
  // ASSERT rather than EXPECT: indexing element 0 of an empty const array is undefined, so the
  // test has to stop here first.
  ASSERT_EQ(doc["findings"].size(), 1u);
  const json& f = doc["findings"][0];
  EXPECT_EQ(f["severity"], "error");
  EXPECT_EQ(f["code"], "inlets-tied");
  EXPECT_EQ(f["item"], "R3");
  EXPECT_EQ(f["node"], "A");
  // The finding names only R3 as its item; the other inlet of the pair appears in the text alone.
  EXPECT_NE(f["text"].get<std::string>().find("R1 and R3"), std::string::npos);
  EXPECT_EQ(doc["errors"], 1);
  EXPECT_EQ(doc["warnings"], 0);
  EXPECT_EQ(doc["notes"], 0);

  // A finding about the whole model keeps both keys with null values. They may not be left out,
  // since operator[] on a const document cannot add a missing key.
  const json model = json::parse(Check(CheckModelPath("empty-model.dat"), true).out);
  EXPECT_TRUE(model["findings"][0]["item"].is_null());
  EXPECT_TRUE(model["findings"][0]["node"].is_null());
  const json clean =
      json::parse(Check(std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT", true).out);
  // Parsed values are compared, so spacing and key order do not matter, but findings must be there
  // as an empty array.
  EXPECT_EQ(clean, json::parse(R"({"findings": [], "errors": 0, "warnings": 0, "notes": 0})"));
}

TEST(CheckCommand, UnreadableFileIsStatusTwo) {
  const CheckRun text = Check(CheckModelPath("no-such-model.dat"), false);
  EXPECT_EQ(text.status, 2);
  EXPECT_EQ(text.out, "");
  EXPECT_NE(text.err.find("no-such-model.dat: FILE NOT FOUND"), std::string::npos) << text.err;
  // With --json the failure goes to standard output as a document with the single key error, so a
  // caller can parse the output at status 2 as well.
  const CheckRun doc = Check(CheckModelPath("no-such-model.dat"), true);
  EXPECT_EQ(doc.status, 2);
  EXPECT_EQ(json::parse(doc.out), json::parse(R"({"error": "FILE NOT FOUND"})"));
}

TEST(CheckCommand, NamesAreWrittenAsUtf8) {
  // The single byte 81 in the item's name must come out as C3 BC, the UTF-8 form of U+00FC.
  Finding f = ItemNodeFinding(Severity::Warning, "x", "P\x81", "", "t");
  EXPECT_EQ(FindingWhere(f), "P\xC3\xBC at \"\"");
  // The flag, not the empty name, decides whether " at " and the node are written.
  f.hasNode = false;
  EXPECT_EQ(FindingWhere(f), "P\xC3\xBC");
}

// The whole program as a process: the subcommand, its options and its usage errors.
TEST(CheckCommand, AsAProcess) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's out.txt and
  // err.txt.
  const fs::path dir = fs::temp_directory_path() / ("vorta-check-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto slurp = [](const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string loop = "'" + std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT'";
  struct Case {
    std::string args;
    int status;
    const char* inErr;  // a text standard error must hold; empty: nothing on standard error
    bool json;          // standard output is one JSON document
  };
  // Status 1 means the review found an error and leaves standard error empty; status 2 means the
  // command was refused. With --json a refusal still puts a document on standard output besides
  // the message on standard error. A --set to a bad value gives a finding (1), one to an unknown
  // name a usage error (2).
  const Case cases[] = {
      {"check " + loop, 0, "", false},
      {"check " + loop + " --json", 0, "", true},
      {"check '" + CheckModelPath("zero-diameter.dat") + "' --json", 1, "", true},
      {"check " + loop + " --min-pressure 5", 2, "need --solve", false},
      {"check " + loop + " --max-velocity 5 --json", 2, "need --solve", true},
      {"check " + loop + " --solve --max-velocity abc", 2, "--max-velocity", false},
      {"check --json", 2, "MODEL", true},
      {"check " + loop + " --bogus", 2, "--bogus", false},
      // --set changes the loaded model before the review; the file keeps its values.
      {"check " + loop + " --set P1.length=0", 1, "", false},
      {"check " + loop + " --set NOSUCH.diameter=0 --json", 2, "NOSUCH", true},
  };
  for (const Case& c : cases) {
    // VORTA_BINARY is joined to its neighbours as adjacent literals, so it must be defined as a
    // string literal. The redirections empty both files for each case, so nothing is left over
    // from the one before.
    const std::string cmd =
        "cd '" + dir.string() + "' && '" VORTA_BINARY "' " + c.args + " >out.txt 2>err.txt";
    // std::system returns a wait status, from which the exit status has to be extracted with the
    // macros below.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
    const std::string err = slurp(dir / "err.txt");
    if (*c.inErr == '\0') {
      EXPECT_EQ(err, "") << c.args;
    } else {
      EXPECT_EQ(err.rfind("vorta: ", 0), 0u) << c.args << ": " << err;
      EXPECT_NE(err.find(c.inErr), std::string::npos) << c.args << ": " << err;
    }
    // accept checks the syntax without throwing, so a bad document fails this case and the loop
    // goes on.
    if (c.json) { EXPECT_TRUE(json::accept(slurp(dir / "out.txt"))) << c.args; }
  }
  fs::remove_all(dir);
}

// The not-converged findings of the linear method say that --method newton converges, when it
// does (the 7 x 8 grid: 10 iterations); a run of Newton's method itself says nothing of it.
TEST(CheckCommand, NotConvergedNamesNewtonWhenItConverges) {
  const std::string grid = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/GRID78.DAT";
  const CheckRun linear = Check(grid, false, true);
  EXPECT_EQ(linear.status, 1);
  EXPECT_NE(linear.out.find("error not-converged G24: "), std::string::npos) << linear.out;
  EXPECT_NE(linear.out.find("; --method newton converges on this model in 10 iterations\n"),
            std::string::npos)
      << linear.out;

  CheckCommandOptions o;
  o.batch.model = grid;
  o.solve = true;
  // Three iterations are fewer than the 10 Newton's method needs on this grid, so the run stops
  // short. If it converged, the missing hint would prove nothing.
  o.batch.maxIterations = 3;
  o.batch.method = SolveMethod::Newton;
  std::ostringstream out, err;
  RunCheckCommand(o, out, err);
  EXPECT_EQ(out.str().find("--method newton converges"), std::string::npos) << out.str();
}

// Each out-of-range value is its own finding, with its range; --quiet lists the errors alone
// and still counts everything.
TEST(CheckCommand, EveryValueOutOfRangeAndQuiet) {
  const CheckRun r = Check(CheckModelPath("out-of-range.dat"), false);
  // Two bad values in each of two pipes give four findings, listed pipe by pipe: 1e-100 is below
  // the least diameter, 0.001, and 1.5e+96 above the greatest roughness, 1.
  EXPECT_EQ(r.out,
            "error out-of-range P1: pipe P1: a diameter of 1e-100 in is outside any physical range "
            "(0.001 to 10000 in) and the solve refuses it; enter the real value\n"
            "error out-of-range P1: pipe P1: a rel. roughness of 1.5e+96 is outside any physical "
            "range (0 to 1) and the solve refuses it; enter the real value\n"
            "error out-of-range P2: pipe P2: a diameter of 1e-100 in is outside any physical range "
            "(0.001 to 10000 in) and the solve refuses it; enter the real value\n"
            "error out-of-range P2: pipe P2: a rel. roughness of 1.5e+96 is outside any physical "
            "range (0 to 1) and the solve refuses it; enter the real value\n"
            "4 errors, 0 warnings, 0 notes\n");

  CheckCommandOptions o;
  o.batch.model = CheckModelPath("single-item-node.dat");
  o.batch.quiet = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand(o, out, err), 0);
  // The warning line for P3 is gone but is still counted, and a count of one takes the singular.
  EXPECT_EQ(out.str(), "0 errors, 1 warning, 0 notes\n");
}

}  // namespace
}  // namespace vorta
