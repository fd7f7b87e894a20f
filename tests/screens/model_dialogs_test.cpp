#include "screens/model_dialogs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/screen_keys.h"
#include "core/files/model_file.h"
#include "support/model_difference.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using test::KeyList;
using test::RecordedApp;
using test::RowText;

// Runs each test in a fresh working directory, the one the dialogs' names are relative to.
class ModelDialogs : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorta-dialogs-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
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

// The attribute of every cell of `text` where it stands in screen row `row`, columns 1..80; -1
// when the text is not in the row, -2 when its cells differ.
int AttrOfText(const Screen& s, int row, const std::string& text) {
  const std::size_t at = RowText(s, row, 1, ScreenCols).find(text);
  if (at == std::string::npos) return -1;
  const int col = static_cast<int>(at) + 1;
  const int attr = s.At(row, col).attr;
  for (int c = col; c < col + static_cast<int>(text.size()); ++c)
    if (s.At(row, c).attr != attr) return -2;
  return attr;
}

TEST_F(ModelDialogs, TheSaveAndLoadWindowsAndTheirHelpWindows) {
  struct Case {
    bool save;
    const char* title;
    const char* footer;
    int promptCol;
    const char* prompt;
    const char* help1;
    const char* help2;
  };
  for (const Case& c :
       {Case{true, " Save Data to File ", " Press [ESC] to Continue", 4, "File Name to be Saved...",
             "Enter File Name for Data File for", "Network Information."},
        Case{false, " Load Data from File ", " Press [ESC] to Continue ", 3,
             "File Name to be Loaded", "Enter name of data file from which",
             "to load network information."}}) {
    RecordedApp run(KeyList().Esc().keys);
    if (c.save) {
      SaveModel(run.app);
    } else {
      LoadModel(run.app);
    }
    const Screen& s = run.console.seen.at(0);
    // Both windows: rows 5 to 14, frame of single horizontal and double vertical lines.
    for (int col : {1, 41}) {
      EXPECT_EQ(s.At(5, col).ch, 0xD6) << c.title;  // top left
      EXPECT_EQ(s.At(5, col + 39).ch, 0xB7) << c.title;
      EXPECT_EQ(s.At(14, col).ch, 0xD3) << c.title;  // bottom left
      EXPECT_EQ(s.At(14, col + 39).ch, 0xBD) << c.title;
      EXPECT_EQ(s.At(5, col + 1).attr, ColorAttr(15, 2)) << c.title;
      EXPECT_EQ(s.At(6, col + 1).attr, ColorAttr(15, 1)) << c.title;
    }
    EXPECT_EQ(AttrOfText(s, 5, c.title), ColorAttr(15, 4));
    EXPECT_EQ(AttrOfText(s, 14, c.footer), ColorAttr(15, 1));
    // Centred in the bottom frame line: from column 1 + 40\2 - len\2.
    const int footerLen = static_cast<int>(std::string(c.footer).size());
    EXPECT_EQ(RowText(s, 14, 21 - footerLen / 2, footerLen), c.footer);
    EXPECT_EQ(AttrOfText(s, 5, " Help Window "), ColorAttr(14, 1));
    EXPECT_EQ(RowText(s, 7, c.promptCol, static_cast<int>(std::string(c.prompt).size())), c.prompt);
    EXPECT_EQ(RowText(s, 7, 43, static_cast<int>(std::string(c.help1).size())), c.help1);
    EXPECT_EQ(RowText(s, 8, 43, static_cast<int>(std::string(c.help2).size())), c.help2);
    // The name field: 12 cells from column 28 of screen row 7, the cursor on its first cell.
    EXPECT_EQ(s.cursorRow, 7);
    EXPECT_EQ(s.cursorCol, 28);
    EXPECT_EQ(run.app.windows.WindowDepth(), 0);
  }
}

TEST_F(ModelDialogs, EscapeSavesTooAndUpOrDownAskForTheNameAgain) {
  // n e t Up Down 2 Esc: the field is left twice with Up and Down and comes back each time with
  // the help window and the name typed so far; ESC then saves as ENTER would.
  RecordedApp run(KeyList().Type("net").Up().Down().Type("2").Esc().keys);
  run.app.model = Sample();
  SaveModel(run.app);
  for (int k : {4, 5}) {
    EXPECT_EQ(RowText(run.console.seen[k], 7, 28, 4), "NET ") << k;
    EXPECT_EQ(RowText(run.console.seen[k], 7, 43, 33), "Enter File Name for Data File for") << k;
  }
  EXPECT_EQ(Contents("NET2"), ModelFileText(Sample()));
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);

  // With an empty name ESC saves under the default name: the save window cannot be left
  // without saving.
  RecordedApp empty(KeyList().Esc().keys);
  empty.app.model = Sample();
  SaveModel(empty.app);
  EXPECT_EQ(Contents("PipeNetw"), ModelFileText(Sample()));
}

