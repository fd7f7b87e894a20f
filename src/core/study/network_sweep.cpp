/*
 * Plugs the network case solver into the general sweep: RunCaseSweep has each thread make a
 * worker, which turns a case's values into one CSV line. The heading is built separately from the
 * same plan, so its columns and those of the rows must keep the same order: values first, then
 * figures.
 */
#include "core/study/network_sweep.h"

#include <memory>

#include "core/study/csv_fields.h"
#include "core/study/network_case_solve.h"

namespace vorta {
namespace {

class NetworkCaseWorker : public CaseWorker {
 public:
  // Keeps a reference to the plan but copies the network, so the plan and its base must outlive
  // the worker, and edits by one thread stay out of the others' networks.
  explicit NetworkCaseWorker(const NetworkSweepPlan& plan) : plan_(plan), ws_(*plan.base) {}
  CaseStatus Solve(const std::vector<double>& values, long number, std::string& row) override {
    const CaseOutcome outcome =
        SolveNetworkCase(*plan_.base, plan_.targets, plan_.labels, values, plan_.solve, ws_);
    row.clear();
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (j > 0) row += ',';
      AppendCsvNumber(row, values[j]);
    }
    // The base network can stand in for the worker's copy here, since SolveNetworkCase has already
    // put the edited values back.
    AppendNetworkFigures(row, plan_.figures, *plan_.base, number, outcome, ws_.solution,
                         ws_.summary);
    row += '\n';
    return outcome.status;
  }

 private:
  const NetworkSweepPlan& plan_;
  NetworkCaseWorkspace ws_;
};

}  // namespace

std::string NetworkSweepHeading(const NetworkSweepPlan& plan) {
  std::string heading;
  for (std::size_t j = 0; j < plan.targets.size(); ++j) {
    if (j > 0) heading += ',';
    const std::string_view unit = NetworkEditUnit(*plan.base, plan.targets[j].field);
    AppendCsvText(heading, unit.empty() ? plan.labels[j]
                                        : plan.labels[j] + " [" + std::string(unit) + "]");
  }
  for (const NetworkFigure& f : plan.figures) {
    heading += ',';
    AppendCsvText(heading, NetworkFigureHeading(f));
  }
  return heading;
}

SweepCounts RunNetworkSweep(const NetworkSweepPlan& plan, CaseSource& source,
                            const std::function<bool(const std::string&)>& row,
                            const std::function<void(long)>& done) {
  // Capturing the plan by reference holds because RunCaseSweep joins its threads before it
  // returns.
  return RunCaseSweep(
      plan.threads, source, [&plan] { return std::make_unique<NetworkCaseWorker>(plan); }, row,
      done);
}

}  // namespace vorta
