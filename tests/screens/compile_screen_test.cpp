#include "screens/compile_screen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/equipment_rows.h"
#include "support/script_app.h"

namespace vorta {
namespace {

using test::ModelOf;
using test::ScriptApp;

// The screen rows of every snapshot the script took, as UTF-8 text.
std::vector<std::vector<std::string>> SnapshotRows(const std::string& text) {
  std::vector<std::vector<std::string>> snaps;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("=== snapshot", 0) == 0) {
      snaps.emplace_back();
    } else if (!snaps.empty() && snaps.back().size() < ScreenRows) {
      snaps.back().push_back(line);
    }
  }
  return snaps;
}

// The interior of compile-window row r (screen row 5 + r), frame excluded.
std::string WindowRow(const std::vector<std::string>& rows, int r) {
  const std::string& line = rows.at(4 + r);
  // One frame character (3 bytes of UTF-8) on the left, 38 interior cells.
  return line.substr(3, 38);
}

TEST(CompileModelScreen, ShowsEachMessageOnItsRowsAndWaitsForAKey) {
  ScriptApp s("snap\nkey Enter\n");  // no data
  const Screen before = s.app->screen;
  CompileModel(*s.app);
  const auto snaps = SnapshotRows(s.snapshots.str());
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(WindowRow(snaps[0], 2), "                NO DATA               ");
  EXPECT_EQ(WindowRow(snaps[0], 3), "       Enter equipment and node       ");
  EXPECT_EQ(WindowRow(snaps[0], 4), "       data and try to Compile.       ");
  EXPECT_NE(snaps[0][14].find("Press Any Key to Continue"), std::string::npos);
  EXPECT_NE(snaps[0][4].find(" COMPILING MODEL "), std::string::npos);
  // The window is closed again and the screen beneath restored.
  EXPECT_EQ(s.app->windows.WindowDepth(), 0);
  EXPECT_EQ(s.app->screen.cells, before.cells);
  EXPECT_EQ(s.app->model.NotCompiled, 1);
}

TEST(CompileModelScreen, ASuccessfulCompileWaitsForEveryWarningAndClearsNotCompiled) {
  ScriptApp s("snap\nkey Enter\nsnap\nkey Enter\n");
  s.app->model = ModelOf(
      {{"IN", TypeInOut, "X1", "A"}, {"P2", TypePipe, "B", "C"}, {"P1", TypePipe, "A", "B"}});
  CompileModel(*s.app);
  const auto snaps = SnapshotRows(s.snapshots.str());
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(WindowRow(snaps[0], 2), "       NODE C HAS ONLY ONE ITEM       ");
  EXPECT_EQ(WindowRow(snaps[1], 2), "            MODEL COMPILED            ");
  // Nothing of the warning or the progress lines is left on the other rows.
  for (int r : {1, 3, 4, 5, 6, 7, 8, 9})
    EXPECT_EQ(WindowRow(snaps[1], r), std::string(38, ' ')) << r;
  EXPECT_EQ(s.app->windows.WindowDepth(), 0);
  EXPECT_EQ(s.app->model.NotCompiled, 0);
  EXPECT_EQ(s.app->model.EquipmentTable[1].EName, "P1");
  EXPECT_EQ(s.app->net.CompiledNodeCount, 3);
}

}  // namespace
}  // namespace vorta
