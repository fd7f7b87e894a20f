#include "core/files/recovery_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/files/model_content.h"
#include "core/files/model_file.h"
#include "support/solver_fixture.h"

namespace vorta {
namespace {

class RecoveryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = ::testing::TempDir() + "recoverXXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    std::system(("chmod -R u+w '" + dir_ + "'; rm -rf '" + dir_ + "'").c_str());
  }

  // A file that cannot be opened gives an empty string, the same as an empty file.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The smallest model used here: one pipe, with PipeCount set to match. Node B is named by the
  // pipe but has no node record.
  static NetworkModel Small() {
    NetworkModel m;
    AppendEquipment(m, Equipment{"P1", TypePipe, "A", "B", 4, 100, 0.0001, 0, 0});
    m.PipeCount = 1;
    AppendNode(m, Node{"A", 10, 0});
    return m;
  }

  std::string dir_;
};

TEST_F(RecoveryFilesTest, TheFolderComesFromXdgStateHomeOrHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/s", "/h", "/s/vorta"},
      {nullptr, "/h", "/h/.local/state/vorta"},
      {"relative", "/h", "/h/.local/state/vorta"},  // a relative XDG_STATE_HOME is ignored
      {"", "/h", "/h/.local/state/vorta"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(RecoveryFolder(c.xdg, c.home, error), c.folder);
    // Falling back to the home folder is a normal result, so it must leave no message.
    EXPECT_EQ(error, "");
  }
  std::string error;
  EXPECT_EQ(RecoveryFolder(nullptr, nullptr, error), "");
  EXPECT_NE(error.find("XDG_STATE_HOME"), std::string::npos);
}

TEST_F(RecoveryFilesTest, AFileIsTheModelFileTextInAPrivateFolderAndNeverReplacesAnother) {
  const std::string folder = dir_ + "/state/vorta";
  const NetworkModel model = Small();
  const std::time_t now = 1798106400;  // any fixed second
  std::string error;
  std::vector<std::string> paths;
  // The same second is used three times to force a name collision: the first file has no suffix,
  // the next two get -2 and -3.
  for (int i = 0; i < 3; ++i) {
    std::optional<std::string> path = KeepRecoveryFile(model, folder, now, error);
    ASSERT_TRUE(path) << error;
    paths.push_back(*path);
    EXPECT_EQ(Read(*path), ModelFileText(model));
  }
  // The expected stamp is built in local time, so the test holds in whatever time zone it runs.
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  EXPECT_EQ(paths[0], folder + "/recovered-" + stamp + ".DAT");
  EXPECT_EQ(paths[1], folder + "/recovered-" + stamp + "-2.DAT");
  EXPECT_EQ(paths[2], folder + "/recovered-" + stamp + "-3.DAT");
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The mask drops the file type bits, leaving only the permissions: full access for the owner and
  // none for others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const std::vector<RecoveryFile> listed = ListRecoveryFiles(folder);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].path, paths[2]);  // newest first: the highest suffix of the same second
  EXPECT_EQ(listed[2].path, paths[0]);
}

TEST_F(RecoveryFilesTest, OnlyTheTwentyNewestAreKept) {
  const std::string folder = dir_ + "/vorta";
  std::string error;
  std::vector<std::string> paths;
  for (int i = 0; i < RecoveryFilesKept + 3; ++i) {
    // One an hour apart, written in an order that is not the order of their times.
    const std::time_t when = 1798106400 + 3600 * ((i * 7) % (RecoveryFilesKept + 3));
    std::optional<std::string> path = KeepRecoveryFile(Small(), folder, when, error);
    ASSERT_TRUE(path) << error;
  }
  // Something else in the folder is left alone.
  std::ofstream(folder + "/notes.txt") << "mine";
  const std::vector<RecoveryFile> kept = ListRecoveryFiles(folder);
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(RecoveryFilesKept));
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_GT(kept[i - 1].stamp, kept[i].stamp);
  std::optional<std::string> newest =
      KeepRecoveryFile(Small(), folder, 1798106400 + 3600 * 100, error);
  ASSERT_TRUE(newest);
  EXPECT_EQ(ListRecoveryFiles(folder).front().path, *newest);
  EXPECT_EQ(Read(folder + "/notes.txt"), "mine");
}

// Names carry local time, so later names (a change of time zone, or files planted) pushed the
// file just written out at once, while the message said it was kept. The new file is never
// removed, and the others go by their own times, oldest first.
TEST_F(RecoveryFilesTest, TheFileJustWrittenIsKeptAndTheOthersArePrunedByTheirTimes) {
  const std::string folder = dir_ + "/vorta";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  std::vector<std::string> planted;
  for (int i = 0; i < RecoveryFilesKept + 5; ++i) {
    // Names in the year 2999, times in 2001 and on, one a minute: the first five are the oldest.
    planted.push_back(folder + "/recovered-29991231-2359" + (i < 10 ? "0" : "") +
                      std::to_string(i) + ".DAT");
    std::ofstream(planted.back()) << ModelFileText(Small());
    const struct timespec times[2] = {{1'000'000'000 + 60L * i, 0}, {1'000'000'000 + 60L * i, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, planted.back().c_str(), times, 0), 0);
  }
  std::string error;
  std::optional<std::string> path = KeepRecoveryFile(Small(), folder, 1798106400, error);
  ASSERT_TRUE(path) << error;
  EXPECT_EQ(Read(*path), ModelFileText(Small()));
  EXPECT_EQ(ListRecoveryFiles(folder).size(), static_cast<std::size_t>(RecoveryFilesKept));
  for (std::size_t i = 0; i < planted.size(); ++i)
    EXPECT_EQ(::access(planted[i].c_str(), F_OK) == 0, i >= 6) << planted[i];
}

