#include "batch/check/check_output.h"

#include <ostream>

#include "batch/solve/solve_json.h"
#include "platform/cp437.h"

namespace vorta {
namespace {

std::string ShownName(const std::string& cp437) {
  return cp437.empty() ? "\"\"" : Cp437StringToUtf8(cp437);
}

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string FindingWhere(const Finding& f) {
  if (f.hasItem && f.hasNode) return ShownName(f.item) + " at " + ShownName(f.node);
  if (f.hasItem) return ShownName(f.item);
  if (f.hasNode) return ShownName(f.node);
  return "model";
}

void WriteFindingLines(const std::vector<Finding>& findings, std::ostream& out, bool errorsOnly) {
  for (const Finding& f : findings)
    if (!errorsOnly || f.severity == Severity::Error)
      out << SeverityName(f.severity) << ' ' << f.code << ' ' << FindingWhere(f) << ": "
          << Cp437StringToUtf8(f.text) << "\n";
  out << Counted(CountFindings(findings, Severity::Error), "error", "errors") << ", "
      << Counted(CountFindings(findings, Severity::Warning), "warning", "warnings") << ", "
      << Counted(CountFindings(findings, Severity::Note), "note", "notes") << "\n";
}

void WriteFindingsJson(const std::vector<Finding>& findings, std::ostream& out) {
  out << "{\n  \"findings\": [";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    out << (i == 0 ? "\n" : ",\n");
    out << "    {\"severity\": \"" << SeverityName(f.severity) << "\", \"code\": \"" << f.code
        << "\", \"item\": " << (f.hasItem ? JsonText(f.item) : "null")
        << ", \"node\": " << (f.hasNode ? JsonText(f.node) : "null")
        << ", \"text\": " << JsonText(f.text) << "}";
  }
  out << (findings.empty() ? "],\n" : "\n  ],\n");
  out << "  \"errors\": " << CountFindings(findings, Severity::Error) << ",\n";
  out << "  \"warnings\": " << CountFindings(findings, Severity::Warning) << ",\n";
  out << "  \"notes\": " << CountFindings(findings, Severity::Note) << "\n}\n";
}

}  // namespace vorta
