// The faults the .inp reader found in a network file, as findings of the review: one error per
// fault, about the element its line names, coded by what EPANET's error number means where the
// review has a code of its own for it (a link whose ends are one node, a junction without a link,
// a pattern or curve that is missing, a pump curve that does not fall), `input-error` otherwise.
#pragma once

#include <vector>

#include "core/check/finding.h"
#include "core/network/inp_errors.h"

namespace vorta {

// The code of a reader fault with EPANET's error number `code`.
const char* InpErrorCode(int code);

// Appends one finding per fault, in file order. `left` faults beyond those listed (the reader's
// limit) add one more, about the file.
void AddInpErrorFindings(const std::vector<Status>& errors, std::size_t left,
                         std::vector<Finding>& findings);

}  // namespace vorta
