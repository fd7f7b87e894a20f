/*
 * Checks the figures the printed reports show: values rounded down to a tenth, pressures worked
 * out from head and elevation, and differences of shown values. Most results are compared as
 * NumberText prints them, so a stray binary digit would show up as a wrong text.
 */
#include "core/printed_reports/reported_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/number_text.h"
#include "support/results_fixture.h"

namespace vorta {
namespace {

struct RoundCase {
  double value;
  const char* shown;
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, RoundsDownToATenth) {
  EXPECT_EQ(NumberText(RoundedDownToTenth(GetParam().value)), GetParam().shown) << GetParam().value;
}

// Down means towards minus infinity, so -2.34 gives -2.4 and not -2.3. Texts of values that are
// not negative start with a blank in place of the sign.
INSTANTIATE_TEST_SUITE_P(Values, RoundTest,
                         ::testing::Values(RoundCase{12.36, " 12.3"}, RoundCase{-0.04, "-.1"},
                                           RoundCase{-2.34, "-2.4"}, RoundCase{45, " 45"},
                                           RoundCase{0, " 0"}, RoundCase{0.09999, " 0"},
                                           RoundCase{19.99, " 19.9"},
                                           // a residue far below a tenth counts as the multiple
                                           RoundCase{20 - 1e-14, " 20"},
                                           RoundCase{-3 - 1e-14, "-3"},
                                           RoundCase{1234.5678, " 1234.5"}));

TEST(ReportedValuesTest, PressureSubtractsTheElevationTerm) {
  test::ResultsFixture f;
  f.solver.PsiPerFoot = 62.4 / 144;
  f.solver.DatumElevation = 10;
  f.AddNode("LOW", 0);
  // An outlet given as 20 psig 13.7 ft above the datum: its head carries a rounding residue.
  const int n = f.AddNode("OUT", 20, 0, false, 23.7);
  EXPECT_EQ(NumberText(ReportedPressure(f.model, f.solver, n)), " 20");
  // With a head of 50 the elevation term is 13.7 * 62.4 / 144, about 5.94, which leaves 44.06 and
  // a reported 44.
  f.solver.NodeHead[static_cast<std::size_t>(n)] = 50;
  EXPECT_DOUBLE_EQ(ReportedPressure(f.model, f.solver, n),
                   std::floor(10 * (50 - 62.4 / 144 * 13.7)) / 10);
}

// Index 0 gives 0 for both figures, even with no node added.
TEST(ReportedValuesTest, UncompiledNodeReportsZero) {
  test::ResultsFixture f;
  EXPECT_EQ(ReportedPressure(f.model, f.solver, 0), 0);
  EXPECT_EQ(ReportedFlow(f.solver, 0), 0);
}

// In binary 40 - 34.2 comes out just below 5.8 and 0.3 - 0.1 just below 0.2, yet the full tenth
// has to be shown.
TEST(ReportedValuesTest, DifferenceOfShownValuesHasOneDecimal) {
  EXPECT_EQ(NumberText(ShownDifference(40, 34.2)), " 5.8");
  EXPECT_EQ(NumberText(ShownDifference(34.2, 40)), "-5.8");
  EXPECT_EQ(NumberText(ShownDifference(0.3, 0.1)), " .2");
  EXPECT_EQ(NumberText(ShownDifference(12.3, 12.3)), " 0");
}

}  // namespace
}  // namespace vorta
