// The F10 restart from the top-level loop, and the state a start (or restart) leaves.
#include <gtest/gtest.h>

#include "support/recording_console.h"
#include "shell/program.h"
#include "shell/startup.h"

namespace vorta {
namespace {

using test::F;
using test::kEnter;
using test::RecordingConsole;
using test::RowText;

// Title screen, then F10 and an answer at the main menu: the program starts over and shows the
// very same title screen again.
TEST(Restart, ShowsTheTitleScreenAgain) {
  for (const std::vector<Key>& answer :
       {std::vector<Key>{kEnter}, std::vector<Key>{Ordinary('X'), Ordinary('X'), kEnter}}) {
    std::vector<Key> keys{kEnter, F(10)};
    keys.insert(keys.end(), answer.begin(), answer.end());
    keys.push_back(kEnter);
    RecordingConsole console(keys);
    EXPECT_EQ(RunProgram(console, {}), 0);
    const auto& seen = console.seen;
    ASSERT_EQ(seen.size(), keys.size());
    EXPECT_EQ(RowText(seen[1], 6, 13, 17), "Data Entry/Edit  ");  // the main menu
    EXPECT_EQ(seen.back().cells, seen.front().cells);             // the title screen again
    EXPECT_EQ(RowText(seen.back(), 24, 29, 25), " Hit Any Key to Continue ");
  }
}

TEST(Restart, FreshStartState) {
  RecordingConsole console({kEnter});
  App app(console);
  Startup(app);
  const NetworkModel& m = app.model;
  EXPECT_EQ(m.NotCompiled, 1);
  EXPECT_EQ(m.LiquidEntered, 0);
  EXPECT_EQ(
      m.EquipmentCount + m.NodeCount + m.PipeCount + m.ValveCount + m.PumpCount + m.InOutCount, 0);
  EXPECT_EQ(m.LiquidName + m.EngineerTitle + m.ProjectTitle + m.NetworkTitle + m.OtherTitle, "");
  const UiState& ui = app.ui;
  EXPECT_EQ(ui.HelpContext, 0);
  EXPECT_EQ(ui.MenuChoice, 1);
  EXPECT_EQ(ui.MenuLastChoice, 1);
  EXPECT_EQ(
      ui.RoughnessText + ui.DensityText + ui.ViscosityText + ui.ToleranceText + ui.DeviceAnswer,
      "");
  EXPECT_EQ(app.windows.WindowDepth(), 1);  // the banner
  EXPECT_TRUE(app.keyboard.Trapping());
  EXPECT_EQ(RowText(app.screen, 25, 1, 8), "1HELP   ");
}

}  // namespace
}  // namespace vorta
