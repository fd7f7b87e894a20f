// `vorta solve`: exit statuses, messages on standard error, the JSON document.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/common/batch_commands.h"
#include "batch/solve/solve_json.h"

namespace vorta {
namespace {

using nlohmann::json;

std::string ModelPath(const std::string& name) {
  return std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/" + name;
}

struct SolveRun {
  int status = 0;
  std::string out, err;
};

SolveRun Solve(const std::string& model, bool asJson, long maxIterations = 1000,
               double tolerance = 0.1) {
  BatchOptions o;
  o.model = ModelPath(model);
  o.json = asJson;
  o.maxIterations = maxIterations;
  o.tolerance = tolerance;
  std::ostringstream out, err;
  SolveRun r;
  r.status = RunSolveCommand(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(SolveCommand, ConvergedSolutionAsJson) {
  const SolveRun r = Solve("LOOP.DAT", true);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const json doc = json::parse(r.out);
  EXPECT_TRUE(doc["converged"].get<bool>());
  EXPECT_GT(doc["iterations"].get<int>(), 1);
  EXPECT_LE(doc["max_imbalance"].get<double>(), 0.1);
  EXPECT_EQ(doc["tolerance"].get<double>(), 0.1);
  EXPECT_EQ(doc["psi_per_foot"].get<double>(), 62.37 / 144);
  EXPECT_EQ(doc["datum_elevation"].get<double>(), 18);

  // Items in table order after the compile: pumps, pipes, valves, inlets/outlets.
  const json& items = doc["items"];
  ASSERT_EQ(items.size(), 15u);
  const char* order[] = {"PU1", "PU2", "P1", "P2", "P3",  "P4", "P5", "P6",
                         "P7",  "V1",  "V2", "V3", "OUT", "T1", "T2"};
  double inOut = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]["slot"].get<int>(), static_cast<int>(i + 1));
    EXPECT_EQ(items[i]["name"].get<std::string>(), order[i]);
    const bool io = items[i]["type"].get<int>() == 4;
    EXPECT_EQ(items[i]["up_pressure"].is_null(), io) << order[i];
    if (io) inOut += items[i]["flow"].get<double>();
  }
  EXPECT_EQ(items[13]["dn_pressure"].get<double>(), 5);  // T1 holds its node at 5 psig
  EXPECT_NEAR(inOut + 120 + 60, 0, 7 * 0.1);             // the inlets/outlets deliver the draws

  // Compiled nodes in compiled order: interior first.
  const json& nodes = doc["nodes"];
  ASSERT_EQ(nodes.size(), 10u);
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    EXPECT_EQ(nodes[k]["index"].get<int>(), static_cast<int>(k + 1));
    EXPECT_EQ(nodes[k]["interior"].get<bool>(), k < 7);
    if (k < 7) { EXPECT_LE(std::fabs(nodes[k]["imbalance"].get<double>()), 0.1); }
  }
  // G lies at 18 ft, the datum: its pressure is its head.
  EXPECT_EQ(nodes[5]["name"], "G");
  EXPECT_EQ(nodes[5]["pressure"].get<double>(), nodes[5]["head"].get<double>());
}

