/*
 * Turns texts and numbers into characters that SVG and HTML can hold, each function working from
 * its arguments alone.
 */
#include "core/pictures/svg_text.h"

#include <cmath>
#include <cstdio>

namespace vorta {

std::string XmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Bytes of a multi-byte UTF-8 character are 0x80 or above, so they match no case and pass
  // unchanged.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // XML 1.0 allows no control character but tab, line feed and carriage return.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out += c;
    }
  }
  return out;
}

std::string Fixed1(double value) {
  if (!std::isfinite(value)) return "0.0";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  // "-0.0" and "0.0" are one position.
  if (std::string_view(buf) == "-0.0") return "0.0";
  return buf;
}

std::string ShortNumber(double value, int decimals) {
  if (!std::isfinite(value)) return "-";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // Zeros are trimmed only after a point: 40.000 becomes 40, while a 40 printed with no decimals
  // keeps its zero.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A value such as -0.0004 at three decimals is trimmed to -0.
  if (s == "-0") s = "0";
  return s;
}

int TextLength(std::string_view text) {
  int n = 0;
  // Continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
  return n;
}

}  // namespace vorta
