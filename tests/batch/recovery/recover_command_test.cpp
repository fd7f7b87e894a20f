// Recovery files as a user meets them: a headless run that ends with unsaved changes, its line
// on standard error, then `vorta recover` listing and copying the file.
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

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RecoverCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vorta-recover-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(VORTA_SOURCE_DIR) / "tests/e2e/models/DATAEQ.DAT", dir / "DATAEQ.DAT");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs vorta in the test's folder with XDG_STATE_HOME=`state`; the exit status.
  int Vorta(const std::string& args, const std::string& state = "state") {
    const std::string cmd = "cd '" + dir.string() + "' && XDG_STATE_HOME='" +
                            (dir / state).string() + "' '" VORTA_BINARY "' " + args +
                            " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return Read(dir / "out.txt"); }
  std::string Err() const { return Read(dir / "err.txt"); }
  // A headless run that deletes item P2 of DATAEQ.DAT and ends with Exit, nothing saved.
  int ChangeAndExit(const std::string& state = "state") {
    std::ofstream(dir / "change.keys")
        << "key Enter\ntype l\ntype dataeq.dat\nkey Enter\ntype d\ntype e\ntype p2\nkey Home\n"
           "key Esc\nkey Esc\ntype e\n";
    return Vorta("--keys change.keys --snapshots snaps.txt", state);
  }
  fs::path Folder() const { return dir / "state" / "vorta"; }

  fs::path dir;
};

TEST_F(RecoverCommand, TheKeptModelIsNamedOnStandardErrorAndCopiedBack) {
  ASSERT_EQ(ChangeAndExit(), 0);
  ASSERT_TRUE(fs::is_directory(Folder()));
  fs::path kept;
  for (const auto& entry : fs::directory_iterator(Folder())) kept = entry.path();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(Err(), "vorta: the unsaved model was kept in " + kept.string() +
                       " (vorta recover brings it back)\n");
  EXPECT_EQ(Read(kept), Read(fs::path(VORTA_SOURCE_DIR) / "tests/e2e/recover_deleted.saved"));

  EXPECT_EQ(Vorta("recover --list"), 0);
  EXPECT_NE(Out().find(kept.filename().string() + "  3 items, 0 nodes, liquid WATER"),
            std::string::npos)
      << Out();

  EXPECT_EQ(Vorta("recover"), 0);
  EXPECT_EQ(Read(dir / "RECOVER.DAT"), Read(kept));
  // The copy is a model the program loads: listing it works.
  EXPECT_EQ(Vorta("list RECOVER.DAT"), 0);

  // An existing copy is never replaced unless asked.
  std::ofstream(dir / "RECOVER.DAT") << "mine";
  EXPECT_EQ(Vorta("recover"), 2);
  EXPECT_NE(Err().find("--force"), std::string::npos) << Err();
  EXPECT_EQ(Read(dir / "RECOVER.DAT"), "mine");
  EXPECT_EQ(Vorta("recover " + kept.filename().string() + " -o RECOVER.DAT --force"), 0);
  EXPECT_EQ(Read(dir / "RECOVER.DAT"), Read(kept));
}

TEST_F(RecoverCommand, AFifoIsNeitherReadNorWrittenAndAFullOutputIsSaid) {
  ASSERT_EQ(ChangeAndExit(), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // Neither end waits for a reader or writer that never comes.
  EXPECT_EQ(Vorta("recover -o pipe --force"), 2);
  EXPECT_NE(Err().find("not a regular file"), std::string::npos) << Err();
  EXPECT_EQ(Vorta("recover -o pipe"), 2);
  EXPECT_EQ(Vorta("recover " + (dir / "pipe").string()), 2);
  EXPECT_NE(Err().find("not a regular file"), std::string::npos) << Err();
  const std::string full = "cd '" + dir.string() + "' && XDG_STATE_HOME='" +
                           (dir / "state").string() +
                           "' '" VORTA_BINARY "' recover --list >/dev/full 2>err.txt";
  const int status = std::system(full.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_NE(Err().find("vorta: cannot write the output: "), std::string::npos) << Err();
}

// A FIFO named like a recovery file made --list wait for ever, a link to /dev/zero made it read
// until memory ran out, and a folder another user may write was trusted.
TEST_F(RecoverCommand, TheListReadsOnlyRegularFilesOfAFolderOfOurOwn) {
  ASSERT_EQ(ChangeAndExit(), 0);
  ASSERT_EQ(::mkfifo((Folder() / "recovered-20990101-000000.DAT").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", Folder() / "recovered-20990101-000001.DAT");
  const std::string cmd = "timeout 10 sh -c \"cd '" + dir.string() + "' && XDG_STATE_HOME='" +
                          (dir / "state").string() +
                          "' '" VORTA_BINARY "' recover --list >out.txt 2>err.txt\"";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Err();
  EXPECT_NE(Out().find("recovered-20990101-000000.DAT  cannot be read: not a regular file"),
            std::string::npos)
      << Out();
  EXPECT_NE(Out().find("recovered-20990101-000001.DAT  cannot be read: not a regular file"),
            std::string::npos)
      << Out();
  EXPECT_NE(Out().find("3 items, 0 nodes"), std::string::npos) << Out();

  ASSERT_EQ(::chmod(Folder().c_str(), 0777), 0);
  EXPECT_EQ(Vorta("recover --list"), 2);
  EXPECT_NE(Err().find("can be written by other users"), std::string::npos) << Err();
  EXPECT_EQ(Vorta("recover"), 2);
  EXPECT_FALSE(fs::exists(dir / "RECOVER.DAT"));
}

TEST_F(RecoverCommand, NoRecoveryFileIsStatusOne) {
  EXPECT_EQ(Vorta("recover"), 1);
  EXPECT_NE(Err().find("no recovery file"), std::string::npos) << Err();
  EXPECT_EQ(Vorta("recover --list"), 1);
  EXPECT_EQ(Vorta("recover recovered-20260101-000000.DAT"), 1);
  EXPECT_FALSE(fs::exists(dir / "RECOVER.DAT"));
}

TEST_F(RecoverCommand, AFolderThatCannotBeWrittenIsSaidAndTheRunEndsAsItWould) {
  std::ofstream(dir / "plain") << "x";
  EXPECT_EQ(ChangeAndExit("plain"), 0);
  EXPECT_NE(Err().find("vorta: the unsaved model could not be kept: "), std::string::npos) << Err();
}

}  // namespace
