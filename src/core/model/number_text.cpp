#include "core/model/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vorta {
namespace {

// Significant digits (no trailing zeros) and decimal exponent of the first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal ShortestDecimal(double magnitude) {
  char buf[40];
  Decimal d;
  for (int precision = 1; precision <= 16; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
    if (precision == 16 || std::strtod(buf, nullptr) == magnitude) break;
  }
  // buf is "d.ddddde[+-]xx" or "de[+-]xx".
  std::string s(buf);
  std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits += s[i];
  d.exponent = std::atoi(s.c_str() + e + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace

std::string NumberText(double value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  std::string out = value < 0 ? "-" : " ";
  if (value == 0) return out + "0";
  Decimal d = ShortestDecimal(std::fabs(value));
  const int len = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  const int positions = e >= 0 ? std::max(e + 1, len) : (-e - 1) + len;
  if (positions <= 16) {
    if (e >= 0) {
      if (len <= e + 1) {
        out += d.digits + std::string(static_cast<std::size_t>(e + 1 - len), '0');
      } else {
        out.append(d.digits, 0, static_cast<std::size_t>(e + 1));
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(e + 1));
      }
    } else {
      out += '.';
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out += d.digits;
    }
    return out;
  }
  out += d.digits.front();
  if (len > 1) {
    out += '.';
    out.append(d.digits, 1);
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
  auto digit = [&](std::size_t k) { return k < n && std::isdigit(static_cast<unsigned char>(text[k])); };
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (digit(i)) { ++i; ++mantissaDigits; }
  if (i < n && text[i] == '.') {
    std::size_t j = i + 1;
    std::size_t fraction = 0;
    while (digit(j)) { ++j; ++fraction; }
    if (mantissaDigits + fraction > 0) { i = j; mantissaDigits += fraction; }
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

}  // namespace vorta
