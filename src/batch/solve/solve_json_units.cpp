// The schema-2 JSON document of `vorta solve`: the results and derived figures in the units
// asked for.
#include <ostream>

#include "batch/solve/result_columns.h"
#include "batch/solve/solve_json.h"

namespace vorta {
namespace {

// Where the CSV leaves a field empty, JSON needs a value, so an Empty cell becomes null. A Number
// cell that is not finite also ends as null, through JsonNumber.
std::string JsonCell(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::Empty: return "null";
    case Cell::Kind::Number: return JsonNumber(cell.number);
    case Cell::Kind::Whole: return std::to_string(cell.whole);
    case Cell::Kind::Text: return JsonText(cell.text);
    case Cell::Kind::Flag: return cell.flag ? "true" : "false";
  }
  return "null";
}

// Writes one array with a line per row, each cell computed by calling its column's function on
// that row. `last` decides the comma after the array, so it must be true only for the array just
// before the closing brace of the document; otherwise the JSON is invalid.
template <typename Row>
void WriteRows(const char* key, const std::vector<Column<Row>>& columns,
               const std::vector<Row>& rows, bool last, std::ostream& out) {
  out << "  \"" << key << "\": [";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out << (r == 0 ? "\n    {" : ",\n    {");
    for (std::size_t c = 0; c < columns.size(); ++c)
      out << (c == 0 ? "" : ", ") << JsonText(columns[c].key) << ": "
          << JsonCell(columns[c].cell(rows[r]));
    out << "}";
  }
  out << (rows.empty() ? "]" : "\n  ]") << (last ? "\n" : ",\n");
}

}  // namespace

// Nothing is converted here: `units` only supplies the symbols and selects the columns. Figures
// held in other units would therefore be written under the wrong symbols without any error.
void WriteSolveJsonInUnits(const DerivedFigures& figures, const OutputUnits& units,
                           std::ostream& out, const char* method) {
  const RunFigures& run = figures.run;
  out << "{\n";
  out << "  \"schema\": 2,\n";
  out << "  \"units\": {";
  bool first = true;
  for (const auto& [quantity, symbol] : UnitSymbols(units)) {
    out << (first ? "" : ", ") << JsonText(quantity) << ": " << JsonText(symbol);
    first = false;
  }
  out << "},\n";
  out << "  \"converged\": " << (run.converged ? "true" : "false") << ",\n";
  out << "  \"iterations\": " << run.iterations << ",\n";
  if (method) out << "  \"method\": \"" << method << "\",\n";
  out << "  \"max_imbalance\": " << JsonNumber(run.maxImbalance) << ",\n";
  out << "  \"max_imbalance_node\": " << JsonText(run.maxImbalanceNodeName) << ",\n";
  out << "  \"tolerance\": " << JsonNumber(run.tolerance) << ",\n";
  out << "  \"psi_per_foot\": " << JsonNumber(run.psiPerFoot) << ",\n";
  out << "  \"datum_elevation\": " << JsonNumber(run.datumElevation) << ",\n";
  out << "  \"liquid\": {\"name\": " << JsonText(run.liquidName)
      << ", \"density\": " << JsonNumber(run.density)
      << ", \"viscosity\": " << JsonNumber(run.viscosity) << "},\n";
  // The CSV files take their columns from the same two functions, so a column added there appears
  // in both outputs, in the same place.
  WriteRows("items", ItemColumns(units), figures.items, false, out);
  WriteRows("nodes", NodeColumns(units), figures.nodes, true, out);
  out << "}\n";
}

}  // namespace vorta
