// The model review: one small model file per finding code that triggers that code and nothing
// else, and the review's errors agree with what the compile and the solve then do.
#include "core/check/model_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/check/figure_text.h"
#include "core/check/solve_review.h"
#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_setup.h"

namespace vorta {

void PrintTo(const Finding& f, std::ostream* os) {
  *os << SeverityName(f.severity) << ' ' << f.code << ' ' << f.item << '@' << f.node << ": "
      << f.text;
}

namespace {

std::string ModelsDir() { return std::string(VORTA_SOURCE_DIR) + "/tests/core/check/models/"; }

std::unique_ptr<NetworkModel> Load(const std::string& file) {
  auto model = std::make_unique<NetworkModel>();
  Status error;
  EXPECT_TRUE((error = ReadModelFile(ModelsDir() + file, *model)).ok())
      << file << ": " << error.text;
  return model;
}

struct CodeCase {
  const char* code;
  Severity severity;
  bool solve;                          // a finding about the solution
  const char* item;                    // of the first finding; nullptr where it names no item
  const char* node;                    // likewise
  int count;                           // findings with the code
  std::vector<std::string> alongside;  // other codes the fault cannot come without
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.code; }

const Severity E = Severity::Error, W = Severity::Warning, N = Severity::Note;

// Findings about the model itself.
const CodeCase kCodeCases[] = {
    {"empty-model", E, false, nullptr, nullptr, 1, {}},
    {"no-inlet-outlet", E, false, nullptr, nullptr, 1, {}},
    {"no-interior-node", E, false, nullptr, nullptr, 1, {}},
    {"inlets-tied", E, false, "R3", "A", 1, {}},
    {"same-node", E, false, "P3", "B", 1, {}},
    {"missing-node-data", E, false, "R2", "C", 2, {}},  // C and B: every missing node named
    {"no-liquid", E, false, nullptr, nullptr, 1, {}},
    {"no-type", E, false, "X1", nullptr, 1, {}},
    {"zero-diameter", E, false, "P2", nullptr, 1, {}},
    {"zero-length", E, false, "P2", nullptr, 1, {}},
    {"zero-cv", E, false, "V1", nullptr, 1, {}},
    {"zero-rated-flow", E, false, "PU1", nullptr, 1, {}},
    {"bad-value", E, false, "P2", nullptr, 1, {}},
    {"pump-no-loss", E, false, "PU1", nullptr, 1, {}},
    // 101 nodes need more than the 100 node records and, from 100 items, leave dead ends and a
    // part without an inlet/outlet.
    {"too-many-nodes",
     E,
     false,
     nullptr,
     nullptr,
     1,
     {"missing-node-data", "island", "single-item-node"}},
    {"island", E, false, nullptr, "X", 1, {}},
    {"bad-liquid", E, false, nullptr, nullptr, 1, {}},
    // Pipes of 1E-100 in (a singular system once): refused before any solve. One finding per
    // element and field: two pipes, each with its diameter and its roughness.
    {"out-of-range", E, false, "P1", nullptr, 4, {}},
    {"single-item-node", W, false, "P3", "D", 1, {}},
    {"unused-node", N, false, nullptr, "Z", 1, {}},
    {"inlet-node-upstream", W, false, "R1", "A", 1, {}},
    {"inlet-upstream-unused", N, false, "R1", "B", 1, {}},
    {"blank-node", W, false, "P3", "", 2, {}},
    {"pump-curve-rises", W, false, "PU1", nullptr, 1, {}},
    {"duplicate-item", W, false, "P1", nullptr, 1, {}},
    {"duplicate-node", W, false, nullptr, "B", 1, {}},
};

// Findings about the solution (vorta check --solve).
const CodeCase kSolutionCodeCases[] = {
    {"not-converged", E, true, nullptr, "B1", NotConvergedNodes, {}},
    // "singular" and "calculation-failed" came only from values outside any physical range (a
    // diameter of 1E-100 in, a rated flow of 1E+300 gpm), which the solve's preparation refuses
    // now (out-of-range); no model data lead there any more.
    {"below-floor-flow", W, true, "P1", nullptr, 2, {}},
    {"pump-off-curve", W, true, "PU1", nullptr, 1, {}},
    {"low-pressure", W, true, nullptr, "B", 1, {}},
    {"high-velocity", W, true, "P1", nullptr, 2, {}},
};

class FindingCode : public testing::TestWithParam<CodeCase> {};
class ReviewAgainstSolve : public testing::TestWithParam<CodeCase> {};

TEST_P(FindingCode, ItsModelTriggersItAndNothingElse) {
  const CodeCase& c = GetParam();
  const auto model = Load(std::string(c.code) + ".dat");
  const NetworkModel before = *model;
  const std::vector<Finding> findings = CheckModel(*model, {.solve = c.solve});
  EXPECT_EQ(*model, before) << "the review changed the model";

  std::vector<Finding> own;
  std::set<std::string> others;
  for (const Finding& f : findings) {
    if (f.code == c.code)
      own.push_back(f);
    else
      others.insert(f.code);
  }
  ASSERT_EQ(static_cast<int>(own.size()), c.count);
  EXPECT_EQ(others, std::set<std::string>(c.alongside.begin(), c.alongside.end()));
  for (const Finding& f : own) {
    EXPECT_EQ(f.severity, c.severity);
    EXPECT_NE(f.text.find("; "), std::string::npos) << "no advice in: " << f.text;
  }
  EXPECT_EQ(own[0].hasItem, c.item != nullptr);
  if (c.item) { EXPECT_EQ(own[0].item, c.item); }
  EXPECT_EQ(own[0].hasNode, c.node != nullptr);
  if (c.node) { EXPECT_EQ(own[0].node, c.node); }
}

// What the review calls an error is what stops the compile or the solve, and a model without
// errors compiles and solves without a singular system or an undefined value. A liquid no
// liquid can be (2000 lb/ft3) is the one error of these models the solve itself accepts.
TEST_P(ReviewAgainstSolve, ErrorsAreExactlyWhatStopsTheSolve) {
  const CodeCase& c = GetParam();
  auto model = Load(std::string(c.code) + ".dat");
  const bool errors =
      CountFindings(CheckModel(*model), Severity::Error) > 0 && std::string(c.code) != "bad-liquid";

  auto net = std::make_unique<CompiledNetwork>();
  auto solver = std::make_unique<SolverState>();
  std::vector<CompileNote> notes;
  std::string stop;
  if (!CompileNetwork(*model, *net, CollectNotes(notes))) {
    stop = CompileNoteText(notes.back());
  } else if (const Status p = CheckSolveReady(*model, *net); !p) {
    stop = p.text;
  } else if (const Status q = InitialiseSolve(*model, *net, *solver); !q) {
    stop = q.text;
  } else {
    const SolveSummary s =
        RunSolve(*model, *net, *solver, {.tolerance = 0.1, .maxIterations = 1000});
    if (s.outcome == SolveOutcome::Singular || s.outcome == SolveOutcome::Invalid)
      stop = SolveOutcomeMessage(s, *model, *net).text;
  }
  EXPECT_EQ(errors, !stop.empty()) << "the solve says: " << stop;
}

std::string CaseName(const testing::TestParamInfo<CodeCase>& info) {
  std::string name = info.param.code;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}
INSTANTIATE_TEST_SUITE_P(Model, FindingCode, testing::ValuesIn(kCodeCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Solution, FindingCode, testing::ValuesIn(kSolutionCodeCases), CaseName);
INSTANTIATE_TEST_SUITE_P(, ReviewAgainstSolve, testing::ValuesIn(kCodeCases), CaseName);

std::set<std::string> TableCodes() {
  std::set<std::string> codes;
  for (const CodeCase& c : kCodeCases) codes.insert(c.code);
  for (const CodeCase& c : kSolutionCodeCases) codes.insert(c.code);
  return codes;
}

TEST(FindingCodes, EveryModelFileIsInTheTable) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ModelsDir()))
    files.insert(entry.path().stem().string());
  EXPECT_EQ(files, TableCodes());
}

