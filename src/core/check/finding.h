// A finding of the model review: one fault or remark about the model or its solution, with the
// item and/or node it is about and what to do. The review returns every finding it has at once.
//
// `code` is a stable word a script can act on ("zero-diameter", "island"); `item` is an
// equipment name and `node` a node name (code page 437, as in the model), each empty where the
// finding is not about one (`hasItem` / `hasNode` tell an empty name from none); `text` says
// what is wrong and then, after "; ", what to do.
#pragma once

#include <string>
#include <vector>

namespace vorta {

enum class Severity {
  Error,    // the model cannot be compiled or solved, or its solution is not one
  Warning,  // the model solves, but something in it or in its answer is likely wrong
  Note,     // worth knowing; nothing needs doing
};

struct Finding {
  Severity severity = Severity::Error;
  std::string code;
  std::string item;
  std::string node;
  std::string text;
  bool hasItem = false;
  bool hasNode = false;
  bool operator==(const Finding&) const = default;
};

// "error", "warning", "note".
const char* SeverityName(Severity severity);

// How many of `findings` have `severity`.
int CountFindings(const std::vector<Finding>& findings, Severity severity);

// Findings built one at a time by the checks: about the model as a whole, an item, a node, or
// an item at a node.
Finding ModelFinding(Severity severity, std::string code, std::string text);
Finding ItemFinding(Severity severity, std::string code, std::string item, std::string text);
Finding NodeFinding(Severity severity, std::string code, std::string node, std::string text);
Finding ItemNodeFinding(Severity severity, std::string code, std::string item, std::string node,
                        std::string text);

}  // namespace vorta
