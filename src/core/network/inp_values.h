// The values of an EPANET input file's words as EPANET reads them: numbers (strtod's forms:
// "12", "-1.5e3", ".5", "+4", "0x1A"), keywords matched by their first letters in any case,
// and times ("5", "5 MIN", "13:50", "1:50 PM").
#pragma once

#include <initializer_list>
#include <string_view>

namespace vorta {

// The number a whole word holds; false when the word is not a number in full or the number is
// not finite. An empty word is 0, as EPANET reads it.
bool InpNumberOf(std::string_view word, double& value);

// EPANET's keyword match: `word` (leading blanks skipped) starts with `keyword`, letter case
// aside: "JUNCTIONS" matches "Junc", "Headloss" matches "HEADL".
bool InpMatch(std::string_view word, std::string_view keyword);

// The index of the first keyword `word` matches, or -1.
int InpFindMatch(std::string_view word, std::initializer_list<std::string_view> keywords);

// Hours of a time as EPANET's hour(): decimal hours, "h:m" or "h:m:s" (a fourth number, as in
// "0:00:00:00", read and passed over, anything after it not read), with `units` empty or
// SEC / MIN / HOURS / DAYS (decimal form) or AM / PM (clock form). -1 when it is no time.
double InpHours(std::string_view time, std::string_view units);

// A time of `hours` (not negative, below 1E12) in whole seconds as EPANET rounds a [TIMES] value:
// the nearest second, a half up.
long InpSeconds(double hours);

}  // namespace vorta
