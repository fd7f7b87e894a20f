/*
 * Parses ranges and works out the values of any grid case from its number. ParseVaryRange admits
 * only counts from 1 and finite spans, which the arithmetic in Value and CaseValues builds on.
 */
#include "core/study/case_grid.h"

#include <charconv>
#include <cmath>

#include "core/study/model_edit.h"

namespace vorta {

double VaryRange::Value(long i) const {
  // Returning the end value directly avoids rounding at the last step, and also keeps a count of 1
  // from dividing by zero. For 6:10:5, i = 1 gives 6 + 4 * 1 / 4 = 7.
  if (i + 1 >= count) return to;
  return from + (to - from) * static_cast<double>(i) / static_cast<double>(count - 1);
}

std::optional<VaryRange> ParseVaryRange(std::string_view text, std::string& reason) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    reason = std::string(text) + ": a range is WHERE=FROM:TO:N, for example P1.diameter=6:10:5";
    return std::nullopt;
  }
  VaryRange r;
  r.where = std::string(text.substr(0, eq));
  const std::string_view bounds = text.substr(eq + 1);
  const std::size_t c1 = bounds.find(':');
  // A missing first colon carries over to c2, so the one test below catches too few colons as well
  // as a third.
  const std::size_t c2 = c1 == std::string_view::npos ? c1 : bounds.find(':', c1 + 1);
  if (c2 == std::string_view::npos || bounds.find(':', c2 + 1) != std::string_view::npos) {
    reason = r.where + ": '" + std::string(bounds) + "' is not FROM:TO:N, for example 6:10:5";
    return std::nullopt;
  }
  const std::string_view fromText = bounds.substr(0, c1);
  const std::string_view toText = bounds.substr(c1 + 1, c2 - c1 - 1);
  const std::string_view countText = bounds.substr(c2 + 1);
  const std::optional<double> from = ParseEditValue(fromText);
  const std::optional<double> to = ParseEditValue(toText);
  if (!from || !to) {
    reason = r.where + ": '" + std::string(from ? toText : fromText) + "' is not a number";
    return std::nullopt;
  }
  long count = 0;
  const std::from_chars_result n =
      std::from_chars(countText.data(), countText.data() + countText.size(), count);
  // The whole text must be consumed, so "5x" and "2.5" are refused, as is a number too large for
  // the type.
  if (n.ec != std::errc() || n.ptr != countText.data() + countText.size() || count < 1 ||
      count > MaxSweepCases) {
    reason = r.where + ": the number of values '" + std::string(countText) +
             "' is not a whole number from 1";
    return std::nullopt;
  }
  if (count == 1 && *from != *to) {
    reason = r.where + ": one value cannot run from " + std::string(fromText) + " to " +
             std::string(toText) + " (give N of 2 or more, or FROM equal to TO)";
    return std::nullopt;
  }
  // Two finite ends can still lie too far apart: from -1e308 to 1e308 the difference overflows to
  // infinity.
  if (!std::isfinite(*to - *from)) {
    reason = r.where + ": the range from " + std::string(fromText) + " to " + std::string(toText) +
             " is too wide";
    return std::nullopt;
  }
  r.from = *from;
  r.to = *to;
  r.count = count;
  return r;
}

long CaseGrid::CaseCount() const {
  long total = 1;
  for (const VaryRange& r : ranges) {
    // Dividing before multiplying tests the limit without overflow. With no ranges the total stays
    // 1, a single case without edits.
    if (r.count > MaxSweepCases / total) return 0;
    total *= r.count;
  }
  return total;
}

void CaseGrid::CaseValues(long c, std::vector<double>& values) const {
  values.resize(ranges.size());
  // Peels off the index of each range as a digit, last range first. With counts 2 and 3, case 4
  // gives 4 % 3 = 1 for the last range, then 4 / 3 = 1 for the first.
  for (std::size_t j = ranges.size(); j-- > 0;) {
    values[j] = ranges[j].Value(c % ranges[j].count);
    c /= ranges[j].count;
  }
}

}  // namespace vorta