// The names of an object's keys, sorted.
std::vector<std::string> Keys(const json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Scripts read the document by these key names: no key more, none less, and each value of its
// JSON type.
TEST(SolveCommand, JsonDocumentHasExactlyTheGivenKeysAndTypes) {
  using Names = std::vector<std::string>;
  const json doc = json::parse(Solve("LOOP.DAT", true).out);
  ASSERT_EQ(Keys(doc),
            (Names{"converged", "datum_elevation", "items", "iterations", "max_imbalance",
                   "max_imbalance_node", "nodes", "psi_per_foot", "tolerance"}));
  EXPECT_TRUE(doc["converged"].is_boolean());
  EXPECT_TRUE(doc["iterations"].is_number_integer());
  EXPECT_TRUE(doc["max_imbalance_node"].is_string());
  for (const char* k : {"max_imbalance", "tolerance", "psi_per_foot", "datum_elevation"})
    EXPECT_TRUE(doc[k].is_number()) << k;
  ASSERT_FALSE(doc["items"].empty());
  for (const json& item : doc["items"]) {
    ASSERT_EQ(Keys(item),
              (Names{"dn", "dn_pressure", "flow", "name", "slot", "type", "up", "up_pressure"}));
    EXPECT_TRUE(item["slot"].is_number_integer());
    EXPECT_TRUE(item["type"].is_number_integer());
    for (const char* k : {"name", "up", "dn"}) EXPECT_TRUE(item[k].is_string()) << k;
    EXPECT_TRUE(item["flow"].is_number());
    EXPECT_TRUE(item["dn_pressure"].is_number());
    EXPECT_TRUE(item["up_pressure"].is_number() ||
                (item["up_pressure"].is_null() && item["type"] == 4));
  }
  ASSERT_FALSE(doc["nodes"].empty());
  for (const json& node : doc["nodes"]) {
    ASSERT_EQ(Keys(node), (Names{"head", "imbalance", "index", "interior", "name", "pressure"}));
    EXPECT_TRUE(node["index"].is_number_integer());
    EXPECT_TRUE(node["name"].is_string());
    EXPECT_TRUE(node["interior"].is_boolean());
    for (const char* k : {"head", "pressure", "imbalance"}) EXPECT_TRUE(node[k].is_number()) << k;
  }
  // A failure is one object: the text, and for a singular system the node.
  EXPECT_EQ(Keys(json::parse(Solve("ZERODIAM.DAT", true).out)), (Names{"error"}));
  EXPECT_EQ(Keys(json::parse(Solve("ISOLATED.DAT", true).out)), (Names{"error", "node"}));
}

TEST(SolveCommand, ExitStatusesAndMessages) {
  struct Case {
    const char* model;
    long maxIterations;
    int status;
    const char* stderrText;  // must occur in standard error
    const char* errorText;   // the JSON error, or "" for a results document
  };
  const Case cases[] = {
      {"ISOLATED.DAT", 1000, 1, "vorta: SINGULAR SYSTEM AT NODE Y\n", "SINGULAR SYSTEM"},
      {"ISOLATED.DAT", 1000, 1, "vorta: NODES X, Y HAVE ONLY ONE ITEM\n", "SINGULAR SYSTEM"},
      {"ZERODIAM.DAT", 1000, 1, "vorta: PIPE P2 HAS ZERO DIAMETER\n", "PIPE P2 HAS ZERO DIAMETER"},
      {"NOINOUT.DAT", 1000, 1, "vorta: NO IN/OUTLETS\n", "NO IN/OUTLETS"},
      {"NOSUCH.DAT", 1000, 2, "NOSUCH.DAT: FILE NOT FOUND\n", "FILE NOT FOUND"},
      {"ERRTEXT.DAT", 1000, 2, "vorta: ", "?"},
      {"LOOP.DAT", 2, 3, "vorta: NOT CONVERGED IN 2 ITERATIONS, Maximum Flowrate Error = ", ""},
  };
  for (const Case& c : cases) {
    const SolveRun r = Solve(c.model, true, c.maxIterations);
    EXPECT_EQ(r.status, c.status) << c.model;
    EXPECT_NE(r.err.find(c.stderrText), std::string::npos) << c.model << ": " << r.err;
    const json doc = json::parse(r.out);
    if (std::string(c.errorText).empty()) {
      EXPECT_FALSE(doc["converged"].get<bool>()) << c.model;
      EXPECT_EQ(doc["iterations"].get<int>(), c.maxIterations) << c.model;
    } else if (std::string(c.errorText) != "?") {
      EXPECT_EQ(doc["error"].get<std::string>(), c.errorText) << c.model;
    } else {
      EXPECT_TRUE(doc.contains("error")) << c.model;
    }
  }
  EXPECT_EQ(json::parse(Solve("ISOLATED.DAT", true).out)["node"], "Y");
}

// A run that does not converge says that --method newton solves the model, only when it does:
// on the 7 x 8 grid Newton converges in 10 iterations of the 1000 allowed; in 2 it does not.
TEST(SolveCommand, NotConvergedSaysWhenNewtonSolvesIt) {
  const std::string hint = "vorta: --method newton converges on this model in 10 iterations\n";
  const SolveRun grid = Solve("GRID78.DAT", true);
  EXPECT_EQ(grid.status, 3);
  EXPECT_NE(grid.err.find("NOT CONVERGED IN 1000 ITERATIONS"), std::string::npos) << grid.err;
  EXPECT_NE(grid.err.find(hint), std::string::npos) << grid.err;
  const SolveRun twice = Solve("GRID78.DAT", true, 2);
  EXPECT_EQ(twice.status, 3);
  EXPECT_EQ(twice.err.find("--method newton"), std::string::npos) << twice.err;
}

// Dead ends: one line naming every such node (not a line each), and none with --quiet; the
// error that stops the run is still said.
TEST(SolveCommand, DeadEndsAreOneLineAndQuietLeavesThemOut) {
  const std::string dir = testing::TempDir() + "/dead-ends";
  std::filesystem::create_directories(dir);
  const std::string model = dir + "/BRANCHES.DAT";
  std::ofstream(model) << "4,4,1,3,0,0,1,62.37,1.1,\"WATER\"\n"
                          "\"R1\",\"\",\"A\",40,0,0,0,0,4\n"
                          "\"P1\",\"A\",\"B\",4,100,.0000375,0,0,1\n"
                          "\"P2\",\"B\",\"C\",4,100,.0000375,0,0,1\n"
                          "\"P3\",\"B\",\"D\",4,100,.0000375,0,0,1\n"
                          "\"A\",0,0\n\"B\",0,0\n\"C\",0,5\n\"D\",0,5\n";
  BatchOptions o;
  o.model = model;
  o.json = true;
  std::ostringstream out, err;
  const int status = RunSolveCommand(o, out, err);
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(err.str(), "vorta: NODES C, D HAVE ONLY ONE ITEM\n");

  o.quiet = true;
  std::ostringstream quietOut, quietErr;
  EXPECT_EQ(RunSolveCommand(o, quietOut, quietErr), 0);
  EXPECT_EQ(quietErr.str(), "");
  EXPECT_EQ(quietOut.str(), out.str());

  // An error still comes out under --quiet.
  o.model = ModelPath("ISOLATED.DAT");
  std::ostringstream failOut, failErr;
  EXPECT_EQ(RunSolveCommand(o, failOut, failErr), 1);
  EXPECT_EQ(failErr.str(), "vorta: SINGULAR SYSTEM AT NODE Y\n");
}

TEST(SolveCommand, ExactBalanceStopsAtTheNinthIteration) {
  // The smallest tolerance a run can stop at: only an exact balance is within it.
  const SolveRun r = Solve("EXACT.DAT", true, 1000, std::numeric_limits<double>::min());
  ASSERT_EQ(r.status, 0) << r.err;
  const json doc = json::parse(r.out);
  EXPECT_EQ(doc["iterations"].get<int>(), 9);
  EXPECT_EQ(doc["max_imbalance"].get<double>(), 0);
  EXPECT_EQ(doc["nodes"][0]["head"].get<double>(), 16);
}

TEST(SolveCommand, WithoutJsonWritesTheResultsReport) {
  const SolveRun r = Solve("LOOP.DAT", false);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("PU1"), std::string::npos);
  EXPECT_NE(r.out.find("V3"), std::string::npos);
  EXPECT_EQ(r.out.find('{'), std::string::npos);
}

