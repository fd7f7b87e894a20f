// Ranges of --vary, the grid of their combinations and shards of it.
#include "core/study/case_grid.h"

#include <gtest/gtest.h>

#include "core/study/case_sources.h"

namespace vorta {
namespace {

TEST(CaseGrid, RangesRunFromTheFirstValueToTheLastInEqualSteps) {
  std::string reason;
  // Four values span three steps, so each step is (12 - 6) / 3 = 2.
  const std::optional<VaryRange> r = ParseVaryRange("P1.diameter=6:12:4", reason);
  ASSERT_TRUE(r) << reason;
  EXPECT_EQ(r->where, "P1.diameter");
  EXPECT_EQ(r->Value(0), 6);
  EXPECT_EQ(r->Value(1), 8);
  EXPECT_EQ(r->Value(2), 10);
  EXPECT_EQ(r->Value(3), 12);
  // The last value is TO exactly, however the steps round.
  const std::optional<VaryRange> tenths = ParseVaryRange("X.netflow=0.1:0.7:7", reason);
  ASSERT_TRUE(tenths);
  EXPECT_EQ(tenths->Value(6), 0.7);
  const std::optional<VaryRange> down = ParseVaryRange("X.netflow=10:-10:3", reason);
  ASSERT_TRUE(down);
  // A range may run downwards: the step is (-10 - 10) / 2 = -10, so the middle value is 0.
  EXPECT_EQ(down->Value(1), 0);
  const std::optional<VaryRange> one = ParseVaryRange("X.netflow=5:5:1", reason);
  ASSERT_TRUE(one);
  // With one value there are N - 1 = 0 steps to divide by, so this form is allowed only where FROM
  // equals TO.
  EXPECT_EQ(one->Value(0), 5);
}

TEST(CaseGrid, BadRangesSayWhatIsWrong) {
  // Each fault is named after its WHERE. The last case has two finite ends, but their difference
  // of 2e308 is beyond the largest double, so no step could be worked out.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"P1.diameter", "P1.diameter: a range is WHERE=FROM:TO:N, for example P1.diameter=6:10:5"},
      {"P1.diameter=6:10", "P1.diameter: '6:10' is not FROM:TO:N, for example 6:10:5"},
      {"P1.diameter=6:10:5:2", "P1.diameter: '6:10:5:2' is not FROM:TO:N, for example 6:10:5"},
      {"P1.diameter=a:10:5", "P1.diameter: 'a' is not a number"},
      {"P1.diameter=6::5", "P1.diameter: '' is not a number"},
      {"P1.diameter=6:10:0", "P1.diameter: the number of values '0' is not a whole number from 1"},
      {"P1.diameter=6:10:-3",
       "P1.diameter: the number of values '-3' is not a whole number from 1"},
      {"P1.diameter=6:10:2.5",
       "P1.diameter: the number of values '2.5' is not a whole number from 1"},
      {"P1.diameter=6:10:", "P1.diameter: the number of values '' is not a whole number from 1"},
      {"P1.diameter=6:10:1",
       "P1.diameter: one value cannot run from 6 to 10 (give N of 2 or more, or FROM equal to TO)"},
      {"P1.diameter=-1e308:1e308:3", "P1.diameter: the range from -1e308 to 1e308 is too wide"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_FALSE(ParseVaryRange(c.text, reason)) << c.text;
    EXPECT_EQ(reason, c.reason);
  }
}

// Builds a grid with the ranges in the order given. The parse result is dereferenced unchecked, so
// the texts must be valid ranges.
CaseGrid Grid(std::initializer_list<const char*> texts) {
  CaseGrid g;
  for (const char* t : texts) {
    std::string reason;
    g.ranges.push_back(*ParseVaryRange(t, reason));
  }
  return g;
}

TEST(CaseGrid, TheFirstRangeVariesSlowest) {
  const CaseGrid g = Grid({"A.x=1:2:2", "B.x=10:30:3"});
  ASSERT_EQ(g.CaseCount(), 6);
  std::vector<double> v;
  const std::vector<std::vector<double>> expected{{1, 10}, {1, 20}, {1, 30},
                                                  {2, 10}, {2, 20}, {2, 30}};
  // CaseValues counts cases from 0, unlike the case numbers of a shard. Case 4 takes A's value 4 /
  // 3 = 1 and B's value 4 % 3 = 1, both counted from 0, which gives 2 and 20.
  for (long c = 0; c < 6; ++c) {
    g.CaseValues(c, v);
    EXPECT_EQ(v, expected[static_cast<std::size_t>(c)]) << c;
  }
  // Three ranges of a million values make 1e18 combinations; a count of 0 stands for a grid over
  // the limit.
  EXPECT_EQ(Grid({"A.x=1:2:1000000", "B.x=1:2:1000000", "C.x=1:2:1000000"}).CaseCount(), 0)
      << "more than MaxSweepCases";
}

TEST(CaseGrid, ShardsTakeEveryNthCaseAndTogetherEveryCaseOnce) {
  std::string reason;
  EXPECT_FALSE(ParseShard("0/3", reason));
  EXPECT_EQ(reason, "--shard 0/3: a shard is K/N with K from 1 to N, e.g. 2/8");
  for (const char* bad : {"4/3", "1", "1/0", "a/b", "1/3x", "/3", "-1/3"})
    EXPECT_FALSE(ParseShard(bad, reason)) << bad;

  // The values run from 1 to 7 like the case numbers, so each value shows which case it came from.
  const CaseGrid g = Grid({"A.x=1:7:7"});
  std::vector<long> seen;
  // Shard 1 takes cases 1, 4 and 7, shard 2 takes 2 and 5, shard 3 takes 3 and 6.
  for (long k = 1; k <= 3; ++k) {
    const std::optional<Shard> s = ParseShard(std::to_string(k) + "/3", reason);
    ASSERT_TRUE(s) << reason;
    GridCases cases(g, *s);
    std::vector<double> v;
    long number = 0;
    std::string error;
    long n = 0;
    while (cases.Next(v, number, error)) {
      // Shard k starts at case k and goes on in steps of 3; n counts the cases it has given so
      // far.
      EXPECT_EQ(number, k + 3 * n++);
      EXPECT_EQ(v[0], static_cast<double>(number));
      seen.push_back(number);
    }
    // The count worked out beforehand has to match what was really handed out: 3, 2 and 2.
    EXPECT_EQ(n, s->CasesOf(7));
  }
  // The shards were read one after another, so seen holds 1, 4, 7, 2, 5, 3, 6 until it is sorted;
  // a case missed or taken twice would then show.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<long>{1, 2, 3, 4, 5, 6, 7}));
  // With more shards than cases the later shards are empty, and the count must be 0, not negative.
  EXPECT_EQ((Shard{5, 8}).CasesOf(4), 0);
}

}  // namespace
}  // namespace vorta