// Another user could replace a kept model in a folder they own or may write: such a folder is
// refused, with the reason and what to do, and nothing is written in it.
TEST_F(RecoveryFilesTest, AFolderOthersOwnOrMayWriteIsRefused) {
  struct Case {
    const char* name;
    mode_t mode;
    bool otherOwner;
    const char* says;
  };
  const Case cases[] = {
      {"everyone", 0777, false, "can be written by other users (mode 0777)"},
      {"group", 0770, false, "chmod 700"},
      {"theirs", 0700, true, "belongs to another user"},
  };
  for (const Case& c : cases) {
    const std::string folder = dir_ + "/" + c.name;
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    if (c.otherOwner && (::geteuid() != 0 || ::chown(folder.c_str(), 65534, 65534) != 0)) continue;
    std::string error;
    EXPECT_FALSE(KeepRecoveryFile(Small(), folder, 1798106400, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("XDG_STATE_HOME"), std::string::npos) << error;
    EXPECT_TRUE(ListRecoveryFiles(folder).empty());
    error.clear();
    EXPECT_FALSE(CheckRecoveryFolder(folder, error));
  }
  std::string error;
  EXPECT_TRUE(KeepRecoveryFile(Small(), dir_ + "/new/vorta", 1798106400, error)) << error;
  EXPECT_TRUE(CheckRecoveryFolder(dir_ + "/new/vorta", error)) << error;
}

TEST_F(RecoveryFilesTest, AFolderThatCannotBeMadeIsSaid) {
  // A regular file stands where a parent directory is needed, so creating the folder fails even
  // for a user whom permissions would not stop.
  std::ofstream(dir_ + "/plain") << "x";
  std::string error;
  EXPECT_FALSE(KeepRecoveryFile(Small(), dir_ + "/plain/vorta", 0, error));
  EXPECT_NE(error.find(dir_ + "/plain/vorta"), std::string::npos) << error;
}

TEST_F(RecoveryFilesTest, ACopyReplacesAnExistingFileOnlyWhenAllowed) {
  const std::string from = dir_ + "/from", to = dir_ + "/to";
  // Each temporary stream closes at the end of its statement, so the text is in the file before
  // the copy reads it.
  std::ofstream(from) << "new";
  std::ofstream(to) << "old";
  std::string error;
  EXPECT_FALSE(CopyFileAtomically(from, to, false, error));
  EXPECT_NE(error.find("exists"), std::string::npos);
  EXPECT_EQ(Read(to), "old");
  EXPECT_TRUE(CopyFileAtomically(from, to, true, error)) << error;
  EXPECT_EQ(Read(to), "new");
  EXPECT_TRUE(CopyFileAtomically(from, dir_ + "/fresh", false, error)) << error;
  EXPECT_EQ(Read(dir_ + "/fresh"), "new");
}

// The compile's and the solve's reorderings and the solve's pipe constants are no change;
// anything a user types is.
TEST(ModelContentKey, ChangesWithTypedDataOnly) {
  test::SolverFixture f;
  f.Water();
  f.InOut("R2", "C", 10);
  f.Pipe("P2", "B", "C", 3, 500);
  f.InOut("R1", "A", 40);
  f.Pipe("P1", "A", "B", 4, 800);
  for (const char* n : {"C", "B", "A"}) f.NodeRecord(n);
  const std::string typed = ModelContentKey(f.model);
  ASSERT_EQ(f.Prepare(), "");
  ASSERT_TRUE(f.Iterate(0.01));
  // Without this check the next comparison could pass merely because the tables had kept their
  // order.
  ASSERT_NE(f.model.EquipmentTable[1].EName, "R2");  // the tables were reordered
  EXPECT_EQ(ModelContentKey(f.model), typed);

  // Every edit starts again from the solved model, whose key was just shown to equal the typed
  // one, so a differing key can come only from that single edit.
  NetworkModel changed = f.model;
  changed.EquipmentTable[2].D2 += 1;
  EXPECT_NE(ModelContentKey(changed), typed);
  changed = f.model;
  changed.OtherTitle = "CASE 2";
  EXPECT_NE(ModelContentKey(changed), typed);
  changed = f.model;
  changed.NodeTable[1].NetFlow = 5;
  EXPECT_NE(ModelContentKey(changed), typed);
}

}  // namespace
}  // namespace vorta
