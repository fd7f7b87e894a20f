/*
 * Turns each fault of the reader into an error finding, with the code looked up from its number
 * and the text extended by what to do.
 */
#include "core/check/inp_error_findings.h"

#include <string>

namespace vorta {

const char* InpErrorCode(int code) {
  switch (code) {
    case inp_error::SameEndNodes: return "same-node";
    case inp_error::UnconnectedNode: return "unlinked-junction";
    case inp_error::UndefinedPattern: return "missing-pattern";
    case inp_error::UndefinedCurve:
    // Both numbers share one code, so a script sees a single word for either fault.
    case inp_error::NoPumpCurve: return "missing-curve";
    case inp_error::PumpCurve: return "pump-curve-rises";
    default: return "input-error";
  }
}

void AddInpErrorFindings(const std::vector<Status>& errors, std::size_t left,
                         std::vector<Finding>& findings) {
  for (const Status& e : errors) {
    const std::string text = InpErrorText(e) + "; mend the file's line and check it again";
    // A fault that names no element becomes a finding about the model, without the item mark.
    findings.push_back(e.element.empty()
                           ? ModelFinding(Severity::Error, InpErrorCode(e.number), text)
                           : ItemFinding(Severity::Error, InpErrorCode(e.number), e.element, text));
  }
  // Added last, because its text points to the faults above it.
  if (left > 0)
    findings.push_back(ModelFinding(
        Severity::Error, "input-error",
        std::to_string(left) + " more faults of the file are not listed; mend those above first"));
}

}  // namespace vorta
