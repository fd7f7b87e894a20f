// Texts of a model (names, titles) as they may be written to a report, a terminal or a message.
// A model file from elsewhere may hold control characters in a name: written raw, an ESC
// sequence would retitle or clear the user's terminal (or command a printer) and a CR would fake
// output. Screens draw such a byte as its PC character-set glyph; every text output shows it as
// '?' instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorta {

// True for the control characters of the PC character set: codes 0 to 31 and 127.
constexpr bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// `text` with every control character replaced by '?'.
std::string VisibleText(std::string_view text);

inline constexpr std::size_t EchoedCharacters = 40;

// A text from outside input as a message repeats it: as VisibleText, and one of more than
// EchoedCharacters characters (UTF-8 sequences counted as one) cut there with "..." after it,
// so that a 30 MB field is not echoed whole.
std::string EchoText(std::string_view text);

}  // namespace vorta
