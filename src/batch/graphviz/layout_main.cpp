// vorta-layout: reads a layout request (core/pictures/layout_request.h) on standard input and
// writes the position of every box on standard output. `vorta draw` and `vorta report` start it
// to lay out a network; it is the only program that links Graphviz.
#include <iostream>
#include <iterator>
#include <string>

#include "batch/graphviz/spring_layout.h"
#include "core/pictures/layout_request.h"

// Graphviz 2.42 keeps a few kilobytes of its own to the end of the program; the sanitizer build
// would turn that into a failed layout. Read only by AddressSanitizer.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's own hook has this name
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main() {
  std::ios::sync_with_stdio(false);
  const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
  vorta::LayoutRequest request;
  std::string error;
  if (!vorta::ParseLayoutRequest(text, request, error)) {
    std::cerr << "vorta-layout: " << error << "\n";
    return 2;
  }
  const std::optional<std::vector<vorta::Point>> centres = vorta::SpringLayout(request, error);
  if (!centres) {
    std::cerr << "vorta-layout: " << error << "\n";
    return 1;
  }
  std::cout << vorta::LayoutAnswerText(*centres);
  std::cout.flush();
  return std::cout ? 0 : 1;
}
