#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vorta {
namespace {

// A file stands in for the terminal: what the handlers write to put it back lands there (the
// mode changes fail quietly on a file).
class TerminalSignals : public ::testing::Test {
 protected:
  static constexpr const char* kFileVariable = "VORTA_TERMINAL_SIGNALS_TEST_FILE";

  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A death test's child runs the test again from the start; it finds the parent's file
    // through the environment.
    if (const char* inherited = std::getenv(kFileVariable)) {
      path_ = inherited;
      return;
    }
    std::string pattern = ::testing::TempDir() + "terminal_signals_XXXXXX";
    int fd = mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = pattern;
    setenv(kFileVariable, path_.c_str(), 1);
  }
  void TearDown() override {
    unlink(path_.c_str());
    unsetenv(kFileVariable);
  }

  // Installs the handlers and arms them with the file as the terminal.
  int Arm() {
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0 || !InstallTerminalSignals()) return -1;
    termios none{};
    ArmTerminalRestore(fd, none, none, "LEAVE", "ENTER");
    return fd;
  }
  std::string Written() const {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string path_;
};

bool WakeReadable() {
  pollfd wake{TerminalWakeFd(), POLLIN, 0};
  return poll(&wake, 1, 0) == 1;
}

bool Died(int status) { return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status)); }

TEST_F(TerminalSignals, EndingSignalsRestoreThenEndTheProgram) {
  for (int sig : {SIGINT, SIGQUIT}) {
    unlink(path_.c_str());
    EXPECT_EXIT(
        {
          Arm();
          raise(sig);
          _exit(0);  // not reached: the signal ends the program
        },
        ::testing::KilledBySignal(sig), "")
        << "signal " << sig;
    EXPECT_EQ(Written(), "LEAVE") << "signal " << sig;
  }
}

// SIGTERM and SIGHUP only ask: the main flow sees the request at its next key read and ends the
// run itself (keeping an unsaved model first). Asked a second time, the program ends at once.
TEST_F(TerminalSignals, TermAndHangUpAskTheMainFlowToEndAndASecondOneEndsAtOnce) {
  for (int sig : {SIGTERM, SIGHUP}) {
    unlink(path_.c_str());
    EXPECT_EXIT(
        {
          Arm();
          raise(sig);
          if (EndRequested() != sig || !WakeReadable() || !Written().empty()) _exit(3);
          raise(sig);
          _exit(0);  // not reached: the second request ends the program
        },
        ::testing::KilledBySignal(sig), "")
        << "signal " << sig;
    EXPECT_EQ(Written(), "LEAVE") << "signal " << sig;
  }
}

TEST_F(TerminalSignals, AFaultRestoresBeforeTheCrashReport) {
  EXPECT_EXIT(
      {
        Arm();
        // A store into a read-only page: a real fault, not a signal sent by anyone.
        void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile char*>(page) = 1;
        _exit(0);
      },
      Died, "");
  EXPECT_EQ(Written(), "LEAVE");
}

TEST_F(TerminalSignals, AbortRestoresToo) {
  EXPECT_EXIT(
      {
        Arm();
        abort();
      },
      Died, "");
  EXPECT_EQ(Written(), "LEAVE");
}

TEST_F(TerminalSignals, NothingIsWrittenOnceTheTerminalWasRestored) {
  EXPECT_EXIT(
      {
        Arm();
        NoteTerminalRestored();
        raise(SIGINT);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalSignals, ASignalTheParentIgnoresStaysIgnored) {
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        Arm();
        raise(SIGHUP);
        _exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalSignals, ResizeAndResumeAreEventsThatWakeTheReader) {
  int fd = Arm();
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(TakeTerminalEvents().resized);

  raise(SIGWINCH);
  pollfd wake{TerminalWakeFd(), POLLIN, 0};
  EXPECT_EQ(poll(&wake, 1, 0), 1);
  DrainTerminalWake();
  EXPECT_EQ(poll(&wake, 1, 0), 0);
  TerminalEvents e = TakeTerminalEvents();
  EXPECT_TRUE(e.resized);
  EXPECT_FALSE(e.resumed);
  EXPECT_FALSE(TakeTerminalEvents().resized);  // taken once

  RestoreTerminalNow();  // as on a stop
  raise(SIGCONT);        // the continue enters the program's mode again
  e = TakeTerminalEvents();
  EXPECT_TRUE(e.resumed);
  EXPECT_EQ(Written(), "LEAVEENTER");

  RemoveTerminalSignals();
  close(fd);
  struct sigaction now {};
  sigaction(SIGWINCH, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  RestoreTerminalNow();  // disarmed: writes nothing
  EXPECT_EQ(Written(), "LEAVEENTER");
}

}  // namespace
}  // namespace vorta
