/*
 * Swaps control bytes one for one, and shortens echoed text at a character boundary before that
 * swap.
 */
#include "core/model/visible_text.h"

namespace vorta {

std::string VisibleText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (IsControlByte(static_cast<unsigned char>(c))) c = '?';
  return out;
}

std::string EchoText(std::string_view text) {
  std::size_t characters = 0, cut = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a sequence
    if (++characters > EchoedCharacters) {
      // Byte i starts character 41, so the cut falls between UTF-8 sequences; exactly 40
      // characters pass whole.
      cut = i;
      break;
    }
  }
  if (cut == text.size()) return VisibleText(text);
  return VisibleText(text.substr(0, cut)) + "...";
}

}  // namespace vorta
