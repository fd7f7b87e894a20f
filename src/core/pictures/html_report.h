// The report of one model as a single self-contained HTML page: the titles, the run summary,
// the network picture and each pump's plot inline, the item and node tables with their units and
// derived figures, and the findings of the model review. Nothing is loaded from elsewhere and no
// script runs; a print style sheet keeps table rows whole and gives the picture a page of its
// own, so a browser's "print to PDF" makes the report a PDF. Every text is escaped. The page is
// also well-formed XML.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/check/finding.h"
#include "core/results/derived_figures.h"
#include "core/units/output_units.h"

namespace vorta {

struct PumpPlotSection {
  std::string name;
  std::string svg;  // a whole SVG document
};

// Everything the page shows, texts in UTF-8.
struct ReportContent {
  std::string modelName;
  std::vector<std::pair<std::string, std::string>> titles;  // label, text (empty texts skipped)
  bool solved = false;
  std::vector<std::string> problems;  // why the model was not solved or did not converge
  // In `units`. Without a solve only the items' and nodes' names, types and ends are set.
  DerivedFigures figures;
  OutputUnits units;
  std::string networkSvg;      // a whole SVG document, or empty
  std::string networkProblem;  // why there is no picture
  std::vector<PumpPlotSection> pumps;
  std::vector<Finding> findings;
};

std::string ReportHtml(const ReportContent& content);

}  // namespace vorta
