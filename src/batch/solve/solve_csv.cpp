/*
 * Turns the derived figures of a solve into two CSV texts and writes both in one step. A single
 * template walks a column list over the rows, so the header line and the cells below it come from
 * the same list and stay aligned. Headers and text cells pass through the quoting step, while
 * numbers and flags go out bare.
 */
#include "batch/solve/solve_csv.h"

#include <charconv>

#include "batch/solve/result_columns.h"
#include "core/files/atomic_files.h"
#include "platform/cp437.h"

namespace vorta {
namespace {

constexpr const char* RowEnd = "\r\n";

// A value that is not finite must arrive as an Empty cell, because here it would be written as inf
// or nan. The result needs no quoting: to_chars ignores the locale, so 0.5 never holds a comma.
std::string CsvNumber(double value) {
  char buf[64];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string CsvCell(const Cell& cell, char separator) {
  switch (cell.kind) {
    case Cell::Kind::Empty: return {};
    case Cell::Kind::Number: return CsvNumber(cell.number);
    case Cell::Kind::Whole: return std::to_string(cell.whole);
    case Cell::Kind::Text: return CsvField(Cp437StringToUtf8(cell.text), separator);
    case Cell::Kind::Flag: return cell.flag ? "true" : "false";
  }
  return {};
}

template <typename Row>
std::string CsvTable(const std::vector<Column<Row>>& columns, const std::vector<Row>& rows,
                     char separator) {
  std::string text;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // Written before each field but the first, so that a row does not end in an extra empty field.
    if (c > 0) text += separator;
    text += CsvField(columns[c].header, separator);
  }
  text += RowEnd;
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) text += separator;
      text += CsvCell(columns[c].cell(row), separator);
    }
    text += RowEnd;
  }
  return text;
}

}  // namespace

std::optional<char> CsvSeparatorNamed(const std::string& text) {
  // The match is exact: "Tab", an empty text or ", " gives nothing.
  if (text == "," || text == ";" || text == "\t") return text[0];
  if (text == "tab") return '\t';
  return std::nullopt;
}

std::string CsvField(const std::string& utf8, char separator) {
  // The chosen separator joins the set, so a;b is quoted under ';' but stays bare under ','. The
  // empty test must come before front() and back(), which are undefined on an empty string.
  const bool quote = utf8.find_first_of(std::string("\"\r\n") + separator) != std::string::npos ||
                     (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
  if (!quote) return utf8;
  std::string out = "\"";
  for (char c : utf8) {
    // For example 6" pipe becomes "6"" pipe".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string ItemsCsv(const DerivedFigures& figures, const OutputUnits& units, char separator) {
  return CsvTable(ItemColumns(units), figures.items, separator);
}

std::string NodesCsv(const DerivedFigures& figures, const OutputUnits& units, char separator) {
  return CsvTable(NodeColumns(units), figures.nodes, separator);
}

bool WriteSolveCsv(const std::string& prefix, const DerivedFigures& figures,
                   const OutputUnits& units, char separator, std::string& error) {
  return WriteFilesAtomically({{prefix + "-items.csv", ItemsCsv(figures, units, separator)},
                               {prefix + "-nodes.csv", NodesCsv(figures, units, separator)}},
                              error);
}

}  // namespace vorta