TEST_F(ModelDialogs, EscapeWithANameLoadsThatFile) {
  std::ofstream("NET1", std::ios::binary) << ModelFileText(Sample());
  RecordedApp run(KeyList().Type("net1").Esc().keys);
  LoadModel(run.app);
  EXPECT_EQ(ModelDifference(run.app.model, Sample()), "");
  EXPECT_EQ(run.app.model.NotCompiled, 1);
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
}

TEST_F(ModelDialogs, SaveToADirectoryNameAsksAgainWithTheNameInItsField) {
  fs::create_directory("DIR");
  RecordedApp run(KeyList().Type("dir").Enter().Enter().Backspace(3).Type("net1").Esc().keys);
  run.app.model = Sample();
  SaveModel(run.app);
  EXPECT_EQ(RowText(run.console.seen[4], 7, 54, 14), "FILE NOT FOUND");
  EXPECT_EQ(RowText(run.console.seen[5], 7, 28, 4), "DIR ");  // the dialog again, name kept
  EXPECT_EQ(Contents("NET1"), ModelFileText(Sample()));
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
}

TEST_F(ModelDialogs, AFailedSaveShowsTheProgramErrorWindowAndEnds) {
  // A file-size limit below the file's size makes the write fail like a full disk.
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  RecordedApp run(KeyList().Type("net1").Enter().Enter().keys);
  run.app.model = Sample();
  SaveModel(run.app);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  const Screen& s = run.console.seen.back();
  EXPECT_EQ(RowText(s, 6, 12, 20), "An Error of Type  61");
  EXPECT_EQ(RowText(s, 8, 12, 9), "DISK FULL");
  EXPECT_EQ(run.console.KeysRead(), 6u);
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
  EXPECT_FALSE(fs::exists("NET1"));
}

// Saving over a FIFO waited for a reader for ever, and /dev/full was written in place: what is
// not a regular file is a file-name error, and the dialog asks again with the name kept.
TEST_F(ModelDialogs, SavingOverAFifoOrADeviceAsksForAnotherName) {
  ASSERT_EQ(::mkfifo("FIFO", 0600), 0);
  for (const std::string target : {"fifo", "/dev/full"}) {
    if (!fs::exists(target) && target != "fifo") continue;
    RecordedApp run(KeyList()
                        .Type(target)
                        .Enter()
                        .Enter()
                        .Backspace(static_cast<int>(target.size()))
                        .Type("net1")
                        .Esc()
                        .keys);
    run.app.model = Sample();
    SaveModel(run.app);
    EXPECT_EQ(RowText(run.console.seen[target.size() + 1], 7, 54, 14), "FILE NOT FOUND") << target;
    EXPECT_EQ(Contents("NET1"), ModelFileText(Sample())) << target;
    EXPECT_EQ(run.app.windows.WindowDepth(), 0) << target;
  }
  EXPECT_TRUE(fs::is_fifo("FIFO"));
}

TEST_F(ModelDialogs, LoadReplacesTheModelAndMarksItNotCompiled) {
  std::ofstream("net1", std::ios::binary) << ModelFileText(Sample());
  RecordedApp run(KeyList().Type("NET1").Enter().keys);
  for (int i = 1; i <= 3; ++i)
    AppendEquipment(run.app.model,
                    Equipment{"OLD" + std::to_string(i), TypeValve, "X", "Y", 5, 0, 0, 0, 0});
  run.app.model.ValveCount = 3;
  run.app.model.NotCompiled = 0;
  run.app.model.ProjectTitle = "PROJECT";
  run.app.ui.RoughnessText = ".0002";
  LoadModel(run.app);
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
  std::ofstream("BAD", std::ios::binary)
      << "1,0,0,1,0,0,0,0,0,\"\"\r\n\"P1\",\"A\",\"B\",SIX,1,0,0,0,1\r\n";
  RecordedApp run(KeyList().Type("BAD").Enter().Enter().keys);
  run.app.model = Sample();
  run.app.model.NotCompiled = 0;
  NetworkModel before = run.app.model;
  LoadModel(run.app);
  const Screen& s = run.console.seen.back();
  EXPECT_EQ(RowText(s, 6, 12, 20), "An Error of Type  13");
  EXPECT_EQ(RowText(s, 8, 12, 23), "LINE 2: NUMBER EXPECTED");
  EXPECT_EQ(ModelDifference(run.app.model, before), "");
  EXPECT_EQ(run.console.KeysRead(), 5u);  // no second dialog
}

}  // namespace
}  // namespace vorta
