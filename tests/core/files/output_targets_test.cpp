// Every writer of the engine (one file, several files together, a streamed file) treats its
// target by one set of rules: a FIFO, a device, a folder or a link loop is refused before
// anything is written and left as it was; a symbolic link is written through and stays a link;
// an existing file keeps its mode; the refusal says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/files/atomic_file.h"
#include "core/files/atomic_files.h"
#include "core/files/text_file.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

struct Writer {
  const char* name;
  // Writes "new" to the path; empty on success, else the message.
  std::function<std::string(const std::string&)> write;
};

const Writer kWriters[] = {
    {"one file",
     [](const std::string& path) {
       std::string error;
       return WriteTextFile(path, "new", error) ? std::string() : error;
     }},
    {"files together",
     [](const std::string& path) {
       std::string error;
       const std::string other = fs::path(path).parent_path() / "other.csv";
       return WriteFilesAtomically({{path, "new"}, {other, "other"}}, error) ? std::string()
                                                                             : error;
     }},
    {"streamed",
     [](const std::string& path) {
       AtomicFile file;
       FileWriteFailure failure;
       const bool ok = file.Begin(path, failure) && file.Write("ne", failure) &&
                       file.Write("w", failure) && file.Finish(failure) && file.Place(failure);
       return ok ? std::string() : WriteFailureText(path, failure);
     }},
};

class OutputTargets : public testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorta-targets-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The writer's message for `path`, run in a child that must end within five seconds (a FIFO
  // opened for writing would wait for a reader for ever).
  std::string WriteWithin5s(const std::string& path) {
    int pipeFd[2];
    EXPECT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(5);
      const std::string message = GetParam().write(path);
      (void)!::write(pipeFd[1], message.data(), message.size());
      ::_exit(0);
    }
    ::close(pipeFd[1]);
    std::string message;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) message.append(buf, n);
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << path << " made the writer wait";
    return message;
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  fs::path dir_;
};

TEST_P(OutputTargets, WhatIsNotARegularFileIsRefusedFirstWithTheReason) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_symlink(Path("fifo"), Path("to-fifo"));
  fs::create_symlink(Path("loop-b"), Path("loop-a"));
  fs::create_symlink(Path("loop-a"), Path("loop-b"));
  fs::create_directory(Path("folder"));
  struct Case {
    std::string target;
    const char* reason;
  };
  const Case cases[] = {
      {Path("fifo"), "not a regular file"},
      {Path("to-fifo"), "not a regular file"},
      {Path("loop-a"), "Too many levels of symbolic links"},
      {Path("folder"), "a directory"},
      {Path("no-folder/out.csv"), "No such file or directory"},
      {"/dev/null", "not a regular file"},
      {"/dev/full", "not a regular file"},
  };
  const std::size_t before = Entries();
  for (const Case& c : cases) {
    const std::string message = WriteWithin5s(c.target);
    EXPECT_NE(message.find("cannot write " + c.target + ": " + c.reason), std::string::npos)
        << c.target << ": " << message;
  }
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  EXPECT_TRUE(fs::is_symlink(Path("loop-a")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Entries(), before);  // no temporary file, no other file of the pair
}

TEST_P(OutputTargets, ALinkIsWrittenThroughAndAFileKeepsItsMode) {
  std::ofstream(Path("real.csv")) << "old";
  ASSERT_EQ(::chmod(Path("real.csv").c_str(), 0600), 0);
  fs::create_symlink("real.csv", Path("link.csv"));
  fs::create_symlink("later.csv", Path("dangling.csv"));
  for (const char* name : {"link.csv", "dangling.csv"}) EXPECT_EQ(GetParam().write(Path(name)), "");
  EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.csv")));
  EXPECT_EQ(Contents(Path("real.csv")), "new");
  EXPECT_EQ(Contents(Path("later.csv")), "new");
  struct stat st;
  ASSERT_EQ(::stat(Path("real.csv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, OutputTargets, testing::ValuesIn(kWriters),
                         [](const testing::TestParamInfo<Writer>& tested) {
                           std::string name = tested.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// A streamed file is checked at Begin, before its caller does any work, and a writer given up
// leaves the target as it was and no temporary file.
TEST(AtomicFile, AnAbandonedFileLeavesTheTargetAndNoTemporaryFile) {
  char tmpl[] = "/tmp/vorta-stream-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const std::string target = dir / "rows.csv";
  std::ofstream(target) << "old";
  {
    AtomicFile file;
    FileWriteFailure failure;
    ASSERT_TRUE(file.Begin(target, failure)) << failure.reason;
    EXPECT_TRUE(fs::exists(file.TemporaryPath()));
    ASSERT_TRUE(file.Write("half", failure));
  }
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vorta
