#include "core/network/inp_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vorta {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The digits after a sign: from_chars reads them without the sign strtod allows.
bool Unsigned(const char* first, const char* last, double& value) {
  if (first == last) return false;
  if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
    const std::from_chars_result r =
        std::from_chars(first + 2, last, value, std::chars_format::hex);
    return r.ec == std::errc() && r.ptr == last;
  }
  const std::from_chars_result r = std::from_chars(first, last, value);
  if (r.ec == std::errc::result_out_of_range && r.ptr == last) {
    // Too small for a normal double, or too large: strtod gives the nearest value.
    const std::string copy(first, last);
    value = std::strtod(copy.c_str(), nullptr);
    return true;
  }
  return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

bool InpNumberOf(std::string_view word, double& value) {
  if (word.empty()) {
    value = 0;
    return true;
  }
  const char* first = word.data();
  const char* last = first + word.size();
  bool negative = false;
  if (*first == '+' || *first == '-') {
    negative = *first == '-';
    ++first;
  }
  // "inf" and "nan" are numbers to strtod; a network holds finite values only.
  double v = 0;
  if (!Unsigned(first, last, v) || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}

bool InpMatch(std::string_view word, std::string_view keyword) {
  if (keyword.empty()) return false;
  std::size_t i = 0;
  while (i < word.size() && word[i] == ' ') ++i;
  if (word.size() - i < keyword.size()) return false;
  for (std::size_t j = 0; j < keyword.size(); ++j)
    if (Upper(word[i + j]) != Upper(keyword[j])) return false;
  return true;
}

int InpFindMatch(std::string_view word, std::initializer_list<std::string_view> keywords) {
  int i = 0;
  for (std::string_view k : keywords) {
    if (InpMatch(word, k)) return i;
    ++i;
  }
  return -1;
}

double InpHours(std::string_view time, std::string_view units) {
  double y[3] = {0, 0, 0};
  int n = 0;
  std::size_t pos = 0;
  while (pos <= time.size()) {
    std::size_t colon = time.find(':', pos);
    if (colon == std::string_view::npos) colon = time.size();
    const std::string_view part = time.substr(pos, colon - pos);
    pos = colon + 1;
    if (part.empty()) continue;  // strtok passes over empty parts
    // EPANET reads a fourth part as a number and then drops it, and stops there: parts after
    // the fourth are never looked at ("0:00:00:00" is 0 h, "1:30:00:5:x" is 1.5 h).
    double fourth = 0;
    if (!InpNumberOf(part, n < 3 ? y[n] : fourth)) return -1;
    if (++n == 4) break;
  }
  if (n == 1) {
    if (units.empty()) return y[0];
    if (InpMatch(units, "SEC")) return y[0] / 3600.0;
    if (InpMatch(units, "MIN")) return y[0] / 60.0;
    if (InpMatch(units, "HOU")) return y[0];
    if (InpMatch(units, "DAY")) return y[0] * 24.0;
  }
  if (n > 1) y[0] = y[0] + y[1] / 60.0 + y[2] / 3600.0;
  if (units.empty()) return y[0];
  if (InpMatch(units, "AM")) {
    if (y[0] >= 13.0) return -1.0;
    return y[0] >= 12.0 ? y[0] - 12.0 : y[0];
  }
  if (InpMatch(units, "PM")) {
    if (y[0] >= 13.0) return -1.0;
    return y[0] >= 12.0 ? y[0] : y[0] + 12.0;
  }
  return -1.0;
}

long InpSeconds(double hours) {
  // EPANET's own rounding, (long)(3600 y + 0.5), kept for its figures: it differs from lround
  // only at 3600 y = 0.49999999999999994, which it takes to 1 s.
  return static_cast<long>(3600.0 * hours + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

}  // namespace vorta
