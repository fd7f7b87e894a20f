#include "platform/keys.h"

#include <gtest/gtest.h>

namespace vorta {
namespace {

TEST(UpperCp437, LettersAndTheAccentedLettersThatHaveAnUpperCaseForm) {
  struct Case {
    unsigned char lower, upper;
  };
  for (Case c : {Case{'a', 'A'}, Case{'m', 'M'}, Case{'z', 'Z'}, Case{0x81, 0x9A}, Case{0x82, 0x90},
                 Case{0x84, 0x8E}, Case{0x86, 0x8F}, Case{0x87, 0x80}, Case{0x91, 0x92},
                 Case{0x94, 0x99}, Case{0xA4, 0xA5}}) {
    EXPECT_EQ(static_cast<unsigned char>(UpperCp437(static_cast<char>(c.lower))), c.upper)
        << static_cast<int>(c.lower);
  }
}

TEST(UpperCp437, EverythingElseIsKept) {
  // Upper case, digits, signs, control codes, accented letters the set has no capital for
  // (a circumflex 0x83, e grave 0x8A), capitals and graphics.
  for (unsigned char c :
       {'A',  'Z',    '0',    '9',    '@',    '[',    '`',    '{',    ' ',    '.',
        '\r', '\x1b', '\x08', '\x83', '\x8A', '\x9A', '\x90', '\xA5', '\xDB', '\xCD'}) {
    EXPECT_EQ(static_cast<unsigned char>(UpperCp437(static_cast<char>(c))), c)
        << static_cast<int>(c);
  }
}

TEST(FunctionKeyNumber, OnlyExtendedF1ToF10) {
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(FunctionKeyNumber(Extended(static_cast<char>(KeyF1 + n - 1))), n);
  EXPECT_EQ(FunctionKeyNumber(Ordinary(KeyF1)), 0);  // a typed ';' is no F1
  EXPECT_EQ(FunctionKeyNumber(Ordinary('D')), 0);    // nor a typed 'D' F10
  EXPECT_EQ(FunctionKeyNumber(Extended(KeyUp)), 0);
  EXPECT_EQ(FunctionKeyNumber(Extended(':')), 0);  // just below F1
  EXPECT_EQ(FunctionKeyNumber(Extended('E')), 0);  // just above F10
}

}  // namespace
}  // namespace vorta
