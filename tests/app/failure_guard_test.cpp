// The main loop's safety net: a failure that leaves an action as an exception is shown in the
// program error window, the action's windows are closed, and the program goes on.
#include "app/failure_guard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "support/recording_console.h"
#include "app/error_window.h"
#include "app/function_keys.h"
#include "app/program_control.h"

namespace vorta {
namespace {

using test::F;
using test::kEnter;
using test::RecordedApp;
using test::RowText;
using test::SameScreen;

// fail is a plain function pointer, so the lambdas in the table cannot capture anything. The
// strings are compared with the start of their rows only; the blank after 7 in row1 rules out a
// number such as 70.
struct GuardCase {
  const char* name;
  void (*fail)();
  const char* row1;
  const char* reason;
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class FailureGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(FailureGuard, ShowsTheProgramErrorWindowAndClosesTheActionsWindows) {
  const GuardCase& c = GetParam();
  RecordedApp r({kEnter});
  WindowKit& w = r.app.windows;
  // This window is open before the guarded action starts and must outlast it, so the guard may
  // close only what was opened above this depth.
  ASSERT_TRUE(w.OpenWindow({.place = {1, 1, 4, 80},
                            .attr = ColorAttr(15, 1),
                            .frameAttr = ColorAttr(7, 4),
                            .frame = FrameStyle::DoubleTopSingleSide}));
  const Screen before = r.app.screen;

  // A failing ASSERT_TRUE in the lambda returns from the lambda alone; the action would then end
  // normally, and the check that ended is false would report it too.
  const bool ended = RunGuarded(r.app, kMainLoopLocation, [&] {
    ASSERT_TRUE(w.OpenWindow(
        {.place = {5, 1, 10, 40}, .attr = ColorAttr(15, 1), .frameAttr = ColorAttr(15, 2)}));
    ASSERT_TRUE(w.OpenWindow({.place = {8, 20, 6, 30},
                              .attr = ColorAttr(7, 4),
                              .frameAttr = ColorAttr(7, 4),
                              .frame = FrameStyle::Single}));
    c.fail();
  });

  EXPECT_FALSE(ended);
  ASSERT_EQ(r.console.seen.size(), 1u);
  const Screen& shown = r.console.seen[0];
  EXPECT_EQ(RowText(shown, 5, 30, 20), "Program Error Window");
  EXPECT_EQ(RowText(shown, 6, 12, static_cast<int>(std::strlen(c.row1))), c.row1);
  EXPECT_EQ(RowText(shown, 7, 12, 29), "has occurred at address  1101");
  EXPECT_EQ(RowText(shown, 8, 12, static_cast<int>(std::strlen(c.reason))), c.reason);
  // The failed action's own windows stood beneath the error window.
  EXPECT_EQ(shown.At(10, 1).ch, 0xBA);
  // The action raised the depth from 1 to 3 and threw without closing anything; it must come back
  // to 1, not to 0.
  EXPECT_EQ(w.WindowDepth(), 1);
  EXPECT_TRUE(SameScreen(r.app.screen, before));
}

// bad_alloc and length_error share number 7. substr(5) on a two-character string throws
// out_of_range, which gives 9, and the runtime_error falls to 51. The reasons are fixed texts, not
// the exception's own "x".
INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureGuard,
    ::testing::Values(GuardCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                                "An Error of Type  7 ", "OUT OF MEMORY"},
                      GuardCase{"TextTooLong", [] { throw std::length_error("x"); },
                                "An Error of Type  7 ", "OUT OF MEMORY"},
                      GuardCase{"IndexOutsideATable", [] { (void)std::string("ab").substr(5); },
                                "An Error of Type  9 ", "INDEX OUTSIDE A TABLE"},
                      GuardCase{"AnyOtherFault", [] { throw std::runtime_error("x"); },
                                "An Error of Type  51", "INTERNAL ERROR"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(FailureGuardRun, AnActionThatEndsNormallyLeavesItsWindowsAndShowsNothing) {
  RecordedApp r({});
  int runs = 0;
  // Windows are closed only after a failure: a normal return gives true and leaves the window the
  // action opened, here at depth 1.
  EXPECT_TRUE(RunGuarded(r.app, kMainLoopLocation, [&] {
    ASSERT_TRUE(r.app.windows.OpenWindow(
        {.place = {5, 1, 10, 40}, .attr = ColorAttr(15, 1), .frameAttr = ColorAttr(15, 2)}));
    ++runs;
  }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(r.app.windows.WindowDepth(), 1);
  EXPECT_TRUE(r.console.seen.empty());
}

// The ends of a run are not failures: they reach the top-level loop, also from the error window.
TEST(FailureGuardRun, ExitRestartAndTheEndOfInputPassThrough) {
  RecordedApp r({});
  EXPECT_THROW(RunGuarded(r.app, 0, [] { throw ProgramRestart{}; }), ProgramRestart);
  EXPECT_THROW(RunGuarded(r.app, 0, [] { throw ProgramExit{}; }), ProgramExit);
  EXPECT_THROW(RunGuarded(r.app, 0, [] { throw InputEnded{}; }), InputEnded);

  // The bad_alloc brings up the error window; F10 pressed there opens the exit prompt, and x with
  // Enter throws ProgramExit from inside the guard's own handling, so that exception must get out
  // as well.
  RecordedApp f({F(10), Ordinary('x'), kEnter});
  SetUpFunctionKeys(f.app);
  EXPECT_THROW(RunGuarded(f.app, 0, [] { throw std::bad_alloc(); }), ProgramExit);
}

}  // namespace
}  // namespace vorta
