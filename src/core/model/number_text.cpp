#include "core/model/number_text.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vorta {
namespace {

// Significant digits (no trailing zeros) and decimal exponent of the first digit.
struct Decimal {
  char digits[24];
  int length = 0;
  int exponent = 0;
};

// Reads "d.ddde+xx" / "de-xx", the scientific text of std::to_chars.
void ReadScientific(const char* first, const char* last, Decimal& d) {
  d.length = 0;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p)
    if (*p != '.') d.digits[d.length++] = *p;
  std::from_chars(p + 1 + (p[1] == '+'), last, d.exponent);
  while (d.length > 1 && d.digits[d.length - 1] == '0') --d.length;
}

// The decimal of the fewest significant digits, 16 at most, that the correctly rounded value at
// that many digits reads back as `magnitude`; where none of up to 15 digits does, the value
// rounded to 16 digits. No number of digits below the shortest round trip can read back, so the
// search starts there; at that length the rounded value is the shortest one itself except next to
// a power of two, where the gap below is half the gap above. Elsewhere the values that read back
// lie symmetrically about `magnitude`, so the one of the shortest length closest to it (which
// to_chars gives) is the correctly rounded value at that length, and no rounding is needed.
Decimal ShortestDecimal(double magnitude) {
  char buf[40];
  Decimal d;
  const std::to_chars_result shortest =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  ReadScientific(buf, shortest.ptr, d);
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
  if ((std::bit_cast<std::uint64_t>(magnitude) & kFraction) != 0 && d.length <= 16) return d;
  const std::string_view shortestText(buf, static_cast<std::size_t>(shortest.ptr - buf));
  char rounded[40];
  for (int precision = std::min(d.length, 16); precision <= 16; ++precision) {
    const std::to_chars_result r = std::to_chars(rounded, rounded + sizeof rounded, magnitude,
                                                 std::chars_format::scientific, precision - 1);
    const std::string_view roundedText(rounded, static_cast<std::size_t>(r.ptr - rounded));
    bool readsBack = roundedText == shortestText;
    if (!readsBack && precision < 16) {
      double back = 0;
      std::from_chars(rounded, r.ptr, back);
      readsBack = back == magnitude;
    }
    if (readsBack || precision == 16) {
      ReadScientific(rounded, r.ptr, d);
      break;
    }
  }
  return d;
}

}  // namespace

std::string NumberText(double value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  std::string out = value < 0 ? "-" : " ";
  if (value == 0) return out + "0";
  const Decimal d = ShortestDecimal(std::fabs(value));
  const std::string_view digits(d.digits, static_cast<std::size_t>(d.length));
  const int len = d.length;
  const int e = d.exponent;
  const int positions = e >= 0 ? std::max(e + 1, len) : (-e - 1) + len;
  if (positions <= 16) {
    if (e >= 0) {
      if (len <= e + 1) {
        out += digits;
        out.append(static_cast<std::size_t>(e + 1 - len), '0');
      } else {
        out += digits.substr(0, static_cast<std::size_t>(e + 1));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(e + 1));
      }
    } else {
      out += '.';
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits.front();
  if (len > 1) {
    out += '.';
    out += digits.substr(1);
  }
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%03d", e < 0 ? '-' : '+', std::abs(e));
  return out + exp;
}

std::string PlainNumberText(double value) {
  std::string text = NumberText(value);
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

double NumericValue(std::string_view text, std::size_t* consumed) {
  if (consumed) *consumed = 0;
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  const std::size_t start = i;
  auto digit = [&](std::size_t k) {
    return k < n && std::isdigit(static_cast<unsigned char>(text[k]));
  };
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (digit(i)) {
    ++i;
    ++mantissaDigits;
  }
  if (i < n && text[i] == '.') {
    std::size_t j = i + 1;
    std::size_t fraction = 0;
    while (digit(j)) {
      ++j;
      ++fraction;
    }
    if (mantissaDigits + fraction > 0) {
      i = j;
      mantissaDigits += fraction;
    }
  }
  if (mantissaDigits == 0) return 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;
    }
  }
  std::string number(text.substr(start, i - start));
  if (consumed) *consumed = i;
  return std::strtod(number.c_str(), nullptr);
}

std::string CutNumberText(double value, int width) {
  const std::string text = NumberText(value);
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  if (text.find('E') == std::string::npos || text.size() <= w) return text.substr(0, w);
  const std::string sign(1, text[0]);  // " " or "-"
  const double magnitude = std::fabs(value);
  char buf[400];
  // Fixed form: the most decimals that fit beside the sign.
  for (int decimals = width - 2; decimals >= 0; --decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, magnitude);
    std::string body = buf;
    if (body.rfind("0.", 0) == 0) body.erase(0, 1);
    if (sign.size() + body.size() > w) continue;
    const std::size_t first = body.find_first_not_of("0.");
    const std::size_t digits =
        first == std::string::npos
            ? 0
            : static_cast<std::size_t>(std::count_if(body.begin() + static_cast<long>(first),
                                                     body.end(), [](char c) { return c != '.'; }));
    if (digits < 2) break;
    if (body.find('.') != std::string::npos) {
      body.erase(body.find_last_not_of('0') + 1);
      if (body.back() == '.') body.pop_back();
    }
    return sign + body;
  }
  // Short exponent form: as many mantissa digits as fit.
  for (int digits = width; digits >= 1; --digits) {
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, magnitude);
    if (sign.size() + std::strlen(buf) <= w) return sign + buf;
  }
  return text.substr(0, w);
}

}  // namespace vorta
