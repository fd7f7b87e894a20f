// A headless Chromium for the picture tests: its own profile directory, the command line that
// loads a page, and REQUIRE_BROWSER, which skips a test with a line saying why where none starts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/picture_checks.h"

namespace vorta::testing {

// A headless browser run in its own profile directory.
struct Browser {
  std::string program;
  ScratchDir profile;

  std::string Command(const std::string& args) const {
    return "timeout 120 " + program +
           " --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run "
           "--hide-scrollbars --force-color-profile=srgb --user-data-dir='" +
           profile.path.string() + "' " + args + " 2>/dev/null";
  }
};

// The browser, or a skip naming why there is none. The argument names the variable declared.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define REQUIRE_BROWSER(browser)                                                                   \
  Browser browser;                                                                                 \
  do {                                                                                             \
    for (const char* name : {"chromium", "chromium-browser"})                                      \
      if (browser.program.empty() && HaveProgram(name)) browser.program = name;                    \
    if (browser.program.empty())                                                                   \
      GTEST_SKIP()                                                                                 \
          << "chromium not found (scripts/install-deps installs it): browser test skipped";        \
    const CommandRun probe = RunCommand(browser.Command("--dump-dom 'data:text/html,<p>ok</p>'")); \
    if (probe.out.find("<p>ok</p>") == std::string::npos)                                          \
      GTEST_SKIP() << browser.program << " does not start headless here: browser test skipped";    \
  } while (false)
// NOLINTEND(bugprone-macro-parentheses)

}  // namespace vorta::testing
