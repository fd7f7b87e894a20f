// The headless command line as a whole process: exit statuses and where snapshots go.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs `vorta ARGS` in `dir`; with `prefixBinary` false, ARGS is the whole command.
int RunVorta(const std::string& args, const fs::path& dir, bool prefixBinary = true) {
  // The directory is changed inside the shell, so the test process keeps its own. The braces make
  // the redirections cover the output of all commands in args, not just the last.
  std::string cmd = "cd '" + dir.string() + "' && { " +
                    (prefixBinary ? "'" VORTA_BINARY "' " : "") + args + " ; } >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  // system returns a wait status, not an exit code. A shell ended by a signal gives -1, which
  // matches none of the statuses expected below.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that does not exist reads as empty, so a comparison with "" holds both for a missing file
// and for one without content.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HeadlessCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the directories of tests that run at the same time
    // apart.
    dir = fs::temp_directory_path() /
          ("vorta-cli-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the program is started.
  void Script(const std::string& text) { std::ofstream(dir / "s.keys") << text; }
  fs::path dir;
};

TEST_F(HeadlessCli, MalformedScriptStopsBeforeStartWithStatusTwo) {
  // The first line is valid and the second is not, so the empty snapshot file also shows that the
  // keys before the fault were not played.
  Script("key Enter\nkey Sideways\n");
  EXPECT_EQ(RunVorta("--keys s.keys --snapshots snaps.txt", dir), 2);
  EXPECT_NE(Read(dir / "err.txt").find("line 2"), std::string::npos);
  EXPECT_EQ(Read(dir / "snaps.txt"), "");
}

TEST_F(HeadlessCli, UsedUpScriptEndsWithFinalSnapshotOnStdout) {
  Script("snap\nkey Enter\n");
  EXPECT_EQ(RunVorta("--keys s.keys", dir), 0);
  std::string out = Read(dir / "out.txt");
  // The script asks for one snapshot and the end of the script adds another, so a third must not
  // appear.
  EXPECT_NE(out.find("=== snapshot 1\n"), std::string::npos);
  EXPECT_NE(out.find("=== snapshot 2\n"), std::string::npos);
  EXPECT_NE(out.find(" MAIN MENU "), std::string::npos);
  EXPECT_EQ(out.find("=== snapshot 3"), std::string::npos);
}

TEST_F(HeadlessCli, MissingScriptAndStrayOptionsAreUsageErrors) {
  EXPECT_EQ(RunVorta("--keys nothing-here.keys", dir), 2);
  EXPECT_EQ(RunVorta("--attrs", dir), 2);
  EXPECT_EQ(RunVorta("--no-such-option", dir), 2);
}

TEST_F(HeadlessCli, ADirectoryIsNoKeyScript) {
  fs::create_directory(dir / "scripts");
  EXPECT_EQ(RunVorta("--keys scripts --snapshots snaps.txt", dir), 2);
  EXPECT_NE(Read(dir / "err.txt").find("cannot read key script scripts"), std::string::npos);
  EXPECT_EQ(Read(dir / "snaps.txt"), "");
}

TEST_F(HeadlessCli, SnapshotsThatCannotBeWrittenEndWithStatusTwo) {
  // /dev/full can be opened but fails each write for lack of space, which tests the failure of the
  // write and not of the opening.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Script("snap\nkey Enter\n");
  EXPECT_EQ(RunVorta("--keys s.keys --snapshots /dev/full", dir), 2);
  EXPECT_NE(Read(dir / "err.txt").find("cannot write snapshots to /dev/full"), std::string::npos);
}

// Scripts that were read whole into memory (/dev/zero never ends, a FIFO with no writer waits
// for ever, a huge file fills memory): each is refused with status 2 and a message before the
// program starts. `timeout` ends a run that waits (status 124).
TEST_F(HeadlessCli, EndlessHugeOrStrangeScriptsAreRefused) {
  // Nothing opens the other end of either FIFO, so a plain blocking open would wait without end.
  ASSERT_EQ(::mkfifo((dir / "fifo.keys").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "snaps.fifo").c_str(), 0600), 0);
  {
    std::ofstream huge(dir / "huge.keys");
    huge << "key Enter\n";
  }
  // The size is 16777217 bytes, one more than 16 MiB.
  fs::resize_file(dir / "huge.keys", (16u << 20) + 1);  // sparse: no disk used
  std::ofstream(dir / "long.keys") << "type " << std::string(70000, 'A') << "\n";
  {
    std::ofstream many(dir / "many.keys");
    for (int i = 0; i < 11; ++i) many << "key Enter 999999\n";
  }
  // This script is valid, so the cases that use it can only be refused for their destination.
  Script("snap\nkey Enter\n");
  struct Case {
    std::string args;
    std::string said;
  };
  const Case cases[] = {
      {"--keys /dev/zero", "cannot read key script /dev/zero: not a regular file"},
      {"--keys fifo.keys", "cannot read key script fifo.keys: not a regular file"},
      {"--keys huge.keys", "key script huge.keys is larger than 16 MiB"},
      {"--keys long.keys", "long.keys: line 1: longer than 65536 characters"},
      {"--keys many.keys", "many.keys: line 11: more than 10000000 keys in the script"},
      {"--keys s.keys --snapshots snaps.fifo",
       "cannot write snapshots to snaps.fifo: nothing reads from it"},
      // "|" alone sent every report nowhere.
      {"--keys s.keys --printer '|'", "|: BAD PRINTER DESTINATION: NO COMMAND AFTER |"},
  };
  for (const Case& c : cases) {
    // timeout has to stand before the binary, so the whole command is passed in. Its status 124
    // differs from 2, and a run that hangs fails the check.
    EXPECT_EQ(RunVorta("timeout 10 '" VORTA_BINARY "' " + c.args + " ; exit $?", dir, false), 2)
        << c.args;
    const std::string err = Read(dir / "err.txt");
    EXPECT_NE(err.find("vorta: " + c.said + "\n"), std::string::npos) << c.args << ": " << err;
  }
  // The printer destination can also come from the environment, and a bar followed only by a blank
  // is refused there as well.
  EXPECT_EQ(RunVorta("VORTA_PRINTER='| ' '" VORTA_BINARY "' --keys s.keys", dir, false), 2);
}

}  // namespace
