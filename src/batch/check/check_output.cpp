/*
 * Turns a list of findings into text lines with a closing count, or into a JSON document. Both
 * writers pass names and texts through small helpers that are told the encoding: code page 437 is
 * converted, while UTF-8 goes through as it is, since a second conversion would garble its
 * non-ASCII letters. The counts come from the whole list in both forms, so findings left out of
 * the lines are still counted.
 */
#include "batch/check/check_output.h"

#include <ostream>

#include "batch/solve/solve_json.h"
#include "platform/cp437.h"

namespace vorta {
namespace {

std::string Shown(const std::string& text, FindingNames names) {
  return names == FindingNames::Utf8 ? text : Cp437StringToUtf8(text);
}

std::string ShownName(const std::string& name, FindingNames names) {
  return name.empty() ? "\"\"" : Shown(name, names);
}

// The callers add no quotes around the result, because the other choice in the same place is a
// bare null.
std::string Json(const std::string& text, FindingNames names) {
  return names == FindingNames::Utf8 ? JsonUtf8Text(text) : JsonText(text);
}

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string FindingWhere(const Finding& f, FindingNames names) {
  // The case with both must come first, as either single test would also match and drop half of
  // the place. The flags decide, not the names, so an item with a blank name still counts as an
  // item.
  if (f.hasItem && f.hasNode) return ShownName(f.item, names) + " at " + ShownName(f.node, names);
  if (f.hasItem) return ShownName(f.item, names);
  if (f.hasNode) return ShownName(f.node, names);
  return names == FindingNames::Utf8 ? "network" : "model";
}

void WriteFindingLines(const std::vector<Finding>& findings, std::ostream& out, bool errorsOnly,
                       FindingNames names) {
  for (const Finding& f : findings)
    if (!errorsOnly || f.severity == Severity::Error)
      out << SeverityName(f.severity) << ' ' << f.code << ' ' << FindingWhere(f, names) << ": "
          << Shown(f.text, names) << "\n";
  out << Counted(CountFindings(findings, Severity::Error), "error", "errors") << ", "
      << Counted(CountFindings(findings, Severity::Warning), "warning", "warnings") << ", "
      << Counted(CountFindings(findings, Severity::Note), "note", "notes") << "\n";
}

void WriteFindingsJson(const std::vector<Finding>& findings, std::ostream& out,
                       FindingNames names) {
  out << "{\n  \"findings\": [";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    // The separator goes before each entry, so no comma follows the last one, which JSON forbids.
    out << (i == 0 ? "\n" : ",\n");
    out << "    {\"severity\": \"" << SeverityName(f.severity) << "\", \"code\": \"" << f.code
        << "\", \"item\": " << (f.hasItem ? Json(f.item, names) : "null")
        << ", \"node\": " << (f.hasNode ? Json(f.node, names) : "null")
        << ", \"text\": " << Json(f.text, names) << "}";
  }
  // An empty list closes on the line it opened on, as [].
  out << (findings.empty() ? "],\n" : "\n  ],\n");
  out << "  \"errors\": " << CountFindings(findings, Severity::Error) << ",\n";
  out << "  \"warnings\": " << CountFindings(findings, Severity::Warning) << ",\n";
  out << "  \"notes\": " << CountFindings(findings, Severity::Note) << "\n}\n";
}

}  // namespace vorta
