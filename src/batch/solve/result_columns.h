// The columns of the item and node results, shared by the JSON document (schema 2) and the CSV
// files so that both always hold the same figures under the same names: per column its JSON key,
// its CSV header with the unit ("flow [gpm]") and the cell of one item or node.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/results/derived_figures.h"
#include "core/units/output_units.h"

namespace vorta {

// One value: nothing (a figure that does not apply, or no finite number), a number, a whole
// number, a text (code page 437, as in the model) or a flag.
struct Cell {
  enum class Kind { Empty, Number, Whole, Text, Flag };
  Kind kind = Kind::Empty;
  double number = 0;
  long whole = 0;
  std::string text;
  bool flag = false;
};

template <typename Row>
struct Column {
  std::string key;     // JSON key
  std::string header;  // CSV header, its unit in brackets
  std::function<Cell(const Row&)> cell;
};

// Input: the units the figures are in (FiguresInUnits). Output: the columns, first those of the
// schema-1 JSON document (slot, name, type, up, dn for items; index, name for nodes).
std::vector<Column<ItemFigures>> ItemColumns(const OutputUnits& units);
std::vector<Column<NodeFigures>> NodeColumns(const OutputUnits& units);

// The JSON "units" object's entries: quantity and symbol, e.g. {"flow", "L/s"}.
std::vector<std::pair<std::string, std::string>> UnitSymbols(const OutputUnits& units);

}  // namespace vorta