TEST(SolveJson, NumbersInTheShortestFormThatReadsBack) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},    {100, "100"},  {-2.5, "-2.5"},    {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1e+21"}, {NAN, "null"}, {INFINITY, "null"}};
  for (const Case& c : cases) EXPECT_EQ(JsonNumber(c.value), c.text) << c.text;
  for (double v : {1518.5435112953148, 62.37 / 144, 1.0 / 3, 5e-324})
    EXPECT_EQ(std::strtod(JsonNumber(v).c_str(), nullptr), v);
}

TEST(SolveJson, TextsAreUtf8AndEscaped) {
  EXPECT_EQ(JsonText("P1"), "\"P1\"");
  EXPECT_EQ(JsonText("A\"B\\C"), "\"A\\\"B\\\\C\"");
  EXPECT_EQ(JsonText("\x01"), "\"\xE2\x98\xBA\"");  // code 1 is the smiling face of the PC screen
  EXPECT_EQ(JsonText("\x81"), "\"\xC3\xBC\"");      // code page 437 u-umlaut
  EXPECT_TRUE(json::accept(JsonText("\x81\xE1\xFE")));
}

// The whole program as a process, the way a script would call it.
TEST(SolveCommand, AsAProcess) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorta-solve-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto run = [&dir](const std::string& args) {
    const std::string cmd =
        "cd '" + dir.string() + "' && '" VORTA_BINARY "' solve " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("'" + ModelPath("LOOP.DAT") + "' --json --tolerance 0.01"), 0);
  std::ifstream in(dir / "out.txt");
  const json doc = json::parse(in);
  EXPECT_TRUE(doc["converged"].get<bool>());
  EXPECT_EQ(doc["tolerance"].get<double>(), 0.01);
  EXPECT_EQ(run("'" + ModelPath("LOOP.DAT") + "' --max-iterations 0"), 2);
  {
    // The message names the lowest limit allowed, 1.
    std::ifstream err(dir / "err.txt");
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("must be a whole number from 1 to 2147483647, not '0'"), std::string::npos)
        << text;
  }
  EXPECT_EQ(run("'" + ModelPath("LOOP.DAT") + "' --max-iterations 3"), 3);
  fs::remove_all(dir);
}

