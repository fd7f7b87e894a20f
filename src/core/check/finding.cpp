/*
 * Builds, names and counts the findings that the checks append to their lists. The builders are
 * layered: the one for the whole model fills severity, code and text, and the others call it and
 * add their item or node, so a field common to all findings is set in one place.
 */
#include "core/check/finding.h"

#include <algorithm>
#include <utility>

namespace vorta {

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
  }
  // Reached only by a value outside the enumerators.
  return "error";
}

int CountFindings(const std::vector<Finding>& findings, Severity severity) {
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(),
                    [severity](const Finding& f) { return f.severity == severity; }));
}

Finding ModelFinding(Severity severity, std::string code, std::string text) {
  Finding f;
  f.severity = severity;
  f.code = std::move(code);
  f.text = std::move(text);
  return f;
}

Finding ItemFinding(Severity severity, std::string code, std::string item, std::string text) {
  Finding f = ModelFinding(severity, std::move(code), std::move(text));
  f.item = std::move(item);
  // Set even when the name is empty, so that a nameless item still counts as one.
  f.hasItem = true;
  return f;
}

Finding NodeFinding(Severity severity, std::string code, std::string node, std::string text) {
  Finding f = ModelFinding(severity, std::move(code), std::move(text));
  f.node = std::move(node);
  f.hasNode = true;
  return f;
}

Finding ItemNodeFinding(Severity severity, std::string code, std::string item, std::string node,
                        std::string text) {
  Finding f = ItemFinding(severity, std::move(code), std::move(item), std::move(text));
  f.node = std::move(node);
  f.hasNode = true;
  return f;
}

}  // namespace vorta
