#include "core/files/file_names.h"

#include <gtest/gtest.h>

namespace vorta {
namespace {

struct CaseCase {
  const char* a;
  const char* b;
  bool same;
};

TEST(SameIgnoringCase, Table) {
  const CaseCase cases[] = {
      {"", "", true},
      {"PipeNetw", "PIPENETW", true},
      {"inf", "INF", true},
      {"-Inf", "-INF", true},
      {"NaN", "nan", true},
      {"PIPE", "PIPES", false},
      {"PIPE1", "PIPE2", false},
      {"[", "{", false},        // only letters fold: '[' and '{' lie 32 apart as well
      {"\x81", "\x9A", false},  // letters of the PC set beyond ASCII keep their case
  };
  for (const CaseCase& c : cases) {
    EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(SameIgnoringCase(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace vorta
