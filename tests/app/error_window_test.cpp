/*
 * Runs the run-error handler on queued key presses and checks the window it draws, the screen it
 * leaves behind and the way on it returns. Numbers 53 and 64 bring up a file-name window and
 * restart the dialog; the failures in the second table show number, location and reason and go on
 * to the next step. One screen is recorded for each key read, so an error window is found at the
 * index of the key that closes it. The last test checks how errno values become error numbers.
 */
#include "app/error_window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/recording_console.h"
#include "app/function_keys.h"

namespace vorta {
namespace {

using test::F;
using test::kEnter;
using test::RecordedApp;
using test::RowText;
using test::SameScreen;

constexpr std::uint8_t kErrorAttr = ColorAttr(7, 4);
constexpr std::uint8_t kFrameAttr = ColorAttr(15, 4);

// Gives each row its own letter, 'b' on row 1 to 'z' on row 25, so a window that restored its area
// shifted by a row, or not at all, would fail the comparison with the earlier screen.
void FillScreen(App& app) {
  for (int row = 1; row <= 25; ++row)
    app.screen.PutText(row, 1, std::string(80, static_cast<char>('a' + row)), ColorAttr(7, 1));
}

class FileNameError : public ::testing::TestWithParam<int> {};

TEST_P(FileNameError, ShowsItsWindowAndRestartsTheDialog) {
  RecordedApp r({kEnter});
  FillScreen(r.app);
  const Screen before = r.app.screen;

  // The location 1234 and the reason are passed only to prove that they stay out of this window.
  EXPECT_EQ(HandleRunError(r.app, {GetParam(), 1234, "ignored"}), ErrorResume::RestartDialog);

  const Screen& shown = r.console.seen.at(0);
  EXPECT_EQ(shown.At(5, 41), (Cell{0xC9, kFrameAttr}));
  EXPECT_EQ(shown.At(14, 80), (Cell{0xBC, kFrameAttr}));
  EXPECT_EQ(RowText(shown, 5, 54, 15), "File Name Error");
  EXPECT_EQ(shown.At(5, 54).attr, kErrorAttr);
  EXPECT_EQ(RowText(shown, 7, 54, 14), "FILE NOT FOUND");
  EXPECT_EQ(RowText(shown, 8, 49, 25), "Please reenter file name.");
  EXPECT_EQ(shown.At(8, 49).attr, kErrorAttr);
  EXPECT_EQ(RowText(shown, 14, 48, 27), " Press Any Key to Continue ");
  EXPECT_EQ(shown.At(14, 48).attr, kFrameAttr);
  EXPECT_EQ(RowText(shown, 9, 42, 38), std::string(38, ' '));  // no reason, no number
  EXPECT_TRUE(SameScreen(r.app.screen, before));
}

// FileErrorNumber gives 53 for a missing file and 64 for a directory or an overlong name, so both
// must lead back to asking for the name.
INSTANTIATE_TEST_SUITE_P(Numbers, FileNameError, ::testing::Values(53, 64));

struct ProgramErrorCase {
  const char* name;
  RunError error;
  const char* row1;
  const char* row2;
  std::string row3;  // the 57 cells of window row 3 from window column 2
};

// googletest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the struct's raw bytes.
void PrintTo(const ProgramErrorCase& c, std::ostream* os) { *os << c.name; }

class ProgramError : public ::testing::TestWithParam<ProgramErrorCase> {};

// The window spans columns 10 to 69, so its interior is columns 11 to 68. Text starts at window
// column 2, screen column 12, which leaves 57 cells before the frame.
TEST_P(ProgramError, ShowsNumberLocationAndReasonThenGoesOn) {
  const ProgramErrorCase& c = GetParam();
  RecordedApp r({kEnter});
  FillScreen(r.app);
  const Screen before = r.app.screen;

  EXPECT_EQ(HandleRunError(r.app, c.error), ErrorResume::NextStep);

  const Screen& shown = r.console.seen.at(0);
  EXPECT_EQ(shown.At(5, 10), (Cell{0xC9, kFrameAttr}));
  EXPECT_EQ(shown.At(14, 69), (Cell{0xBC, kFrameAttr}));
  // Writes are not clipped to the window, so a 70-character reason from column 12 would overwrite
  // this frame cell if it were not cut to 57.
  EXPECT_EQ(shown.At(8, 69), (Cell{0xBA, kFrameAttr}));
  EXPECT_EQ(RowText(shown, 5, 30, 20), "Program Error Window");
  EXPECT_EQ(shown.At(5, 30).attr, kErrorAttr);
  EXPECT_EQ(RowText(shown, 14, 27, 27), " Press Any Key to Continue ");
  EXPECT_EQ(RowText(shown, 6, 11, 58),
            std::string(" ") + c.row1 + std::string(57 - std::strlen(c.row1), ' '));
  EXPECT_EQ(RowText(shown, 7, 12, static_cast<int>(std::strlen(c.row2))), c.row2);
  EXPECT_EQ(RowText(shown, 8, 12, 57), c.row3);
  EXPECT_EQ(shown.At(8, 12).attr, kErrorAttr);
  EXPECT_EQ(RowText(shown, 9, 17, 46), "Please contact Orvo Engineering to report this");
  EXPECT_EQ(RowText(shown, 10, 22, 37), "error (Press [F4] for address/phone).");
  // No shadow: the cells beside and below the window are untouched.
  EXPECT_EQ(shown.At(15, 9), before.At(15, 9));
  // A shadow would recolour columns 8 and 9 from row 6 to row 15, which takes in both of these
  // cells.
  EXPECT_EQ(shown.At(10, 8), before.At(10, 8));
  EXPECT_TRUE(SameScreen(r.app.screen, before));
}

// s must hold at most 57 characters: the subtraction is unsigned, so a longer one would wrap to a
// huge count and make the string constructor throw.
std::string Padded(const std::string& s) { return s + std::string(57 - s.size(), ' '); }

// The number keeps one place for its sign: 4101 appears after two blanks, -12 after one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramError,
    ::testing::Values(ProgramErrorCase{"OutOfMemory",
                                       {ErrOutOfMemory, 4101, ""},
                                       "An Error of Type  7",
                                       "has occurred at address  4101",
                                       Padded("")},
                      ProgramErrorCase{"PrinterReason",
                                       {ErrPrinterNotReady, 7203, "PRINTER NOT READY"},
                                       "An Error of Type  27",
                                       "has occurred at address  7203",
                                       Padded("PRINTER NOT READY")},
                      ProgramErrorCase{"LongReasonCut",
                                       {ErrTypeMismatch, 0, std::string(70, 'R')},
                                       "An Error of Type  13",
                                       "has occurred at address  0",
                                       std::string(57, 'R')},
                      ProgramErrorCase{"NegativeLocation",
                                       {ErrDeviceIO, -12, "LINE 4: NUMBER EXPECTED"},
                                       "An Error of Type  57",
                                       "has occurred at address -12",
                                       Padded("LINE 4: NUMBER EXPECTED")}),
    [](const auto& tested) { return std::string(tested.param.name); });

// F4 stays live while either error window waits, as the window itself suggests.
TEST(ErrorWindow, InformationWindowOpensOverIt) {
  for (int number : {ErrFileNotFound, ErrDiskFull}) {
    // F4 opens the information window over the error window, the first Enter closes it and the
    // second closes the error window, so the screens are error, information, error. Without
    // trapping, F4 would arrive as an ordinary key.
    RecordedApp r({F(4), kEnter, kEnter});
    SetUpFunctionKeys(r.app);
    HandleRunError(r.app, {number, 1, ""});
    const auto& seen = r.console.seen;
    ASSERT_EQ(seen.size(), 3u) << number;
    EXPECT_EQ(RowText(seen[1], 5, 31, 18), " ORVO ENGINEERING ") << number;
    EXPECT_EQ(RowText(seen[1], 17, 28, 24), "Telephone (555) 010-4470") << number;
    EXPECT_TRUE(SameScreen(seen[2], seen[0])) << number;
    EXPECT_EQ(r.app.windows.WindowDepth(), 0) << number;
  }
}

// A stand-in for a file dialog: each pass asks for a name (one key), then opens the file, then
// reads it. The fake file system fails the opens listed in `failures`, one per attempt.
struct StandInDialog {
  std::vector<int> failures;  // error number of each failing open, in turn; 0 for success
  std::vector<std::string> log;
  int starts = 0;

