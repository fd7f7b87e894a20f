/*
 * Runs the checks in a fixed order over one shared list, then sorts it by severity. The last two
 * stages are gated on the error count, so an error found by the value ranges also keeps the solve
 * from starting.
 */
#include "core/check/model_check.h"

#include <algorithm>

#include "core/check/duplicate_name_checks.h"
#include "core/check/item_data_checks.h"
#include "core/check/liquid_checks.h"
#include "core/check/network_shape_checks.h"
#include "core/check/solve_review.h"
#include "core/check/value_range_checks.h"

namespace vorta {

std::vector<Finding> CheckModel(const NetworkModel& model, const CheckOptions& options) {
  std::vector<Finding> findings;
  CheckNetworkShape(model, findings);
  CheckDuplicateNames(model, findings);
  CheckItemData(model, findings);
  CheckLiquid(model, findings);
  // What no other check explains but the solve would refuse.
  if (CountFindings(findings, Severity::Error) == 0) CheckValueRanges(model, findings);
  if (options.solve && CountFindings(findings, Severity::Error) == 0)
    ReviewSolve(model, options, findings);
  // The sort must be stable, or findings of equal severity would lose the order in which the
  // checks appended them.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return static_cast<int>(a.severity) < static_cast<int>(b.severity);
  });
  return findings;
}

}  // namespace vorta
