// The review of EPANET files: each fixture of tests/core/check/networks/ read as `vorta check`
// reads it gives its own code and no other, and the shipped networks give no error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "core/check/inp_error_findings.h"
#include "core/check/network_check.h"
#include "core/network/inp_reader.h"

namespace vorta {
namespace {

const std::string kDir = std::string(VORTA_SOURCE_DIR) + "/tests/core/check/networks/";

// The findings of a file as vorta check --solve --min-pressure 30 gives them.
std::vector<Finding> Review(const std::string& path, bool solve) {
  std::string bytes, problem;
  EXPECT_TRUE(ReadInpFileBytes(path, bytes, problem)) << problem;
  InpReadResult read = ReadInpText(bytes);
  std::vector<Finding> findings;
  if (!read.ok()) {
    AddInpErrorFindings(read.errors, read.errorsLeftOut, findings);
    return findings;
  }
  return CheckNetwork(read.network, {.solve = solve, .minPressure = 30, .maxVelocity = {}});
}

const char* kSolveCodes[] = {"negative-pressure",  "low-pressure",        "high-velocity",
                             "check-valve-closed", "pump-cannot-deliver", "valve-cannot-deliver",
                             "not-converged"};

TEST(NetworkFixtures, EachGivesItsCodeAndNoOther) {
  const std::set<std::string> solveCodes(std::begin(kSolveCodes), std::end(kSolveCodes));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kDir)) {
    const std::string code = entry.path().stem().string();
    if (entry.path().extension() != ".inp" || code == "sound") continue;
    ++files;
    const std::vector<Finding> findings = Review(entry.path().string(), solveCodes.count(code));
    EXPECT_FALSE(findings.empty()) << code;
    for (const Finding& f : findings) EXPECT_EQ(f.code, code) << f.text;
  }
  EXPECT_EQ(files, 21);
  EXPECT_TRUE(Review(kDir + "sound.inp", true).empty());
}

// The README's table of network codes lists exactly the codes of the fixtures, and those no file
// there reaches.
TEST(NetworkFixtures, TheReadmeListsEveryCode) {
  std::ifstream in(std::string(VORTA_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string whole = text.str();
  const std::size_t from = whole.find("### Networks: `vorta check NET.inp`");
  ASSERT_NE(from, std::string::npos);
  const std::string table = whole.substr(from, whole.find("\n## ", from) - from);
  const std::regex row(R"(\n\| `([a-z-]+)` \| (error|warning|note)[^|]*\|)");
  std::set<std::string> listed;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
       it != std::sregex_iterator(); ++it)
    listed.insert((*it)[1]);
  std::set<std::string> expected{"singular", "not-solved", "input-error"};
  for (const auto& entry : std::filesystem::directory_iterator(kDir))
    if (entry.path().extension() == ".inp" && entry.path().stem() != "sound")
      expected.insert(entry.path().stem().string());
  EXPECT_EQ(listed, expected);
}

TEST(NetworkFixtures, TheShippedNetworksHaveNoError) {
  for (const char* name : {"Net1.inp", "Net2.inp", "Net3.inp"}) {
    const std::vector<Finding> findings =
        Review(std::string(VORTA_SOURCE_DIR) + "/tests/networks/" + name, true);
    for (const Finding& f : findings)
      EXPECT_NE(f.severity, Severity::Error) << name << ": " << f.code << " " << f.text;
  }
}

}  // namespace
}  // namespace vorta
