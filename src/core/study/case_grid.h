// The cases of a sweep given by ranges: `--vary WHERE=FROM:TO:N` names N values from FROM to TO in
// equal steps (both ends included), and several ranges make the grid of all their combinations.
// The first range varies slowest, the last fastest, as nested loops written in the same order.
// A case is found from its number alone, so a grid of millions of cases takes no memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorta {

struct VaryRange {
  std::string where;  // as given
  double from = 0;
  double to = 0;
  long count = 1;
  // Value i of 0..count-1: from + (to - from) * i / (count - 1); the last is `to` exactly.
  double Value(long i) const;
};

// "WHERE=FROM:TO:N". N is a whole number from 1; with N = 1, FROM and TO must be equal. Returns
// nothing with `reason` ("P1.diameter=6:10: a range is FROM:TO:N, for example 6:10:5").
std::optional<VaryRange> ParseVaryRange(std::string_view text, std::string& reason);

// Largest number of cases a sweep takes on.
inline constexpr long MaxSweepCases = 1'000'000'000'000L;

struct CaseGrid {
  std::vector<VaryRange> ranges;
  // The number of combinations, or 0 when they would be more than MaxSweepCases.
  long CaseCount() const;
  // The values of case c (0-based), one per range, into `values`.
  void CaseValues(long c, std::vector<double>& values) const;
};

}  // namespace vorta
