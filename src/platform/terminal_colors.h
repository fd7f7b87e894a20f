// How a PC attribute byte looks on a terminal: the PC colour numbers turned into the terminal's
// (red and blue swap places between the two orders), bright foregrounds as bold where the
// terminal has only eight colours, the blink bit as blinking.
#pragma once

#include <cstdint>

namespace vorta {

// ANSI number of a PC colour 0..15 (PC 1 blue is ANSI 4, PC 4 red is ANSI 1, PC 6 brown is
// ANSI 3 yellow; 8..15 stay bright).
constexpr int PcToAnsiColor(int pc) {
  return (pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

struct TerminalLook {
  int fg = -1;  // terminal colour numbers; -1 on a terminal without colours
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // a terminal without colours shows light backgrounds reversed
  bool operator==(const TerminalLook&) const = default;
};

// The look of `attr` on a terminal with `colors` colours (0 when it has none).
TerminalLook LookOf(std::uint8_t attr, int colors);

}  // namespace vorta
