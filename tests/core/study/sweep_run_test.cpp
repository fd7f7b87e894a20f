// The sweep runner: rows in case order, a sink that stops the sweep, a source that fails.
#include "core/study/sweep_run.h"

#include <gtest/gtest.h>

#include "core/files/model_file.h"

namespace vorta {
namespace {

// Cases 1..count with the valve V3's Cv rising; a fault after `failAfter` cases when given.
class CountingCases : public CaseSource {
 public:
  // The default of -1 means no fault, since next_ starts at 0 and only rises.
  CountingCases(long count, long failAfter = -1) : count_(count), failAfter_(failAfter) {}
  bool Next(std::vector<double>& values, long& number, std::string& error) override {
    // A fault and a plain end both return false; only the fault sets the error text. With
    // failAfter 40, cases 1 to 40 are delivered and the next call fails.
    if (next_ == failAfter_) {
      error = "case file line 9: broken";
      return false;
    }
    if (next_ >= count_) return false;
    number = ++next_;
    values = {20 + 0.1 * static_cast<double>(number)};
    return true;
  }

 private:
  long count_, failAfter_, next_ = 0;
};

// The plan points to the model inside the same object, so a copied Fixture would still refer to
// the first one's model. The model is read before the names are looked up in it.
struct Fixture {
  NetworkModel base;
  SweepPlan plan;
  Fixture(int threads) {
    Status error;
    EXPECT_TRUE(
        (error = ReadModelFile(std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT", base))
            .ok());
    std::string reason;
    plan.base = &base;
    plan.targets = {*FindEditTarget(base, "V3.cv", reason)};
    plan.labels = {"V3.cv"};
    plan.figures = {*ParseFigure(base, "case", reason), *ParseFigure(base, "converged", reason)};
    plan.threads = threads;
  }
};

TEST(SweepRun, RowsComeInCaseOrderWhateverTheThreads) {
  for (int threads : {1, 3, 8}) {
    Fixture f(threads);
    CountingCases cases(300);  // more than the window of 32 rows a thread
    long expected = 0;
    const SweepCounts counts = RunSweep(f.plan, cases, [&](const std::string& row) {
      ++expected;
      // The text up to the first comma is the Cv of the case, 20.1 for case 1; the rest must be
      // the case number and yes.
      EXPECT_EQ(row.substr(row.find(',') + 1), std::to_string(expected) + ",yes\n");
      return true;
    });
    EXPECT_EQ(expected, 300);
    EXPECT_EQ(counts.converged, 300);
    EXPECT_FALSE(counts.stopped);
    EXPECT_EQ(counts.sourceError, "");
  }
}

TEST(SweepRun, ASinkThatFailsStopsTheSweep) {
  Fixture f(4);
  CountingCases cases(1000);
  long rows = 0;
  const SweepCounts counts =
      RunSweep(f.plan, cases, [&](const std::string&) { return ++rows < 5; });
  EXPECT_TRUE(counts.stopped);
  EXPECT_EQ(rows, 5);
}

TEST(SweepRun, ASourceFaultEndsTheSweepAfterTheRowsBeforeIt) {
  Fixture f(4);
  CountingCases cases(100, 40);
  long rows = 0;
  const SweepCounts counts = RunSweep(f.plan, cases, [&](const std::string&) {
    ++rows;
    return true;
  });
  EXPECT_EQ(rows, 40);
  EXPECT_EQ(counts.sourceError, "case file line 9: broken");
}

}  // namespace
}  // namespace vorta
