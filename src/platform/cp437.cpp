/*
 * Converts single characters and whole strings between code page 437, Unicode and UTF-8. Two
 * tables give the Unicode form of the codes outside plain ASCII, and the lookup from Unicode
 * searches those same tables, so a changed entry takes effect in both directions. String
 * conversion goes through a code point each way: UTF-8 is decoded and then looked up, or a code is
 * looked up and then encoded. No state is kept between calls.
 */
#include "platform/cp437.h"

#include <array>

namespace vorta {
namespace {

// Unicode forms of codes 0..31 and 127..255; 32..126 are ASCII. Code 0 shows as a blank.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Three bytes are the longest form written, which is enough because the table entries all lie
// below U+10000. U+2502 becomes E2 94 82.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  if (code < 32) return kLow[code];
  if (code == 127) return 0x2302;
  if (code < 128) return code;
  return kHigh[code - 128];
}

std::string Cp437ToUtf8(std::uint8_t code) {
  std::string out;
  AppendUtf8(out, Cp437ToUnicode(code));
  return out;
}

// A linear search through the forward mapping: U+2502 is found at code 179. Control characters
// such as newline and tab match no entry and give -1, since codes 1 to 31 stand for graphic
// symbols here.
int UnicodeToCp437(char32_t u) {
  if (u >= 32 && u < 127) return static_cast<int>(u);
  for (int c = 0; c < 256; ++c) {
    if (c >= 32 && c < 127) continue;
    if (c == 0) continue;
    if (Cp437ToUnicode(static_cast<std::uint8_t>(c)) == u) return c;
  }
  return -1;
}

char Cp437ToAscii(std::uint8_t code) {
  if (code >= 32 && code < 127) return static_cast<char>(code);
  switch (code) {
    case 0xB3:
    case 0xBA: return '|';
    case 0xC4:
    case 0xCD: return '-';
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF: return '#';
    case 0xFE: return '#';
    default: break;
  }
  // The straight frame lines in this range have already returned above, so what remains here is
  // corners and junctions.
  if (code >= 0xB4 && code <= 0xDA) return '+';
  return code == 0 ? ' ' : '?';
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    char32_t u = 0;
    int extra = 0;
    if (b < 0x80) {
      u = b;
    } else if ((b & 0xE0) == 0xC0) {
      u = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      u = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      u = b & 0x07;
      extra = 3;
    } else {
      // A byte that cannot start a character costs one '?' and one position, so decoding picks up
      // again at the next byte.
      out += '?';
      ++i;
      continue;
    }
    ++i;
    // Each further byte adds six bits: C3 A9 gives 3 * 64 + 41 = 0xE9, which is code 130. The test
    // on i keeps a character cut off at the end from reading past the text.
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
      u = (u << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    int c = UnicodeToCp437(u);
    out += static_cast<char>(c < 0 ? '?' : c);
  }
  return out;
}

// Control codes come out as their graphic symbols, so byte 10 becomes U+25D9 and does not break
// the line.
std::string Cp437StringToUtf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) AppendUtf8(out, Cp437ToUnicode(c));
  return out;
}

}  // namespace vorta