  void Run(App& app) {
    for (;;) {
      ++starts;
      const Key name = app.keyboard.Wait();
      log.push_back(std::string("ask ") + name.code);
      const int failure = failures.empty() ? 0 : failures.front();
      if (!failures.empty()) failures.erase(failures.begin());
      if (failure != 0) {
        log.push_back("open fails");
        // Only RestartDialog goes back to asking for the name; after NextStep control falls
        // through to the read, although the open failed.
        if (HandleRunError(app, {failure, 100, ""}) == ErrorResume::RestartDialog) continue;
      } else {
        log.push_back("open");
      }
      log.push_back("read");
      return;
    }
  }
};

TEST(ErrorWindow, FileDialogStartsAgainAfterFileNotFound) {
  // A answers the first question, Enter closes the error window and B answers the second question;
  // the three recorded screens follow the same order.
  RecordedApp r({Ordinary('A'), kEnter, Ordinary('B')});
  SetUpFunctionKeys(r.app);
  StandInDialog dialog{{ErrFileNotFound, 0}, {}, 0};
  dialog.Run(r.app);
  EXPECT_EQ(dialog.starts, 2);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"ask A", "open fails", "ask B", "open", "read"}));
  EXPECT_EQ(RowText(r.console.seen.at(1), 7, 54, 14), "FILE NOT FOUND");
  EXPECT_TRUE(SameScreen(r.console.seen.at(2), r.console.seen.at(0)));
}