// The README's table of codes lists exactly the codes the review gives (the rows that read
// "| `code` | severity |").
TEST(FindingCodes, TheReadmeListsEveryCode) {
  std::ifstream in(std::string(VORTA_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  // The models' table: from its heading to the networks' own.
  const std::string whole = text.str();
  const std::size_t from = whole.find("## Model check");
  const std::string readme =
      whole.substr(from, whole.find("### Networks: `vorta check NET.inp`") - from);
  const std::regex row(R"(\n\| `([a-z-]+)` \| (error|warning|note) \|)");
  std::set<std::string> listed;
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row);
       it != std::sregex_iterator(); ++it)
    listed.insert((*it)[1]);
  std::set<std::string> expected = TableCodes();
  // Codes no model data lead to (the solve refuses such values first), kept for the solver's
  // own failures.
  for (const char* code : {"not-solved", "singular", "calculation-failed"}) expected.insert(code);
  EXPECT_EQ(listed, expected);
}

// The solution's review takes its limits from the options: the same model, stricter limits.
TEST(ModelCheck, SolutionLimitsComeFromTheOptions) {
  const auto model = std::make_unique<NetworkModel>();
  Status error;
  ASSERT_TRUE(
      (error = ReadModelFile(std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT", *model))
          .ok());
  std::vector<std::string> found;
  for (const Finding& f : CheckModel(*model, {.solve = true}))
    found.push_back(f.code + " " + f.item);
  EXPECT_EQ(found, (std::vector<std::string>{"pump-off-curve PU1", "high-velocity P7"}));
  auto count = [&model](const CheckOptions& o, const std::string& code) {
    const std::vector<Finding> all = CheckModel(*model, o);
    return std::count_if(all.begin(), all.end(),
                         [&code](const Finding& f) { return f.code == code; });
  };
  EXPECT_EQ(count({.solve = true, .minPressure = 1000}, "low-pressure"), 7);  // every interior node
  EXPECT_EQ(count({.solve = true, .maxVelocity = 0}, "high-velocity"), 7);    // every pipe
  EXPECT_EQ(count({.solve = false, .minPressure = 1000}, "low-pressure"),
            0);  // no solve, no figures
}

// A model with errors is not solved: its solution would tell nothing.
TEST(ModelCheck, AModelWithErrorsIsNotSolved) {
  const auto model = Load("high-velocity.dat");
  model->LiquidEntered = 0;
  std::vector<std::string> codes;
  for (const Finding& f : CheckModel(*model, {.solve = true})) codes.push_back(f.code);
  EXPECT_EQ(codes, std::vector<std::string>{"no-liquid"});
}

TEST(ModelCheck, AGoodModelHasNoFindings) {
  const auto model = std::make_unique<NetworkModel>();
  Status error;
  ASSERT_TRUE(
      (error = ReadModelFile(std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT", *model))
          .ok());
  EXPECT_EQ(CheckModel(*model), std::vector<Finding>{});
}

// The compile stops at its first fault; the review names them all, errors first.
TEST(ModelCheck, EveryFaultAtOnceErrorsFirst) {
  auto model = Load("single-item-node.dat");
  model->EquipmentTable[3].D1 = 0;        // P1: zero diameter
  model->EquipmentTable[4].UpNode = "C";  // P2 from C to C
  model->EquipmentTable[5].DnNode = "Q";  // P3 to Q, which has no record; D is left unused
  model->LiquidEntered = 0;
  std::vector<std::string> codes;
  for (const Finding& f : CheckModel(*model)) codes.push_back(f.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"same-node", "missing-node-data", "zero-diameter",
                                             "no-liquid", "single-item-node", "unused-node"}))
      << testing::PrintToString(codes);
}

TEST(FigureText, RoundsForReading) {
  const std::pair<double, const char*> cases[] = {
      {12.345, "12.3"}, {0.004, "0.004"},     {1234.6, "1235"},  {-0.5, "-0.5"}, {2, "2"},
      {0, "0"},         {-0.0001, "-0.0001"}, {3.14159, "3.14"}, {1e9, "1e+09"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FigureText(value), text) << value;
}

}  // namespace
}  // namespace vorta
