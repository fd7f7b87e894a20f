// What `vorta simulate` writes: the summary text, the JSON document (schema 3) and the CSV
// files of a simulation, in US customary or SI units.
#pragma once

#include <iosfwd>
#include <string>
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

// The summary: the run, tank ranges, pumps' hours and energy, the controls that acted and when,
// the lowest pressure and where.
void WriteSimulationSummary(const SimulationReport& r, std::ostream& out);

// {"schema": 3, "source": "epanet", "units", "converged", "times", "nodes", "items", "energy",
//  "demand_charge", "actions", "unbalanced"}.
void WriteSimulationJson(const SimulationReport& r, std::ostream& out);

// The long file `time,element,figure,value` and one wide file per figure (a row per report
// time, a column per element): PREFIX-series.csv, PREFIX-head.csv, ... Returns the files' names
// and texts, written together by the caller.
std::vector<std::pair<std::string, std::string>> SimulationCsvFiles(const SimulationReport& r,
                                                                    const std::string& prefix);

}  // namespace vorta
