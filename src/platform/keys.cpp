#include "platform/keys.h"

namespace vorta {

char UpperCp437(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  switch (u) {  // accented lower-case letters of the PC set with an upper-case form
    case 0x81: return static_cast<char>(0x9A);  // ü
    case 0x82: return static_cast<char>(0x90);  // é
    case 0x84: return static_cast<char>(0x8E);  // ä
    case 0x86: return static_cast<char>(0x8F);  // å
    case 0x87: return static_cast<char>(0x80);  // ç
    case 0x91: return static_cast<char>(0x92);  // æ
    case 0x94: return static_cast<char>(0x99);  // ö
    case 0xA4: return static_cast<char>(0xA5);  // ñ
    default: return c;
  }
}

}  // namespace vorta
