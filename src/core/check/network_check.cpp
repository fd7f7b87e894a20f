/*
 * Runs the four data checks into one shared list and then sorts it by severity, so the order of
 * the calls decides the order within a severity.
 */
#include "core/check/network_check.h"

#include <algorithm>

#include "core/check/coordinate_checks.h"
#include "core/check/network_connectivity_checks.h"
#include "core/check/network_reference_checks.h"
#include "core/check/network_value_checks.h"

namespace vorta {

void OrderFindings(std::vector<Finding>& findings) {
  // The comparison sees the severity alone, so stability keeps equal findings in the order they
  // were appended.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return static_cast<int>(a.severity) < static_cast<int>(b.severity);
  });
}

std::vector<Finding> CheckNetworkData(const Network& net) {
  std::vector<Finding> findings;
  CheckNetworkConnectivity(net, findings);
  CheckNetworkValues(net, findings);
  CheckNetworkReferences(net, findings);
  CheckCoordinates(net, findings);
  OrderFindings(findings);
  return findings;
}

}  // namespace vorta
