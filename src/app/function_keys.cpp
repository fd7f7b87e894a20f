/*
 * Ties F1, F4 and F10 to their actions and paints the legend that names them. One handler serves
 * the trapped keys and passes the key number to RunFunctionKey, so another key needs a case there,
 * one in FunctionKeyLabel and a place in the trap list.
 */
#include "app/function_keys.h"

#include <array>
#include <string>

#include "app/app.h"
#include "app/exit_prompt.h"
#include "app/help_screens.h"
#include "app/info_window.h"
#include "ui/color_roles.h"

namespace vorta {
namespace {

constexpr int kLegendRow = 25;
constexpr int kLabelWidth = 6;

constexpr int kHelpKey = 1;
constexpr int kInfoKey = 4;
constexpr int kExitKey = 10;

void RunFunctionKey(App& app, int functionKey) {
  switch (functionKey) {
    case kHelpKey: ShowHelp(app); break;
    case kInfoKey: ShowInformation(app); break;
    // Leaves by exception, so no break is needed.
    case kExitKey: ExitPrompt(app);
    default: break;
  }
}

}  // namespace

std::string_view FunctionKeyLabel(int functionKey) {
  switch (functionKey) {
    case kHelpKey: return "HELP";
    case kInfoKey: return "ORVO";
    case kExitKey: return "QUIT";
    default: return {};
  }
}

void DrawKeyLegend(App& app) {
  Screen& s = app.screen;
  const std::uint8_t normal = s.textAttr;
  int col = 1;
  // A key and its blank take 8 columns: key 4 has its digit in column 25 and its label field in 26
  // to 31.
  for (int key = 1; key <= 10; ++key) {
    if (key > 1) s.Put(kLegendRow, col++, ' ', normal);
    s.Put(kLegendRow, col++, static_cast<std::uint8_t>('0' + key % 10), normal);
    const std::string_view label = FunctionKeyLabel(key).substr(0, kLabelWidth);
    for (int i = 0; i < kLabelWidth; ++i, ++col) {
      if (i < static_cast<int>(label.size()))
        s.Put(kLegendRow, col, static_cast<std::uint8_t>(label[static_cast<std::size_t>(i)]),
              color::KeyLabel);
      else
        s.Put(kLegendRow, col, ' ', normal);
    }
  }
}

void SetUpFunctionKeys(App& app) {
  // Set before DrawKeyLegend, which paints digits and blanks in this colour.
  app.screen.textAttr = color::Desktop;
  Keyboard& k = app.keyboard;
  for (int key : {kHelpKey, kInfoKey, kExitKey}) k.SetTrap(key, true);
  // The handler holds a reference to app, so app must outlive its use.
  k.SetHandler([&app](int functionKey) { RunFunctionKey(app, functionKey); });
  k.SetTrapping(true);
  DrawKeyLegend(app);
}

}  // namespace vorta