TEST(ErrorWindow, OtherFailureShowsProgramErrorAndTheNextStepRuns) {
  RecordedApp r({Ordinary('A'), kEnter});
  StandInDialog dialog{{ErrDeviceIO}, {}, 0};
  dialog.Run(r.app);
  EXPECT_EQ(dialog.starts, 1);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"ask A", "open fails", "read"}));
  EXPECT_EQ(RowText(r.console.seen.at(1), 5, 30, 20), "Program Error Window");
  EXPECT_EQ(RowText(r.console.seen.at(1), 6, 12, 20), "An Error of Type  57");
}

// A procedure of several steps, each able to fail alone: every failing step shows the window
// again and the steps after it still run.
TEST(ErrorWindow, EachFailingStepReportsAndTheRestRuns) {
  // One Enter for each of the failing steps 2 and 4; step 2 reports location 7000 + 2, shown as
  // 7002.
  RecordedApp r({kEnter, kEnter});
  std::vector<int> ran;
  const bool fails[] = {false, true, false, true, false};
  for (int step = 1; step <= 5; ++step) {
    if (fails[step - 1]) {
      EXPECT_EQ(HandleRunError(r.app, {ErrDeviceFault, 7000 + step, "PRINTER NOT READY"}),
                ErrorResume::NextStep);
      continue;
    }
    ran.push_back(step);
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 5}));
  ASSERT_EQ(r.console.seen.size(), 2u);
  EXPECT_EQ(RowText(r.console.seen[0], 7, 12, 29), "has occurred at address  7002");
  EXPECT_EQ(RowText(r.console.seen[1], 7, 12, 29), "has occurred at address  7004");
}

TEST(ErrorNumbers, FromFileFailures) {
  struct Case {
    int err;
    int number;
  };
  // An errno of 0, a failure that left no cause, still gets a number: 57, the same as EIO.
  for (const Case& c :
       {Case{ENOENT, 53}, Case{EISDIR, 64}, Case{ENAMETOOLONG, 64}, Case{ENOTDIR, 64},
        Case{ENOSPC, 61}, Case{EACCES, 70}, Case{EIO, 57}, Case{0, 57}})
    EXPECT_EQ(FileErrorNumber(c.err), c.number) << "errno " << c.err;
}

}  // namespace
}  // namespace vorta
