// Key codes. A key is one character: an ordinary key as its character, an extended key
// (function and cursor keys, which the PC keyboard sends as a zero byte and a scan code) as the
// scan-code character. Whether it arrived as one character or two is kept beside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorta {

inline constexpr char KeyEnter = 13;
inline constexpr char KeyBackspace = 8;
inline constexpr char KeyEsc = 27;
inline constexpr char KeyTab = 9;
inline constexpr char KeyUp = 'H';
inline constexpr char KeyDown = 'P';
inline constexpr char KeyLeft = 'K';
inline constexpr char KeyRight = 'M';
inline constexpr char KeyHome = 'G';
inline constexpr char KeyEnd = 'O';
inline constexpr char KeyPgUp = 'I';
inline constexpr char KeyPgDn = 'Q';
inline constexpr char KeyIns = 'R';
inline constexpr char KeyDel = 'S';
inline constexpr char KeyF1 = ';';
inline constexpr char KeyF2 = '<';
inline constexpr char KeyF3 = '=';
inline constexpr char KeyF4 = '>';
inline constexpr char KeyF5 = '?';
inline constexpr char KeyF6 = '@';
inline constexpr char KeyF7 = 'A';
inline constexpr char KeyF8 = 'B';
inline constexpr char KeyF9 = 'C';
inline constexpr char KeyF10 = 'D';

// One key as the keyboard delivered it. `code` holds the character exactly as typed (not
// upper-cased: the halt key of the solver tells "H" from "h"); readers upper-case where they must.
struct Key {
  char code = 0;
  bool extended = false;
  bool operator==(const Key&) const = default;
};

inline Key Ordinary(char c) { return Key{c, false}; }
inline Key Extended(char scan) { return Key{scan, true}; }

// Upper case of a code page 437 character: a..z and the accented lower-case letters.
char UpperCp437(char c);

// Function key number 1..10 of an extended key, or 0.
inline int FunctionKeyNumber(Key k) {
  if (!k.extended) return 0;
  unsigned char c = static_cast<unsigned char>(k.code);
  return (c >= static_cast<unsigned char>(KeyF1) && c <= static_cast<unsigned char>(KeyF10))
             ? c - static_cast<unsigned char>(KeyF1) + 1
             : 0;
}

}  // namespace vorta
