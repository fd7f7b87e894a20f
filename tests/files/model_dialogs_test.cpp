/*
 * Drives the save and load dialogs with scripted keys and checks the file written, the model left
 * in memory and the windows shown. A test hands its keys to a RecordedApp, calls SaveModel or
 * LoadModel on its app and then looks at the screens the console recorded, one for each key read:
 * seen[0] is what stood there when the first key was taken. The fixture puts the process in a new
 * directory beforehand, so the short names typed into the dialogs refer to files there.
 */
#include "files/model_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../model/screen_keys.h"
#include "files/model_file.h"
#include "model_difference.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using test::KeyList;
using test::RecordedApp;
using test::RowText;

// Runs each test in a fresh working directory, the one the dialogs' names are relative to.
class ModelDialogs : public testing::Test {
 protected:
  // mkdtemp writes the final name over the X's, so the template must be a writable array. The old
  // directory has to be noted before the change, or there would be no way back.
  void SetUp() override {
    char tmpl[] = "/tmp/vorta-dialogs-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The process must leave the directory before it is deleted; otherwise the next test would
    // start in a directory that no longer exists.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The pipe count is set by hand to match the one pipe appended. NotCompiled keeps its default
  // here, and tests that need the other state set it themselves.
  static NetworkModel Sample() {
    NetworkModel m;
    AppendEquipment(m, Equipment{"P1", TypePipe, "A", "B", 6, 100, 0.0001, 0, 0});
    m.PipeCount = 1;
    AppendNode(m, Node{"A", 10, 0});
    m.LiquidName = "WATER";
    return m;
  }

  fs::path dir_, old_;
};

TEST_F(ModelDialogs, SaveWithAnEmptyNameWritesPipeNetw) {
  // Enter alone accepts the empty field, which selects the default name PipeNetw.
  RecordedApp run(KeyList().Enter().keys);
  run.app.model = Sample();
  run.app.model.NotCompiled = 0;
  SaveModel(run.app);
  EXPECT_EQ(Contents("PipeNetw"), ModelFileText(Sample()));
  EXPECT_EQ(run.app.model.NotCompiled, 0);  // saving leaves the model as it was
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
  // The save window and its help window while the name was typed.
  const Screen& s = run.console.seen[0];
  EXPECT_EQ(RowText(s, 7, 4, 24), "File Name to be Saved...");
  EXPECT_EQ(RowText(s, 7, 43, 33), "Enter File Name for Data File for");
  EXPECT_EQ(RowText(s, 14, 9, 24), " Press [ESC] to Continue");
}

TEST_F(ModelDialogs, SaveToADirectoryNameAsksAgainWithTheNameInItsField) {
  fs::create_directory("DIR");
  // The second Enter closes the error window, three Backspaces clear the kept name DIR, and Esc
  // accepts the new name just as Enter would.
  RecordedApp run(KeyList().Type("dir").Enter().Enter().Backspace(3).Type("net1").Esc().keys);
  run.app.model = Sample();
  SaveModel(run.app);
  // Keys 0 to 3 are the three letters and Enter, so screen 4 is the one shown while the error
  // window waits for its key.
  EXPECT_EQ(RowText(run.console.seen[4], 7, 54, 14), "FILE NOT FOUND");
  EXPECT_EQ(RowText(run.console.seen[5], 7, 28, 4), "DIR ");  // the dialog again, name kept
  EXPECT_EQ(Contents("NET1"), ModelFileText(Sample()));
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
}

TEST_F(ModelDialogs, AFailedSaveShowsTheProgramErrorWindowAndEnds) {
  // Linux offers /dev/full as a device on which writes fail for lack of space; where it is missing
  // the test is skipped.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  RecordedApp run(KeyList().Type("/dev/full").Enter().Enter().keys);
  SaveModel(run.app);
  const Screen& s = run.console.seen.back();
  EXPECT_EQ(RowText(s, 6, 12, 20), "An Error of Type  61");
  EXPECT_EQ(RowText(s, 8, 12, 9), "DISK FULL");
  // Nine characters of the name and two Enters make 11 keys, so the dialog did not open again
  // after the error.
  EXPECT_EQ(run.console.KeysRead(), 11u);
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
}

TEST_F(ModelDialogs, LoadReplacesTheModelAndMarksItNotCompiled) {
  // The file is stored in lower case while the name is typed in capitals, so the load must also
  // find a file whose name differs only in case.
  std::ofstream("net1", std::ios::binary) << ModelFileText(Sample());
  RecordedApp run(KeyList().Type("NET1").Enter().keys);
  // Three old valves against one pipe in the file: if the load only overwrote the first entries,
  // the others would remain and show up as a difference.
  for (int i = 1; i <= 3; ++i)
    AppendEquipment(run.app.model, Equipment{"OLD" + std::to_string(i), TypeValve, "X", "Y", 5, 0, 0, 0, 0});
  run.app.model.ValveCount = 3;
  run.app.model.NotCompiled = 0;
  run.app.model.ProjectTitle = "PROJECT";
  run.app.ui.RoughnessText = ".0002";
  LoadModel(run.app);
  // The project title is expected to survive the load, as is the roughness text checked below;
  // everything else must come from the file.
  NetworkModel expected = Sample();
  expected.ProjectTitle = "PROJECT";
  EXPECT_EQ(ModelDifference(run.app.model, expected), "");
  EXPECT_EQ(run.app.ui.RoughnessText, ".0002");
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
}

TEST_F(ModelDialogs, LoadWithAnEmptyNameChangesNothing) {
  RecordedApp run(KeyList().Esc().keys);
  run.app.model = Sample();
  run.app.model.NotCompiled = 0;
  NetworkModel before = run.app.model;
  LoadModel(run.app);
  EXPECT_EQ(ModelDifference(run.app.model, before), "");
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
}

TEST_F(ModelDialogs, AMalformedFileIsReportedWithItsLineAndChangesNothing) {
  // The second line has the word SIX where the parser expects a number, after a first line that
  // reads correctly.
  std::ofstream("BAD", std::ios::binary) << "1,0,0,1,0,0,0,0,0,\"\"\r\n\"P1\",\"A\",\"B\",SIX,1,0,0,0,1\r\n";
  RecordedApp run(KeyList().Type("BAD").Enter().Enter().keys);
  run.app.model = Sample();
  run.app.model.NotCompiled = 0;
  NetworkModel before = run.app.model;
  LoadModel(run.app);
  const Screen& s = run.console.seen.back();
  EXPECT_EQ(RowText(s, 6, 12, 20), "An Error of Type  13");
  EXPECT_EQ(RowText(s, 8, 12, 23), "LINE 2: NUMBER EXPECTED");
  EXPECT_EQ(ModelDifference(run.app.model, before), "");
  // The five keys are the three letters, the Enter that starts the load and the Enter that closes
  // the error window.
  EXPECT_EQ(run.console.KeysRead(), 5u);  // no second dialog
}

}  // namespace
}  // namespace vorta
