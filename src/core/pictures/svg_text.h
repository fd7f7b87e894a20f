// Small pieces every picture and the HTML report write: texts escaped for XML, and numbers in
// a fixed form so that the same picture always has the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// `text` (UTF-8) with &, <, >, " and ' written as references and control characters left out,
// fit for element content and attribute values alike.
std::string XmlText(std::string_view text);

// A coordinate or size with one decimal ("12.5", "-3.0").
std::string Fixed1(double value);

// A value as few digits as it needs, at most `decimals` after the point ("42.5", "40", "0.25").
std::string ShortNumber(double value, int decimals = 3);

// How many characters (code points) `text` (UTF-8) has.
int TextLength(std::string_view text);

}  // namespace vorta
