#include "core/model/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorta {
namespace {

struct TextCase {
  double value;
  const char* text;
};

TEST(NumberText, Table) {
  const TextCase cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {2, " 2"},
      {-2, "-2"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {72.6, " 72.6"},
      {12.5, " 12.5"},
      {0.25, " .25"},
      {40, " 40"},
      {0.000075, " .000075"},
      {0.0001, " .0001"},
      {100, " 100"},
      {1234567.89, " 1234567.89"},
      {1e15, " 1000000000000000"},
      {1e16, " 1E+016"},
      {1e20, " 1E+020"},
      {1.5e20, " 1.5E+020"},
      {2.471169686985173e-5, " 2.471169686985173E-005"},
      {0.1 + 0.2, " .3"},          // shortest needs 17 digits: rounded to 16
      {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"},
      {-123.45, "-123.45"},
      {1e-20, " 1E-020"},
      {1.7976931348623157e308, " 1.797693134862316E+308"},
      {0.00015 / 6.07, " 2.471169686985173E-005"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(PlainNumberText, DropsOnlyTheSignBlank) {
  const TextCase cases[] = {
      {0, "0"}, {12, "12"}, {0.5, ".5"}, {-3, "-3"}, {-0.5, "-.5"}, {1.5e20, "1.5E+020"},
      {-1e-20, "-1E-020"}, {std::nan(""), "NaN"}, {-HUGE_VAL, "-Inf"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(PlainNumberText(c.value), c.text) << c.value;
}

TEST(NumberText, ReadsBackExactlyWhereSixteenDigitsSuffice) {
  for (double v : {72.6, 0.000075, 1e20, 2.471169686985173e-5, -6.07, 1234567.89, 62.37}) {
    EXPECT_EQ(NumericValue(NumberText(v)), v) << v;
  }
}

struct ValueCase {
  const char* text;
  double value;
  std::size_t consumed;
};

TEST(NumericValue, Table) {
  const ValueCase cases[] = {
      {"", 0, 0},
      {"abc", 0, 0},
      {"   12.5", 12.5, 7},
      {" .5", 0.5, 3},
      {"-.5", -0.5, 3},
      {"+3", 3, 2},
      {"7.", 7, 2},
      {".", 0, 0},
      {"-", 0, 0},
      {"1E+020", 1e20, 6},
      {" 2.471169686985173E-005", 2.471169686985173e-5, 23},
      {"1e3x", 1000, 3},
      {"2E", 2, 1},      // an exponent without digits is not part of the number
      {"2E+", 2, 1},
      {"12abc", 12, 2},
      {"0.00015", 0.00015, 7},
      {"1 2", 1, 1},
      {"\t5", 0, 0},  // only blanks are skipped
  };
  for (const ValueCase& c : cases) {
    std::size_t consumed = 99;
    EXPECT_EQ(NumericValue(c.text, &consumed), c.value) << '"' << c.text << '"';
    EXPECT_EQ(consumed, c.consumed) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vorta
