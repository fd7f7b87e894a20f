/*
 * Turns the text of a layout file into a map from node name to point. ParseNodePositions cuts off
 * one line at a time, Fields splits it at the commas and ReadNumber converts the two coordinates.
 * The points gather in a local map that replaces the caller's only after the last line has passed,
 * so a text that fails leaves `positions` as it was and sets only `error`.
 */
#include "core/pictures/node_positions.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/model/visible_text.h"

namespace vorta {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The comma-separated fields of a line, blanks around them taken off. A field in double quotes
// keeps what the quotes enclose, blanks and commas included; "" inside them is one quote.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string field;
    // A quoted field runs to its closing quote, or to the end of the line when there is none.
    if (i < line.size() && line[i] == '"') {
      for (++i; i < line.size(); ++i) {
        if (line[i] != '"') {
          field += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      // Anything between the closing quote and the comma is kept after the quoted text.
      const std::size_t comma = line.find(',', i);
      field += Trim(line.substr(i, comma == std::string_view::npos ? comma : comma - i));
      i = comma;
    } else {
      const std::size_t comma = line.find(',', i);
      field = Trim(line.substr(i, comma == std::string_view::npos ? comma : comma - i));
      i = comma;
    }
    fields.push_back(std::move(field));
    // Here `i` is the position of the comma, or npos after the last field. A comma at the very end
    // leads to one more, empty field: "a,1," gives three.
    if (i == std::string_view::npos) return fields;
    ++i;
  }
}

// std::from_chars takes no leading plus, so it is skipped here. The whole word must be used up
// ("12ft" fails), and isfinite turns away "inf" and "nan", which from_chars accepts.
bool ReadNumber(const std::string& word, double& value) {
  const char* end = word.data() + word.size();
  const char* begin = word.data();
  if (begin != end && *begin == '+') ++begin;
  const std::from_chars_result r = std::from_chars(begin, end, value);
  return !word.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

}  // namespace

bool ParseNodePositions(std::string_view text, std::map<std::string, Point>& positions,
                        std::string& error) {
  std::map<std::string, Point> parsed;
  bool header = false;
  int number = 0;
  while (!text.empty()) {
    // Lines end in LF, CR LF or CR alone.
    const std::size_t end = text.find_first_of("\r\n");
    std::string_view line = Trim(text.substr(0, end));
    if (end == std::string_view::npos) {
      text = {};
    } else {
      // CR LF is taken off as one line end. Taken as two it would add a blank line each time and
      // put the line numbers in errors out of step.
      const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
      text.remove_prefix(end + (crlf ? 2 : 1));
    }
    // Blank lines are counted too, so that an error names the line as an editor shows it.
    ++number;
    // A UTF-8 byte order mark would otherwise stick to "name" and the header would not be
    // recognised.
    if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (line.empty()) continue;
    const std::vector<std::string> f = Fields(line);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (!header) {
      if (f.size() == 3 && f[0] == "name" && f[1] == "x" && f[2] == "y") {
        header = true;
        continue;
      }
      error = where + "a layout file starts with the header line name,x,y";
      return false;
    }
    Point p;
    if (f.size() != 3 || f[0].empty() || !ReadNumber(f[1], p.x) || !ReadNumber(f[2], p.y)) {
      error = where + "expected a node name and two numbers: name,x,y";
      return false;
    }
    // emplace leaves an existing entry alone and reports false, which is how a repeated name is
    // noticed.
    if (!parsed.emplace(f[0], p).second) {
      error = where + "node " + EchoText(f[0]) + " is given twice";
      return false;
    }
  }
  // Reached without a header only when the text is empty or holds nothing but blank lines.
  if (!header) {
    error = "a layout file starts with the header line name,x,y";
    return false;
  }
  positions = std::move(parsed);
  return true;
}

}  // namespace vorta
