// Fields of the comma-separated tables a study writes.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// The shortest decimal that reads back as the same double ("0.1", "1e-05", "-2.5"), as the JSON
// document of `vorta solve` writes numbers; empty for a value that is not finite.
void AppendCsvNumber(std::string& row, double value);

// A text as one field: quoted (quotes doubled) when it holds a comma, a quote or a line end.
void AppendCsvText(std::string& row, std::string_view text);

}  // namespace vorta
