/*
 * Reads one typed line and echoes it on the screen grid. The prompt is not part of the result, so
 * Backspace on an empty line leaves it alone.
 */
#include "ui/line_input.h"

#include "ui/ui_context.h"

namespace vorta {

std::string InputLine(UiContext& ui) {
  Screen& s = ui.screen;
  const std::uint8_t attr = s.textAttr;
  s.PutText(s.cursorRow, s.cursorCol, "? ", attr);
  s.cursorCol += 2;

  std::string line;
  for (;;) {
    const Key k = ui.keyboard.Wait();
    if (k.extended) continue;
    const unsigned char c = static_cast<unsigned char>(k.code);
    if (c == static_cast<unsigned char>(KeyEnter)) return line;
    if (c == static_cast<unsigned char>(KeyBackspace)) {
      if (line.empty()) continue;
      line.pop_back();
      --s.cursorCol;
      s.Put(s.cursorRow, s.cursorCol, ' ', attr);
      continue;
    }
    if (c < 32 || c == 127) continue;
    // The cursor must stay on the screen: the last column takes no character.
    if (s.cursorCol >= ScreenCols) {
      // A prompt at column 1 puts the first character at 3, so on 80 columns 77 characters fit, up
      // to column 79.
      ui.keyboard.Beep();
      continue;
    }
    s.Put(s.cursorRow, s.cursorCol, c, attr);
    ++s.cursorCol;
    line += static_cast<char>(c);
  }
}

}  // namespace vorta
