// The headless command line as a whole process: exit statuses and where snapshots go.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

int RunVorta(const std::string& args, const fs::path& dir) {
  std::string cmd = "cd '" + dir.string() + "' && '" VORTA_BINARY "' " + args + " >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HeadlessCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vorta-cli-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Script(const std::string& text) { std::ofstream(dir / "s.keys") << text; }
  fs::path dir;
};

TEST_F(HeadlessCli, MalformedScriptStopsBeforeStartWithStatusTwo) {
  Script("key Enter\nkey Sideways\n");
  EXPECT_EQ(RunVorta("--keys s.keys --snapshots snaps.txt", dir), 2);
  EXPECT_NE(Read(dir / "err.txt").find("line 2"), std::string::npos);
  EXPECT_EQ(Read(dir / "snaps.txt"), "");
}

TEST_F(HeadlessCli, UsedUpScriptEndsWithFinalSnapshotOnStdout) {
  Script("snap\nkey Enter\n");
  EXPECT_EQ(RunVorta("--keys s.keys", dir), 0);
  std::string out = Read(dir / "out.txt");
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
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Script("snap\nkey Enter\n");
  EXPECT_EQ(RunVorta("--keys s.keys --snapshots /dev/full", dir), 2);
  EXPECT_NE(Read(dir / "err.txt").find("cannot write snapshots to /dev/full"), std::string::npos);
}

}  // namespace
