#include "platform/terminal_console.h"

namespace vorta {

std::unique_ptr<Console> OpenTerminalConsole(std::string& error) {
  error = "the terminal backend is not available yet";
  return nullptr;
}

}  // namespace vorta
