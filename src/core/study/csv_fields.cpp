/*
 * Appends single fields to a table row, leaving separators and line ends to the caller.
 */
#include "core/study/csv_fields.h"

#include <charconv>
#include <cmath>

namespace vorta {

void AppendCsvNumber(std::string& row, double value) {
  if (!std::isfinite(value)) return;
  // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
  // the conversion cannot run out of room.
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  row.append(buf, r.ptr);
}

void AppendCsvText(std::string& row, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += text;
    return;
  }
  row += '"';
  for (char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

}  // namespace vorta
