/*
 * Turns a time text and its units into hours, and hours into whole seconds. HoursOf splits the
 * text at colons and has Number parse each piece, then Matches picks the scale or the half of the
 * day. A piece or unit that fails gives nullopt.
 */
#include "core/network/clock_time.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vorta {

namespace {

// The keyword is a prefix of the text, in any case (EPANET's match()).
bool Matches(std::string_view text, std::string_view keyword) {
  if (text.size() < keyword.size() || keyword.empty()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    char a = text[i], b = keyword[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    // Only the text is folded to upper case, so the keyword must already be in it.
    if (a != b) return false;
  }
  return true;
}

std::optional<double> Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Parsing must reach the end, so "5x" is refused instead of read as 5.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> HoursOf(std::string_view time, std::string_view units) {
  double part[3] = {0, 0, 0};
  int n = 0;
  std::size_t start = 0;
  while (start <= time.size()) {
    std::size_t colon = time.find(':', start);
    std::string_view piece = time.substr(
        start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    // Refuses a fourth piece before it could be written past part[2]; "6:" fails below on its
    // empty second piece.
    if (n == 3) return std::nullopt;
    std::optional<double> value = Number(piece);
    if (!value) return std::nullopt;
    part[n++] = *value;
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (n == 1) {
    if (units.empty()) return part[0];
    if (Matches(units, "SEC")) return part[0] / 3600.0;
    if (Matches(units, "MIN")) return part[0] / 60.0;
    if (Matches(units, "HOU")) return part[0];
    if (Matches(units, "DAY")) return part[0] * 24.0;
  }
  // 12:30 AM is 12.5 here, then 0.5; 1:30 PM is 1.5, then 13.5. A colon reading with SEC or DAY
  // ends in nullopt.
  double hours = n > 1 ? part[0] + part[1] / 60.0 + part[2] / 3600.0 : part[0];
  if (units.empty()) return hours;
  if (Matches(units, "AM")) {
    if (hours >= 13.0) return std::nullopt;
    return hours >= 12.0 ? hours - 12.0 : hours;
  }
  if (Matches(units, "PM")) {
    if (hours >= 13.0) return std::nullopt;
    return hours >= 12.0 ? hours : hours + 12.0;
  }
  return std::nullopt;
}

// EPANET's own rounding of hours to seconds; hours are not negative.
long SecondsOf(double hours) {
  return static_cast<long>(3600.0 * hours + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

}  // namespace vorta
