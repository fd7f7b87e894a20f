/*
 * Turns CP437 or UTF-8 text into UTF-8 with '?' in place of unwanted control characters. The CP437
 * filter judges one byte at a time, while the UTF-8 filter lets Utf8Sequence measure and decode
 * the character at the front, then copies or replaces it whole. Neither keeps state between calls.
 */
#include "platform/terminal_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace vorta {
namespace {

bool IsPageLayout(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The length of the valid UTF-8 sequence at the start of `s` and its code point, or 0.
std::size_t Utf8Sequence(std::string_view s, char32_t& u) {
  const auto b = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  std::size_t n = 0;
  if (lead < 0x80) {
    u = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    u = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    u = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    u = lead & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    u = (u << 6) | (b(i) & 0x3F);
  }
  // Overlong forms, surrogates and code points beyond Unicode are not valid.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // The bytes E0 80 AF decode to 0x2F, which is below the 0x800 that three bytes require, so the
  // result is 0.
  if (u < kLeast[n] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) return 0;
  return n;
}

}  // namespace

std::string Cp437ForTerminal(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80 && c >= 0x20 && c != 0x7F)
      out += ch;
    else if (IsPageLayout(c))
      out += ch;
    else if (c < 0x20 || c == 0x7F)
      out += '?';
    else
      out += Cp437ToUtf8(c);
  }
  return out;
}

std::string Utf8ForTerminal(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t u = 0;
    const std::size_t n = Utf8Sequence(utf8, u);
    if (n == 0 || u < 0x20 || (u >= 0x7F && u <= 0x9F))
      out += '?';
    else
      out.append(utf8.substr(0, n));
    // A failed decode drops a single byte, so reading resumes at the next one and the loop still
    // ends.
    utf8.remove_prefix(n == 0 ? 1 : n);
  }
  return out;
}

}  // namespace vorta
