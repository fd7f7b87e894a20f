// The report of an EPANET network as one self-contained HTML page that prints: the run's
// summary, the ten worst junctions (lowest and highest pressures) and pipes (highest velocities
// and head losses per 1000 of length), the map, the findings of the review, and the full tables
// of nodes and links. Large tables start folded and every table sorts by a click on a heading
// (a few lines of plain script, which also unfolds them all for printing); nothing is loaded
// from elsewhere. Every text is escaped.
#pragma once

#include <string>
#include <vector>

#include "core/check/finding.h"
#include "core/hydraulics/solve.h"
#include "core/network/network.h"
#include "core/units/output_units.h"

namespace vorta {

// Tables of more rows than this start folded.
inline constexpr std::size_t FoldedTableRows = 200;
// How many of the worst nodes and links are listed.
inline constexpr std::size_t WorstListed = 10;

struct NetworkReportContent {
  std::string fileName;
  const Network* net = nullptr;
  const hydraulics::Solution* solution = nullptr;  // nullptr: not solved
  hydraulics::SolveSummary summary;
  std::vector<std::string> problems;  // why it was not solved or did not converge
  OutputUnits units;                  // of every figure shown
  std::string mapSvg;                 // a whole SVG document, or empty
  std::string mapProblem;             // why there is no map
  std::vector<Finding> findings;
  // With `vorta report --simulate`: the plots of the run over time (whole SVG documents), and
  // what the run said (steps that did not converge, a run that stopped).
  std::vector<std::string> timeSeriesSvgs;
  std::vector<std::string> simulationNotes;
};

std::string NetworkReportHtml(const NetworkReportContent& content);

}  // namespace vorta
