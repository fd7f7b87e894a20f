// Times as EPANET input files write them: decimal hours ("5", "0.5"), a clock reading
// ("13:50", "6:00:30"), either with units ("30 MIN", "2 DAYS", "1:50 PM").
#pragma once

#include <optional>
#include <string_view>

namespace vorta {

// Input: a time and its units (empty: hours, or a clock reading without AM/PM). Units are SEC,
// MIN, HOUR(S), DAY(S), AM and PM in any case, matched by their first letters as EPANET does.
// Output: the time in hours, or nullopt when it is not a time (12 AM is midnight, 12 PM noon;
// an hour of 13 or more with AM/PM is refused).
std::optional<double> HoursOf(std::string_view time, std::string_view units);

// Input: hours. Output: whole seconds, rounded as EPANET rounds a [TIMES] value.
long SecondsOf(double hours);

}  // namespace vorta
