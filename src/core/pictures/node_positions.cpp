#include "core/pictures/node_positions.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace vorta {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The comma-separated fields of a line; a field in double quotes may hold commas.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back(Trim(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.emplace_back(Trim(field));
  return fields;
}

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
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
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
    if (!parsed.emplace(f[0], p).second) {
      error = where + "node " + f[0] + " is given twice";
      return false;
    }
  }
  if (!header) {
    error = "a layout file starts with the header line name,x,y";
    return false;
  }
  positions = std::move(parsed);
  return true;
}

}  // namespace vorta