// Usage errors the option parser finds: status 2 and one message on standard error worded like
// every other ("vorta: TEXT"); a solve asked for JSON still writes its one error document.
TEST(SolveCommand, UsageErrorsAsAProcess) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorta-usage-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto slurp = [](const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string model = "'" + ModelPath("LOOP.DAT") + "'";
  struct Case {
    std::string args;
    std::string named;  // a word the message must contain
    bool json;          // standard output must be {"error": ...}
  };
  const Case cases[] = {
      {"solve " + model + " --bogus", "--bogus", false},
      {"solve " + model + " --bogus --json", "--bogus", true},
      {"solve --json", "MODEL", true},
      {"solve " + model + " --json --tolerance abc", "--tolerance", true},
      {"solve " + model + " --max-iterations 0", "--max-iterations", false},
      {"solve " + model + " extra", "extra", false},
      {"list", "MODEL", false},
      {"list " + model + " --json", "--json", false},
      {"bogus", "bogus", false},
      {"--keys", "--keys", false},
  };
  for (const Case& c : cases) {
    const std::string cmd =
        "cd '" + dir.string() + "' && '" VORTA_BINARY "' " + c.args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.args;
    const std::string err = slurp(dir / "err.txt");
    EXPECT_EQ(err.rfind("vorta: ", 0), 0u) << c.args << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args << ": " << err;
    EXPECT_NE(err.find(c.named), std::string::npos) << c.args << ": " << err;
    const std::string out = slurp(dir / "out.txt");
    if (c.json) {
      const json doc = json::parse(out);
      ASSERT_TRUE(doc.contains("error")) << c.args << ": " << out;
      EXPECT_NE(doc["error"].get<std::string>().find(c.named), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, "") << c.args;
    }
  }
  fs::remove_all(dir);
}

// Report titles on the command line are UTF-8: at most 20 characters (not bytes), upper-cased
// like typed titles. Standard output is UTF-8 too (it was the PC character set, 0x90 for an E
// acute, which no terminal shows).
TEST(SolveCommand, TitlesCountCharactersAndAreWrittenInThePcCharacterSet) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorta-titles-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto run = [&dir](const std::string& command, const std::string& title) {
    const std::string cmd = "cd '" + dir.string() + "' && '" VORTA_BINARY "' " + command + " '" +
                            ModelPath("LOOP.DAT") + "' --engineer '" + title +
                            "' >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  auto out = [&dir] {
    std::ifstream in(dir / "out.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::string e20, e21;
  for (int i = 0; i < 20; ++i) e20 += "\xC3\xA9";  // U+00E9, two bytes each
  e21 = e20 + "\xC3\xA9";
  std::string upper20;
  for (int i = 0; i < 20; ++i) upper20 += "\xC3\x89";  // U+00C9 capital E acute
  for (const std::string command : {"solve", "list"}) {
    EXPECT_EQ(run(command, e20), 0) << command;
    EXPECT_NE(out().find("ENGINEER:           " + upper20 + "\r\n"), std::string::npos) << command;
    EXPECT_EQ(out().find('\x90'), std::string::npos) << command;
    EXPECT_EQ(run(command, e21), 2) << command;
    EXPECT_EQ(out(), "") << command;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vorta
