// `vorta simulate`: the JSON document and CSV files of Net1's day, the usage errors and the
// refusal of a file whose controls and rules do not read (every fault at once, nothing written).
#include "batch/simulate/simulate_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "batch/simulate/simulation_output.h"
#include "core/network/inp_reader.h"

namespace vorta {
namespace {

struct SimulateRun {
  int status = 0;
  std::string out, err;
};

// Runs the command in this process and keeps both streams, so a test can check that a refusal
// leaves the output empty as well as what the error says.
SimulateRun Simulate(const SimulateOptions& o) {
  std::ostringstream out, err;
  SimulateRun r;
  r.status = RunSimulateCommand(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::string Net1() { return std::string(VORTA_SOURCE_DIR) + "/tests/networks/Net1.inp"; }

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SimulateCommand, Net1sDayAsJson) {
  SimulateOptions o;
  o.network = Net1();
  o.json = true;
  SimulateRun r = Simulate(o);
  ASSERT_EQ(r.status, 0) << r.err;
  // parse throws on malformed JSON, so this line also tests that the output is one whole document.
  nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["schema"], 3);
  EXPECT_EQ(doc["units"]["head"], "ft");
  EXPECT_EQ(doc["times"].size(), 25u);  // every hour of 24, both ends
  EXPECT_EQ(doc["times"][24], 86400);
  ASSERT_EQ(doc["nodes"].size(), 11u);
  // Nodes are listed with the junctions first, then the reservoir, then the tank: nine junctions
  // and the reservoir take 0 to 9, which leaves 10 for the tank.
  const nlohmann::json& tank = doc["nodes"][10];
  EXPECT_EQ(tank["name"], "2");
  EXPECT_EQ(tank["kind"], "tank");
  EXPECT_DOUBLE_EQ(tank["head"][0].get<double>(), 970.0);  // 850 ft + 120 ft initial level
  // Items are a list apart from the nodes, so the pump may be called "9" although the reservoir is
  // too.
  const nlohmann::json& pump = doc["items"][12];
  EXPECT_EQ(pump["name"], "9");
  EXPECT_EQ(pump["kind"], "pump");
  EXPECT_EQ(pump["status"].size(), 25u);
  // Net1's pump runs until the tank passes 140 ft and starts again below 110 ft.
  ASSERT_EQ(doc["actions"].size(), 2u);
  EXPECT_EQ(doc["actions"][0]["item"], "9");
  EXPECT_EQ(doc["actions"][0]["to"], "closed");
  ASSERT_EQ(doc["energy"].size(), 1u);
  // The expected figure has two decimals, and the tolerance is half of the last one.
  EXPECT_NEAR(doc["energy"][0]["utilization"].get<double>(), 57.71, 0.005);

  o.units = "si";
  nlohmann::json si = nlohmann::json::parse(Simulate(o).out);
  EXPECT_EQ(si["units"]["head"], "m");
  // The same initial head in metres: 970 * 0.3048 = 295.656.
  EXPECT_NEAR(si["nodes"][10]["head"][0].get<double>(), 970.0 * 0.3048, 1e-9);
}

// The numbers formatted on their own thread while the run goes on (what --json writes) are the
// bytes of the document formatted after it, in either units and for a choice of figures.
TEST(SimulateCommand, TheSeriesFormattedDuringTheRunAreTheDocumentsBytes) {
  const InpReadResult read =
      ReadInpFile(std::string(VORTA_SOURCE_DIR) + "/tests/networks/Net3.inp");
  ASSERT_TRUE(read.errors.empty());
  struct Case {
    bool si;
    SeriesChoice series;
  };
  // The first case keeps the default choice of figures; the other two turn different ones off, so
  // that leaving a series out is compared as well, in both units.
  const Case cases[] = {{false, {}},
                        {true, {true, false, false, true, true}},
                        {false, {false, true, true, false, false}}};
  for (const Case& c : cases) {
    SeriesTexts texts(read.network, c.si, c.series, 3);  // fewer report times than the run's
    hydraulics::SimulationOptions run;
    // The callback holds `texts` by reference, so `texts` must outlive the run; each report time
    // is handed over as the run reaches it.
    run.onReport = [&texts](const hydraulics::SimulationResult& r) { texts.Add(r); };
    hydraulics::SimulationSummary summary;
    const hydraulics::SimulationResult result = hydraulics::Simulate(read.network, run, &summary);
    // Finish comes after the last Add and before the texts are counted or written, since the
    // formatting goes on beside the run.
    texts.Finish();
    ASSERT_EQ(texts.Times(), result.times.size());
    const SimulationReport report{read.network, result, summary, c.si, c.series};
    std::ostringstream formattedAfter, formattedDuring;
    WriteSimulationJson(report, formattedAfter);
    // Only the third argument differs from the call above: with it the writer is given the texts
    // made during the run, without it only the finished result.
    WriteSimulationJson(report, formattedDuring, &texts);
    // A floor on the size, so that two nearly empty documents cannot pass by being equal.
    EXPECT_GT(formattedAfter.str().size(), 10000u);
    EXPECT_EQ(formattedDuring.str(), formattedAfter.str()) << "si " << c.si;
  }
}

TEST(SimulateCommand, CsvFilesLongAndWide) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vorta-simulate-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SimulateOptions o;
  o.network = Net1();
  o.csvPrefix = (dir / "net1").string();
  // Only these two figures are asked for, so there must be a wide file for each of them and none
  // for pressure.
  o.report = {"head", "flow"};
  SimulateRun r = Simulate(o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  const std::string longForm = ReadAll(dir / "net1-series.csv");
  EXPECT_EQ(longForm.substr(0, longForm.find('\n')), "time,element,figure,value");
  // The long form has one value to a line: time 0, element 2 (the tank), its head, 970. The line
  // breaks on both sides make the whole line match, not a part of another.
  EXPECT_NE(longForm.find("\n0,2,head,970\n"), std::string::npos);
  const std::string wide = ReadAll(dir / "net1-head.csv");
  // One column to each node, in the order of the JSON document's nodes, the tank last.
  EXPECT_EQ(wide.substr(0, wide.find('\n')), "time,10,11,12,13,21,22,23,31,32,9,2");
  EXPECT_EQ(std::count(wide.begin(), wide.end(), '\n'), 26);  // the heading and 25 times
  EXPECT_TRUE(std::filesystem::exists(dir / "net1-flow.csv"));
  EXPECT_FALSE(std::filesystem::exists(dir / "net1-pressure.csv"));
  std::filesystem::remove_all(dir);
}

TEST(SimulateCommand, UsageErrorsNameTheOption) {
  struct Case {
    void (*set)(SimulateOptions&);
    const char* says;
  } cases[] = {
      {[](SimulateOptions& o) { o.duration = "a day"; }, "--duration a day is not a time"},
      {[](SimulateOptions& o) { o.hydraulicStep = "0"; }, "longer than 0"},
      {[](SimulateOptions& o) { o.units = "imperial"; }, "--units imperial"},
      {[](SimulateOptions& o) { o.report = {"speed"}; }, "--report speed"},
      {[](SimulateOptions& o) { o.network = "/nonexistent/net.inp"; }, "cannot read"},
  };
  for (const Case& c : cases) {
    SimulateOptions o;
    o.network = Net1();
    // Each case spoils one option of a run that is otherwise valid, so the refusal can only come
    // from that option.
    c.set(o);
    SimulateRun r = Simulate(o);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(SimulateCommand, ControlsAndRulesThatDoNotReadAreEachNamedAndNothingIsWritten) {
  SimulateOptions o;
  o.network = std::string(VORTA_SOURCE_DIR) + "/tests/batch/simulate/networks/bad_controls.inp";
  o.json = true;
  // JSON and CSV are both asked for, so a write by either way would be noticed.
  o.csvPrefix = (std::filesystem::temp_directory_path() / "vorta-bad-controls").string();
  SimulateRun r = Simulate(o);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty());
  // All four lines must be named in one run, so reading has to go on after the first fault.
  for (const char* line : {"LINE 68:", "LINE 69:", "LINE 76:", "LINE 79:"})
    EXPECT_NE(r.err.find(line), std::string::npos) << line << " in " << r.err;
  EXPECT_FALSE(std::filesystem::exists(o.csvPrefix + "-series.csv"));
}

TEST(SimulateCommand, AShorterRunAndItsSteps) {
  SimulateOptions o;
  o.network = Net1();
  o.json = true;
  // A bare number is hours and "0:30" is hours and minutes: 21600 s in steps of 1800 s is 12
  // steps, which with time 0 makes 13 times.
  o.duration = "6";
  o.reportStep = "0:30";
  SimulateRun r = Simulate(o);
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json doc = nlohmann::json::parse(r.out);
  ASSERT_EQ(doc["times"].size(), 13u);
  EXPECT_EQ(doc["times"][1], 1800);
  EXPECT_EQ(doc["times"][12], 21600);
}

}  // namespace
}  // namespace vorta
