/*
 * Masks control characters byte by byte, so the result keeps the text's length.
 */
#include "core/model/visible_text.h"

namespace vorta {

std::string VisibleText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (IsControlByte(static_cast<unsigned char>(c))) c = '?';
  return out;
}

}  // namespace vorta
