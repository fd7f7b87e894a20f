// What every screen element draws on and reads from: the console, the 80 x 25 screen grid, the
// keyboard with its function-key traps and the stack of windows. The program's App is one; a
// test creates one over a recording console.
#pragma once

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/window_kit.h"

namespace vorta {

struct UiContext {
  explicit UiContext(Console& on) : console(on), keyboard(on, screen), windows(screen, &on) {}
  UiContext(const UiContext&) = delete;
  UiContext& operator=(const UiContext&) = delete;

  Console& console;
  Screen screen;
  Keyboard keyboard;
  WindowKit windows;
};

}  // namespace vorta
