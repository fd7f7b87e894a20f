// The real terminal backend (ncursesw on the controlling terminal).
#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace vorta {

// Opens the terminal; on failure returns nullptr and sets `error`.
std::unique_ptr<Console> OpenTerminalConsole(std::string& error);

}  // namespace vorta
