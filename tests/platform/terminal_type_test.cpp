/*
 * Checks for a few TERM values whether the type is known and whether it can place the cursor. The
 * functions under test get only a descriptor, so the type reaches them through the environment,
 * which WithTerm changes for the length of a block.
 */
#include "platform/terminal_type.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorta {
namespace {

// Runs with TERM set to `type`, restoring the caller's value afterwards.
class WithTerm {
 public:
  explicit WithTerm(const char* type) {
    // The old value is copied because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("TERM")) saved_ = old;
    setenv("TERM", type, 1);
  }
  ~WithTerm() {
    // A TERM that was not set is removed again, not left behind as an empty value.
    if (saved_)
      setenv("TERM", saved_->c_str(), 1);
    else
      unsetenv("TERM");
  }

 private:
  std::optional<std::string> saved_;
};

struct TermCase {
  const char* type;
  bool known;
  bool placesCursor;
};

class TerminalType : public testing::TestWithParam<TermCase> {};

TEST_P(TerminalType, IsKnownAndPlacesTheCursorAsItsDescriptionSays) {
  const TermCase& c = GetParam();
  const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    WithTerm term(c.type);
    EXPECT_EQ(KnowsTerminalType(fd), c.known);
    // A dumb terminal is a known type, but a screen cannot be drawn on it.
    EXPECT_EQ(PlacesCursor(fd), c.placesCursor);
  }
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalType,
                         testing::Values(TermCase{"xterm", true, true},
                                         TermCase{"dumb", true, false},
                                         TermCase{"no-such-terminal", false, false}),
                         [](const testing::TestParamInfo<TermCase>& tested) {
                           // Test names may hold only letters, digits and underscores, so
                           // "no-such-terminal" becomes "no_such_terminal".
                           std::string name = tested.param.type;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace vorta
