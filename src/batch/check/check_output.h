// How `vorta check` writes its findings: one line each, `SEVERITY CODE WHERE: TEXT`, or one
// JSON document. Names (code page 437 in the model) are written as UTF-8.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/check/finding.h"

namespace vorta {

// How the names and texts of findings are held: in the PC character set (a model's) or as UTF-8
// already (a network file's, through NameText).
enum class FindingNames { Cp437, Utf8 };

// WHERE of a finding: "P3 at J2", "P3", "J2", or "model" for a finding about neither; a blank
// name is written "".
std::string FindingWhere(const Finding& finding, FindingNames names = FindingNames::Cp437);

// One line per finding (per error only with `errorsOnly`), then a line counting them all ("1
// error, 2 warnings, 0 notes").
void WriteFindingLines(const std::vector<Finding>& findings, std::ostream& out,
                       bool errorsOnly = false, FindingNames names = FindingNames::Cp437);

// {"findings": [{"severity", "code", "item", "node", "text"}], "errors": N, "warnings": N,
// "notes": N}; item and node are null where the finding is not about one.
void WriteFindingsJson(const std::vector<Finding>& findings, std::ostream& out,
                       FindingNames names = FindingNames::Cp437);

}  // namespace vorta
