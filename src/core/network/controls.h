// Simple controls ([CONTROLS]): a link opened, closed or given a setting at a time, at a clock
// time, or when a node's level or pressure passes a value. Parsed once from the network's kept
// lines; applied by the extended-period run as EPANET applies them.
//
//   LINK id setting AT TIME t [units]
//   LINK id setting AT CLOCKTIME t [AM/PM]
//   LINK id setting IF NODE id BELOW/ABOVE value
//   ... DISABLED
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/network/network.h"

namespace vorta {

// One problem of a [CONTROLS] or [RULES] line: its line in the file, EPANET's error number
// (201 syntax, 202 illegal number, 203 undefined node, 204 undefined link, 207 a check valve or
// GPV controlled as it cannot be, 211 illegal link setting, 213 illegal option, 221 misplaced
// rule clause) and what is wrong.
struct ControlProblem {
  long line = 0;
  int code = 0;
  std::string text;
};

enum class ControlKind { LowLevel, HighLevel, Timer, TimeOfDay };

// The status a control or rule gives a link.
enum class ControlStatus { Open, Closed, Active };

struct SimpleControl {
  long line = 0;  // in the network file, for reports
  ElementId link = kNone;
  ElementId node = kNone;  // level controls
  ControlKind kind = ControlKind::Timer;
  ControlStatus status = ControlStatus::Active;
  bool hasSetting = false;
  double setting = 0;  // pump speed, or valve setting in the file's units
  long time = 0;       // s (TimeOfDay: seconds after midnight)
  double grade = 0;    // level (tanks) or pressure (junctions), file units
  bool enabled = true;
};

// Splits a line into its tokens (blanks and tabs between; a token in double quotes may hold
// blanks; ';' starts a comment).
std::vector<std::string_view> ControlTokens(std::string_view line);

// True when `keyword` (upper case) begins `text`, letters in any case: EPANET's match().
bool KeywordMatches(std::string_view text, std::string_view keyword);

// Input: the network (its [CONTROLS] lines in net.controls). Output: the controls, and every
// problem of every line in `problems` (the controls of lines with a problem are left out).
std::vector<SimpleControl> ParseSimpleControls(const Network& net,
                                               std::vector<ControlProblem>& problems);

}  // namespace vorta
