// Test support: an App driven by a key script, for calling screens and fields directly.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "platform/key_script.h"
#include "app/app.h"

namespace vorta::test {

// Keys in key-script form, e.g. "type 12\nkey Enter\n".
struct ScriptApp {
  explicit ScriptApp(const std::string& script) {
    std::string error;
    std::optional<KeyScript> parsed = ParseKeyScript(script, error);
    if (!parsed) throw std::runtime_error("bad test script: " + error);
    console = std::make_unique<ScriptConsole>(std::move(*parsed), snapshots, false);
    app = std::make_unique<App>(*console);
  }
  // The characters of a screen row from col, `count` cells, as code page 437 text.
  std::string Row(int row, int col = 1, int count = 80) const {
    std::string s;
    for (int c = col; c < col + count && c <= ScreenCols; ++c)
      s += static_cast<char>(app->screen.At(row, c).ch);
    return s;
  }
  std::ostringstream snapshots;
  std::unique_ptr<ScriptConsole> console;
  std::unique_ptr<App> app;
};

}  // namespace vorta::test
