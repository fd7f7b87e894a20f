// The PC character set (code page 437) and its Unicode forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorta {

char32_t Cp437ToUnicode(std::uint8_t code);
// The UTF-8 form of one code page 437 character.
std::string Cp437ToUtf8(std::uint8_t code);
// Code page 437 code of a Unicode character, or -1 when the set has none.
int UnicodeToCp437(char32_t u);
// A plain ASCII stand-in for terminals without Unicode: frames become + - |, shades #.
char Cp437ToAscii(std::uint8_t code);
// Decodes UTF-8 text into code page 437 bytes; characters the set lacks become '?'.
std::string Utf8ToCp437(std::string_view utf8);
// Encodes code page 437 bytes as UTF-8.
std::string Cp437StringToUtf8(std::string_view text);

}  // namespace vorta
