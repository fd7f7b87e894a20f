// What `vorta simulate` writes: the summary text, the JSON document (schema 3) and the CSV
// files of a simulation, in US customary or SI units.
#pragma once

#include <condition_variable>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/hydraulics/extended_period.h"
#include "core/network/network.h"

namespace vorta {

// The figures of a simulation's time series, as --report names them.
struct SeriesChoice {
  bool head = true, pressure = true, demand = true, flow = true, status = true;
};

// Input: the names given to --report ("head", "pressure", "demand", "flow", "status").
// Output: the choice, or false with the unknown name in *bad.
bool ParseSeriesChoice(const std::vector<std::string>& names, SeriesChoice* choice,
                       std::string* bad);

struct SimulationReport {
  const Network& net;
  const hydraulics::SimulationResult& result;
  const hydraulics::SimulationSummary& summary;
  bool si = false;
  SeriesChoice series;
};

// The JSON document's series (each node's head, pressure and demand, each link's flow and
// status), formatted while the run goes on: each report time's values are handed over as the run
// keeps them (SimulationOptions::onReport) and appended to each element's text on a thread of
// its own, so that writing a long series costs the run little more than its last piece. The
// texts are the bytes WriteSimulationJson would format itself.
class SeriesTexts {
 public:
  SeriesTexts(const Network& net, bool si, SeriesChoice series, std::size_t expectedTimes);
  ~SeriesTexts();
  SeriesTexts(const SeriesTexts&) = delete;
  SeriesTexts& operator=(const SeriesTexts&) = delete;

  // Takes the last report time of the result so far.
  void Add(const hydraulics::SimulationResult& result);
  // Waits until every report time handed over is formatted.
  void Finish();

  std::size_t Times() const { return times_; }
  // "v, v, ..." of node i's figure f (in the order head, pressure, demand of those chosen) and
  // of link k's flow.
  const std::string& Node(std::size_t figure, std::size_t i) const { return node_[figure][i]; }
  const std::string& Flow(std::size_t k) const { return flow_[k]; }
  // "\"open\", \"closed\", ..." of link k's status.
  const std::string& Status(std::size_t k) const { return status_[k]; }

 private:
  struct Frame {
    std::size_t index = 0;
    std::vector<std::vector<double>> node;  // by figure
    std::vector<double> flow;
    std::vector<hydraulics::LinkState> status;
  };
  void Prepare();
  void Format(const Frame& frame);
  void Work();

  std::size_t nodeCount_ = 0, linkCount_ = 0, expectedTimes_ = 0;
  std::vector<const char*> nodeFigure_;  // the result's series of each node figure
  std::vector<double> nodeFactor_;
  double flowFactor_ = 1;
  bool flowWanted_ = true, statusWanted_ = true;
  std::vector<std::vector<std::string>> node_;
  std::vector<std::string> flow_, status_;
  std::size_t times_ = 0;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Frame> pending_;
  bool done_ = false;
  std::thread worker_;
};

// The summary: the run, tank ranges, pumps' hours and energy, the controls that acted and when,
// the lowest pressure and where.
void WriteSimulationSummary(const SimulationReport& r, std::ostream& out);

// {"schema": 3, "source": "epanet", "units", "converged", "times", "nodes", "items", "energy",
//  "demand_charge", "actions", "unbalanced"}.
// The series' numbers are taken from `texts` when it holds every report time of the result.
void WriteSimulationJson(const SimulationReport& r, std::ostream& out,
                         const SeriesTexts* texts = nullptr);

// The long file `time,element,figure,value` and one wide file per figure (a row per report
// time, a column per element): PREFIX-series.csv, PREFIX-head.csv, ... Returns the files' names
// and texts, written together by the caller.
std::vector<std::pair<std::string, std::string>> SimulationCsvFiles(const SimulationReport& r,
                                                                    const std::string& prefix);

}  // namespace vorta
