/*
 * Splits an attribute byte into terminal colours, falling back on bold and reverse as colours run
 * short.
 */
#include "platform/terminal_colors.h"

namespace vorta {

TerminalLook LookOf(std::uint8_t attr, int colors) {
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;
  TerminalLook look;
  look.blink = (attr & 128) != 0;
  if (colors >= 16) {
    look.fg = PcToAnsiColor(fg);
    look.bg = PcToAnsiColor(bg);
  } else if (colors >= 8) {
    look.fg = PcToAnsiColor(fg & 7);
    look.bg = PcToAnsiColor(bg);
    look.bold = (fg & 8) != 0;
  } else {
    look.bold = (fg & 8) != 0;
    // Black text on any non-black background reverses too: 0x10 does, 0x17 does not.
    look.reverse = bg == 7 || (bg != 0 && (fg & 7) == 0);
  }
  return look;
}

}  // namespace vorta
