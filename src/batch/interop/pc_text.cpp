/*
 * Converts text between code page 437 and UTF-8 or Latin-1 one character at a time, leaving bytes
 * below 0x80 alone. Incoming bytes are scanned twice: PcTextOfFile first lets NextUtf8 settle the
 * encoding of the whole input, then decodes it from the start. Both encodings yield Unicode code
 * points, so they share PcCharacter for the last step.
 */
#include "batch/interop/pc_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace vorta {
namespace {

// The code point of the UTF-8 sequence at `i` (advancing `i`), or -1 when it is not one.
long NextUtf8(std::string_view s, std::size_t& i) {
  const auto b = static_cast<std::uint8_t>(s[i]);
  int length = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (length == 0 || i + length > s.size()) return -1;
  // Keeps the payload bits of the lead byte. For C3 A9 the length is 2 and the mask 0x1F, so code
  // starts at 3 and ends as 3 * 64 + 0x29 = 0xE9.
  long code = b & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto c = static_cast<std::uint8_t>(s[i + k]);
    if ((c & 0xC0) != 0x80) return -1;
    code = (code << 6) | (c & 0x3F);
  }
  i += length;
  return code;
}

char PcCharacter(long code) {
  const int pc = UnicodeToCp437(static_cast<char32_t>(code));
  return pc < 0 ? '?' : static_cast<char>(pc);
}

}  // namespace

std::string Utf8OfPcText(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<std::uint8_t>(c);
    if (u < 0x80)
      utf8 += c;
    else
      utf8 += Cp437ToUtf8(u);
  }
  return utf8;
}

std::string PcTextOfFile(std::string_view bytes) {
  bool utf8 = true;
  for (std::size_t i = 0; i < bytes.size() && utf8;) {
    if (static_cast<std::uint8_t>(bytes[i]) < 0x80)
      ++i;
    else
      utf8 = NextUtf8(bytes, i) >= 0;
  }
  std::string pc;
  pc.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b < 0x80) {
      pc += bytes[i++];
    } else if (utf8) {
      // The first pass accepted this sequence, so -1 cannot come back here; it would leave i in
      // place and the loop would not end.
      pc += PcCharacter(NextUtf8(bytes, i));
    } else {
      pc += PcCharacter(b);  // Latin-1: the byte is the code point
      ++i;
    }
  }
  return pc;
}

}  // namespace vorta
