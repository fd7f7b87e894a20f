/*
 * Compares and upper-cases names by plain ASCII ranges, so the locale plays no part and other
 * bytes pass through unchanged.
 */
#include "core/study/name_match.h"

#include <algorithm>

namespace vorta {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameLetters(std::string_view a, std::string_view b) {
  // With both ends given, texts of different length compare unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string UpperAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace vorta
