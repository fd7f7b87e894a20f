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
      {0.1 + 0.2, " .3"},  // shortest needs 17 digits: rounded to 16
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
      {0, "0"},
      {12, "12"},
      {0.5, ".5"},
      {-3, "-3"},
      {-0.5, "-.5"},
      {1.5e20, "1.5E+020"},
      {-1e-20, "-1E-020"},
      {std::nan(""), "NaN"},
      {-HUGE_VAL, "-Inf"},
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
      {"2E", 2, 1},  // an exponent without digits is not part of the number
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

namespace vorta {
namespace {

// Cut columns of the listings: an exponent-form text cut to its column lost its exponent
// (4.722222222222222E-005 read "4.72222", a hundred thousand times too large); it is shown in
// fixed form rounded to the column when that keeps two significant digits, else in a short
// exponent form. Fixed-form texts are cut as they always were.
TEST(CutNumberText, Table) {
  struct Case {
    double value;
    int width;
    const char* shown;
  };
  const Case cases[] = {
      // fixed form: cut as text
      {1234.5678, 8, " 1234.56"},
      {-0.000123456789, 8, "-.000123"},
      {6.07, 8, " 6.07"},
      {0, 8, " 0"},
      {1e-9, 8, " .000000"},  // " .000000001" is fixed form
      {1.875e-05, 9, " .0000187"},
      // exponent form that fits: as it is
      {1e-17, 8, " 1E-017"},
      {1.5e20, 9, " 1.5E+020"},
      // exponent form into fixed form, rounded, no leading zero, trailing zeros dropped
      {4.722222222222222e-05, 8, " .000047"},
      {4.722222222222222e-05, 9, " .0000472"},
      {4.722222222222222e-05, 6, " 5E-05"},
      {-4.722222222222222e-05, 8, "-.000047"},
      {2.4711696869851e-05, 8, " .000025"},
      {2.4999999999999998e-05, 9, " .000025"},
      {9.999999999999999e-05, 8, " .0001"},  // rounds up to .000100, zeros dropped
      // too small for two significant digits: short exponent form
      {4.722222222222222e-09, 8, " 4.7E-09"},
      {2.4711696869851e-05, 7, " 2E-05"},
      {-4.722222222222222e-09, 8, "-4.7E-09"},
      {9.96e-18, 8, " 1.0E-17"},
      {1.2345678901234567e-300, 9, " 1.2E-300"},
      // large exponent forms
      {1.5e20, 8, " 1.5E+20"},
      {1.2345678901234567e22, 9, " 1.23E+22"},
      // a column too narrow for either: cut as text
      {1.2345678901234567e-300, 5, " 1.23"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CutNumberText(c.value, c.width), c.shown) << c.value << " in " << c.width;
}

}  // namespace
}  // namespace vorta
