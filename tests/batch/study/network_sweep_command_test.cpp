// `vorta sweep NET.inp`: every row equals a separate `vorta solve NET.inp --set ... --json` of
// the same case, the output has the same bytes on any number of threads and shards, and the
// options for model files only are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/check/check_command.h"
#include "batch/common/batch_commands.h"
#include "batch/study/sweep_command.h"
#include "core/study/csv_fields.h"

namespace vorta {
namespace {

using nlohmann::json;

std::string NetworkFile(const std::string& name) {
  return std::string(VORTA_SOURCE_DIR) + "/tests/networks/" + name;
}

struct Ran {
  int status = 0;
  std::string out, err;
};

// The options are only read, so a test can keep one object, change a single field and run again to
// see the effect of that field alone.
Ran Sweep(const SweepOptions& o) {
  std::ostringstream out, err;
  Ran r;
  r.status = RunSweepCommand(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The status check is an EXPECT because ASSERT can only be used in a function that returns void.
// After a failed solve the parse still runs and throws if the text is not JSON.
json SolveJson(const std::string& file, const std::vector<std::string>& settings) {
  BatchOptions o;
  o.model = file;
  o.json = true;
  o.settings = settings;
  std::ostringstream out, err;
  EXPECT_EQ(RunSolveCommand(o, out, err), 0) << err.str();
  return json::parse(out.str());
}

// Empty fields are kept, also at the end: "a,," gives "a", "" and "". Quotes have no meaning here,
// so a quoted cell that holds a comma would be split.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = line.find(',', from);
    fields.push_back(line.substr(from, comma == std::string::npos ? comma : comma - from));
    if (comma == std::string::npos) return fields;
    from = comma + 1;
  }
}

// Expected figures go through the CSV number writer, so cells are compared as text, digit for
// digit, with no tolerance.
std::string Text(double v) {
  std::string s;
  AppendCsvNumber(s, v);
  return s;
}

TEST(NetworkSweepCommand, RowsEqualSeparateSolvesWithTheSameSettings) {
  for (const char* name : {"Net1.inp", "Net3.inp"}) {
    const std::string file = NetworkFile(name);
    const bool net1 = std::string(name) == "Net1.inp";
    const std::string pipe = net1 ? "10" : "20", junction = net1 ? "22" : "123",
                      watched = net1 ? "32" : "10";
    SweepOptions o;
    o.batch.model = file;
    // Three diameters (12, 18, 24) times two demands (0, 1500) make the six rows counted at the
    // end.
    o.vary = {pipe + ".diameter=12:24:3", junction + ".extrademand=0:1500:2"};
    o.report = {"converged," + watched + ".pressure," + pipe + ".flow,min-pressure"};
    o.threads = 1;
    const Ran one = Sweep(o);
    ASSERT_EQ(one.status, 0) << one.err;
    o.threads = 4;
    EXPECT_EQ(Sweep(o).out, one.out) << name;

    std::istringstream lines(one.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, pipe + ".diameter [in]," + junction + ".extrademand [gpm],converged," +
                        watched + ".pressure [psi]," + pipe + ".flow [gpm],min-pressure [psi]");
    int rows = 0;
    while (std::getline(lines, line)) {
      ++rows;
      const std::vector<std::string> f = Fields(line);
      ASSERT_EQ(f.size(), 6u) << line;
      // The settings are the row's own first two cells. If the sweep printed a value other than
      // the one it solved with, this solve would be a different case and the figures would differ.
      const json doc =
          SolveJson(file, {pipe + ".diameter=" + f[0], junction + ".extrademand=" + f[1]});
      EXPECT_EQ(f[2], "yes");
      // The start value lies above any real pressure, so the first junction replaces it. Nodes of
      // other kinds are left out of the minimum.
      double low = 1e300;
      for (const json& n : doc["nodes"]) {
        if (n["name"] == watched) { EXPECT_EQ(f[3], Text(n["pressure"].get<double>())) << line; }
        if (n["kind"] == "junction") low = std::min(low, n["pressure"].get<double>());
      }
      for (const json& l : doc["items"])
        if (l["name"] == pipe) { EXPECT_EQ(f[4], Text(l["flow"].get<double>())) << line; }
      EXPECT_EQ(f[5], Text(low)) << line;
    }
    // This also fails if the loop above ran too few times to compare every case.
    EXPECT_EQ(rows, 6) << name;
  }
}

TEST(NetworkSweepCommand, ShardsConcatenateToTheWholeAndModelOptionsAreRefused) {
  SweepOptions o;
  o.batch.model = NetworkFile("Net1.inp");
  // Seven cases, 80 to 140 in steps of 10, do not divide evenly by three, so the shards differ in
  // length.
  o.vary = {"10.roughness=80:140:7"};
  o.report = {"case,converged,iterations,11.pressure"};
  o.threads = 2;
  const Ran whole = Sweep(o);
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::string joined;
  for (int k = 1; k <= 3; ++k) {
    o.shard = std::to_string(k) + "/3";
    joined += Sweep(o).out;
  }
  // The same rows, shard by shard.
  std::vector<std::string> a, b;
  std::istringstream wa(whole.out), wb(joined);
  for (std::string l; std::getline(wa, l);) a.push_back(l);
  for (std::string l; std::getline(wb, l);) b.push_back(l);
  // Shards interleave the cases, so both sides are sorted first. The lists are equal only if the
  // joined text has the header once and no row is lost or doubled.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);

  o.shard.clear();
  // The flag alone brings the refusal; no tolerance value is set. It is cleared below so that the
  // next refusal can only come from the unknown field.
  o.batch.toleranceGiven = true;
  Ran r = Sweep(o);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("are for model files"), std::string::npos);
  o.batch.toleranceGiven = false;
  o.vary = {"10.colour=1:2:2"};
  r = Sweep(o);
  EXPECT_EQ(r.status, 2);
  // A search with rfind from position 0 can only match at the start, so this tests a prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(r.err.rfind("vorta: --vary 10.colour: no field colour", 0), 0u) << r.err;
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// A network of more than 1,000 junctions: Net6's 3,323, a few cases, the same bytes on one
// thread and on three, and `vorta check` finds no error in it.
TEST(NetworkSweepCommand, ALargeNetworkSweepsAndChecks) {
  const std::string file = std::string(VORTA_SOURCE_DIR) + "/tests/networks/Net6.inp";
  SweepOptions o;
  o.batch.model = file;
  o.vary = {"options.demandmultiplier=0.8:1.2:3"};
  o.report = {"converged,iterations,min-pressure,min-pressure-node,max-velocity-link"};
  o.threads = 1;
  std::ostringstream out1, out3, err;
  // Status 2 means the sweep was refused. Other statuses pass, since this test compares the bytes
  // of two runs and does not require every case to converge.
  ASSERT_NE(RunSweepCommand(o, out1, err), 2) << err.str();
  o.threads = 3;
  RunSweepCommand(o, out3, err);
  const std::string rows = out1.str();
  EXPECT_EQ(rows, out3.str());
  // The multipliers 0.8, 1 and 1.2 give three rows, and the header makes four lines.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4);

  CheckCommandOptions check;
  check.batch.model = file;
  check.solve = true;
  std::ostringstream cout, cerr;
  EXPECT_EQ(RunCheckCommand(check, cout, cerr), 0) << cout.str() << cerr.str();
}

}  // namespace
}  // namespace vorta
