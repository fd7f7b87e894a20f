// `vorta solve --csv PREFIX`: the results as two spreadsheet files, PREFIX-items.csv (one row
// per equipment slot in table order) and PREFIX-nodes.csv (one row per compiled node in
// compiled order), with the columns of batch/solve/result_columns.h.
//
// The files are UTF-8 and follow RFC 4180: rows end in CR LF, a field holding the separator, a
// double quote, CR or LF, or starting or ending with a blank is quoted with its quotes doubled;
// the first row names the columns with their units ("flow [gpm]"). Numbers are the shortest text
// that reads back as the same double (std::to_chars: 18, 0.1, 1.5e-07), with "." as the decimal
// point also under the ';' separator; flags are true or false; a figure that does not apply, or
// is no finite number, is an empty field.
#pragma once

#include <optional>
#include <string>

#include "core/results/derived_figures.h"
#include "core/units/output_units.h"

namespace vorta {

// The separators a user may choose: ',' (the default), ';' for spreadsheets whose decimal
// separator is the comma, and the tab. Nothing for any other text; "tab" names the tab too.
std::optional<char> CsvSeparatorNamed(const std::string& text);

// One field as written: `utf8` quoted when it must be.
std::string CsvField(const std::string& utf8, char separator);

// The texts of the two files for figures already in `units`.
std::string ItemsCsv(const DerivedFigures& figures, const OutputUnits& units, char separator);
std::string NodesCsv(const DerivedFigures& figures, const OutputUnits& units, char separator);

// Writes PREFIX-items.csv and PREFIX-nodes.csv atomically. False with `error` saying why.
bool WriteSolveCsv(const std::string& prefix, const DerivedFigures& figures,
                   const OutputUnits& units, char separator, std::string& error);

}  // namespace vorta
