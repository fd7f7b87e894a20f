// `vorta check NET.inp`: the lines and the JSON document of a network's findings, the file's
// faults among them, --set and the limits in the file's units, and the usage errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "batch/check/check_command.h"

namespace vorta {
namespace {

using nlohmann::json;

std::string Fixture(const std::string& name) {
  return std::string(VORTA_SOURCE_DIR) + "/tests/core/check/networks/" + name + ".inp";
}

struct NetCheckRun {
  int status = 0;
  std::string out, err;
};

NetCheckRun Check(const CheckCommandOptions& o) {
  std::ostringstream out, err;
  NetCheckRun r;
  r.status = RunCheckCommand(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

CheckCommandOptions On(const std::string& path) {
  CheckCommandOptions o;
  o.batch.model = path;
  return o;
}

TEST(NetworkCheckCommand, FindingLinesAndStatuses) {
  NetCheckRun r = Check(On(Fixture("sound")));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "0 errors, 0 warnings, 0 notes\n");

  r = Check(On(Fixture("disconnected")));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.substr(0, r.out.find(':')), "error disconnected J3");
  EXPECT_NE(r.out.find("\nerror disconnected J4: "), std::string::npos);
  EXPECT_NE(r.out.find("2 errors, 0 warnings, 0 notes\n"), std::string::npos);

  // A fault of the file is a finding naming its line.
  r = Check(On(Fixture("same-node")));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("error same-node P3: LINE 16: [PIPES] P3: error 222: ", 0), 0u) << r.out;
}

TEST(NetworkCheckCommand, JsonSolveAndLimitsInTheFilesUnits) {
  CheckCommandOptions o = On(Fixture("low-pressure"));
  o.batch.json = true;
  o.solve = true;
  o.minPressure = 30;
  o.limitsGiven = true;
  NetCheckRun r = Check(o);
  EXPECT_EQ(r.status, 0) << r.err;
  const json doc = json::parse(r.out);
  ASSERT_EQ(doc["findings"].size(), 1u);
  EXPECT_EQ(doc["findings"][0]["code"], "low-pressure");
  EXPECT_EQ(doc["findings"][0]["node"], "J2");
  EXPECT_TRUE(doc["findings"][0]["item"].is_null());
  EXPECT_EQ(doc["warnings"], 1);

  // --set before the review: J2 lowered to 100 ft is no longer low.
  o.batch.settings = {"J2.elevation=100"};
  r = Check(o);
  EXPECT_EQ(json::parse(r.out)["findings"].size(), 0u);

  // 18 ft/s in P2 against a limit of 20.
  o = On(Fixture("high-velocity"));
  o.solve = true;
  EXPECT_NE(Check(o).out.find("warning high-velocity P2"), std::string::npos);
  o.maxVelocity = 20;
  o.limitsGiven = o.maxVelocityGiven = true;
  EXPECT_EQ(Check(o).out, "0 errors, 0 warnings, 0 notes\n");
}

TEST(NetworkCheckCommand, UsageErrors) {
  CheckCommandOptions o = On(Fixture("sound"));
  o.batch.settings = {"P9.diameter=8"};
  NetCheckRun r = Check(o);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "vorta: --set P9.diameter=8: no link P9\n");

  o = On(Fixture("sound"));
  o.batch.methodGiven = true;
  EXPECT_EQ(Check(o).status, 2);

  o = On(Fixture("no-such-file"));
  o.batch.json = true;
  r = Check(o);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(json::parse(r.out).contains("error"));
}

}  // namespace
}  // namespace vorta
