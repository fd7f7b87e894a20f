/*
 * Turns a network's kept control lines into SimpleControl records. A line is cut into tokens that
 * are views into its text, then checked from left to right by position: link, setting, then the
 * time or the node's level. The first check that fails records one problem and drops the line, and
 * reading goes on with the next. Links and nodes are found by name, so the network's tables must
 * be complete before the parse.
 */
#include "core/network/controls.h"

#include <charconv>
#include <cmath>

#include "core/network/inp_values.h"

namespace vorta {

namespace {

constexpr long kSecondsPerDay = 86400;

std::string Unquoted(std::string_view token) {
  // The size test keeps a lone quote from serving as both ends; it comes back unchanged.
  if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
    token = token.substr(1, token.size() - 2);
  return std::string(token);
}

}  // namespace

bool KeywordMatches(std::string_view text, std::string_view keyword) {
  return InpMatch(text, keyword);
}

std::vector<std::string_view> ControlTokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ';') break;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    std::size_t start = i;
    if (c == '"') {
      std::size_t close = line.find('"', i + 1);
      // A quoted token keeps its quotes, which Unquoted strips before a lookup. Without a closing
      // quote the token runs to the end of the line, a ';' included.
      i = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ';' &&
             line[i] != '\r' && line[i] != '\n')
        ++i;
    }
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

std::vector<SimpleControl> ParseSimpleControls(const Network& net,
                                               std::vector<ControlProblem>& problems) {
  std::vector<SimpleControl> controls;
  for (const KeptLine& kept : net.controls) {
    std::vector<std::string_view> tok = ControlTokens(kept.text);
    if (tok.empty()) continue;
    auto fail = [&](int code, std::string text) {
      problems.push_back({kept.line, code, std::move(text)});
    };
    std::size_t n = tok.size();
    // The checks below read up to tok[5] without a further test, so shorter lines must stop here.
    if (n < 6) {
      fail(201,
           "a control needs LINK id setting AT TIME t, AT CLOCKTIME t or IF NODE id ABOVE/BELOW "
           "value");
      continue;
    }
    SimpleControl c;
    c.line = kept.line;
    // Dropping DISABLED from the count keeps it from being read as a time's unit: in "LINK P1 OPEN
    // AT TIME 5 DISABLED" n falls from 7 to 6, and no unit is passed on.
    if (KeywordMatches(tok[n - 1], "DISABLED")) {
      c.enabled = false;
      --n;
    }
    c.link = FindLink(net, Unquoted(tok[1]));
    if (c.link == kNone) {
      fail(204, "undefined link " + Unquoted(tok[1]));
      continue;
    }
    const Link& link = net.links[static_cast<std::size_t>(c.link)];
    const bool isPump = link.kind == LinkKind::Pump;
    const bool isPipe = link.kind == LinkKind::Pipe;
    const bool isGpv = link.kind == LinkKind::Valve && link.valveKind == ValveKind::GPV;
    if (isPipe && link.checkValve) {
      fail(207, "check valve " + link.name + " cannot be controlled");
      continue;
    }
    // For a pump OPEN and CLOSED are speeds 1 and 0, which the test after this chain turns back
    // into the same status.
    if (KeywordMatches(tok[2], "OPEN")) {
      c.status = ControlStatus::Open;
      if (isPump) c.hasSetting = true, c.setting = 1.0;
    } else if (KeywordMatches(tok[2], "CLOSED")) {
      c.status = ControlStatus::Closed;
      if (isPump) c.hasSetting = true, c.setting = 0.0;
    } else if (isGpv) {
      fail(207, "GPV " + link.name + " takes OPEN or CLOSED only");
      continue;
    } else if (double v = 0; InpNumberOf(tok[2], v)) {
      c.hasSetting = true;
      c.setting = v;
    } else {
      fail(202, "illegal setting " + std::string(tok[2]));
      continue;
    }
    // For pumps and pipes the number decides the status: 0 closes, 1.2 opens. A valve given a
    // number stays Active.
    if ((isPump || isPipe) && c.hasSetting) {
      if (c.setting < 0.0) {
        fail(211, "illegal link setting " + std::string(tok[2]));
        continue;
      }
      c.status = c.setting == 0.0 ? ControlStatus::Closed : ControlStatus::Open;
    }
    if (KeywordMatches(tok[4], "TIME")) {
      c.kind = ControlKind::Timer;
    } else if (KeywordMatches(tok[4], "CLOCKTIME")) {
      c.kind = ControlKind::TimeOfDay;
    } else {
      if (n < 8) {
        fail(201, "a level control needs IF NODE id ABOVE/BELOW value");
        continue;
      }
      c.node = FindNode(net, Unquoted(tok[5]));
      if (c.node == kNone) {
        fail(203, "undefined node " + Unquoted(tok[5]));
        continue;
      }
      if (KeywordMatches(tok[6], "BELOW")) {
        c.kind = ControlKind::LowLevel;
      } else if (KeywordMatches(tok[6], "ABOVE")) {
        c.kind = ControlKind::HighLevel;
      } else {
        fail(213, "illegal option " + std::string(tok[6]) + " (ABOVE or BELOW)");
        continue;
      }
    }
    if (c.kind == ControlKind::Timer || c.kind == ControlKind::TimeOfDay) {
      const double hours = InpHours(tok[5], n >= 7 ? tok[6] : std::string_view());
      if (hours < 0.0) {
        fail(213, "illegal time " + std::string(tok[5]));
        continue;
      }
      // Fractions of a second are cut off. 1.5 hours become 5400 s; a clock time of 25 hours,
      // 90000 s, wraps to 3600.
      c.time = static_cast<long>(3600.0 * hours);
      if (c.kind == ControlKind::TimeOfDay) c.time %= kSecondsPerDay;
    } else if (!InpNumberOf(tok[7], c.grade)) {
      fail(202, "illegal number " + std::string(tok[7]));
      continue;
    }
    controls.push_back(c);
  }
  return controls;
}

}  // namespace vorta
