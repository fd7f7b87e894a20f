// The one reader of outside input files: regular files only, opened without waiting, no more
// than the caller's limit, and a failure that says which.
#include "core/files/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Each row of the table puts one path through the reader with a 1024-byte limit. A refused path
// must give its own refusal kind and wording, not just a failed read.
TEST(ReadInputFile, WhatCannotBeReadWholeIsRefusedWithoutWaiting) {
  char tmpl[] = "/tmp/vorta-input-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: open() would wait
  std::ofstream(dir / "big") << std::string(2000, 'x');
  std::ofstream(dir / "small") << "abc";
  // The mark is the third byte and 2000 more follow, so the file is over the limit as a whole. It
  // reads only when the caller names the mark, and the text then ends with the mark itself.
  std::ofstream(dir / "marked") << "ab\x1A" << std::string(2000, 'x');
  // The target is relative, so it resolves against the link's own folder and not the working
  // directory.
  fs::create_symlink("small", dir / "link");
  struct Case {
    std::string path;
    std::optional<char> endMark;
    InputRefusal refusal;
    const char* text;  // the file's text, or the failure's words
  };
  const Case cases[] = {
      {dir / "fifo", {}, InputRefusal::NotRegularFile, "not a regular file"},
      {"/dev/zero", {}, InputRefusal::NotRegularFile, "not a regular file"},
      {dir.string(), {}, InputRefusal::Directory, "a folder"},
      {dir / "missing", {}, InputRefusal::CannotOpen, "No such file or directory"},
      {dir / "big", {}, InputRefusal::TooLarge, "larger than 1 KiB"},
      {dir / "marked", {}, InputRefusal::TooLarge, "larger than 1 KiB"},
      {dir / "marked", '\x1A', InputRefusal::None, "ab\x1A"},
      {dir / "small", {}, InputRefusal::None, "abc"},
      {dir / "link", {}, InputRefusal::None, "abc"},
  };
  for (const Case& c : cases) {
    // The leftover text shows that a refusal empties the output and does not leave the caller's
    // old contents in it.
    std::string text = "stale";
    InputFailure failure;
    const bool read = ReadInputFile(c.path, 1024, text, failure, c.endMark);
    EXPECT_EQ(read, c.refusal == InputRefusal::None) << c.path;
    EXPECT_EQ(failure.refusal, c.refusal) << c.path;
    // One column serves both outcomes: the text read on success, the failure's words otherwise. It
    // is searched for as a part, so longer wording around it still passes.
    const std::string said = read ? text : InputFailureText(failure);
    EXPECT_NE(said.find(c.text), std::string::npos) << c.path << ": " << said;
    if (!read) { EXPECT_EQ(text, ""); }
  }
  fs::remove_all(dir);
}

TEST(SizeText, NamesTheLimitInItsUnit) {
  // A limit takes the largest unit that divides it evenly here: 256 times 1024 times 1024 reads as
  // MiB and 64 times 1024 as KiB. 1000 is below one KiB and stays in bytes.
  EXPECT_EQ(SizeText(256u << 20), "256 MiB");
  EXPECT_EQ(SizeText(64u << 10), "64 KiB");
  EXPECT_EQ(SizeText(1000), "1000 bytes");
}

}  // namespace
}  // namespace vorta
