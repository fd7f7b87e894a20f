/*
 * Turns the text of an EPANET input file into sections of tokenised lines, without interpreting
 * the fields. ReadInpSections walks the text once, splitting each line into data and comment,
 * passing the data to InpTokens and appending the result to the latest section. It stops at the
 * first problem, leaving in the output the sections gathered so far. UpperAscii makes section
 * names case-insensitive, and InpNumberValue is a separate strict test for a numeric token.
 */
#include "core/interop/inp_reader.h"

#include <charconv>
#include <cmath>

namespace vorta::epanet {
namespace {

// Every section EPANET 2.2 and 2.3 know.
constexpr std::string_view KnownSections[] = {
    "TITLE",     "JUNCTIONS", "RESERVOIRS", "TANKS",    "PIPES",    "PUMPS",
    "VALVES",    "TAGS",      "DEMANDS",    "STATUS",   "PATTERNS", "CURVES",
    "CONTROLS",  "RULES",     "ENERGY",     "EMITTERS", "QUALITY",  "SOURCES",
    "REACTIONS", "MIXING",    "TIMES",      "REPORT",   "OPTIONS",  "COORDINATES",
    "VERTICES",  "LABELS",    "BACKDROP",   "LEAKAGE",  "END"};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The whole token must be a finite number: "12ft", "inf" and an empty token all fail. As
// from_chars can store a value before a later check fails, use the result only when this returns
// true.
bool InpNumberValue(const std::string& token, double& value) {
  const char* first = token.data();
  const char* last = first + token.size();
  // from_chars accepts a leading minus but not a plus, so "+5" would fail without this step.
  if (first != last && *first == '+') ++first;
  const std::from_chars_result r = std::from_chars(first, last, value);
  return r.ec == std::errc() && r.ptr == last && std::isfinite(value) && first != last;
}

std::vector<std::string> InpTokens(std::string_view data) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < data.size()) {
    while (i < data.size() && Blank(data[i])) ++i;
    if (i >= data.size()) break;
    std::string token;
    // Only a quote that starts a token groups blanks: "A B" in quotes is one token, and an empty
    // pair gives an empty token.
    if (data[i] == '"') {
      std::size_t close = data.find('"', i + 1);
      if (close == std::string_view::npos) close = data.size();
      token = std::string(data.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      while (i < data.size() && !Blank(data[i])) token += data[i++];
    }
    tokens.push_back(token);
  }
  return tokens;
}

bool ReadInpSections(std::string_view text, std::vector<InpSection>& sections,
                     InpProblem& problem) {
  sections.clear();
  int number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;

    InpLine parsed;
    parsed.number = number;
    std::string data;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      // A semicolon inside quotes is data, so a quoted name may contain one. Quotes after the
      // comment starts are not counted.
      if (line[i] == ';' && !quoted) {
        parsed.comment = std::string(line.substr(i + 1));
        while (!parsed.comment.empty() && Blank(parsed.comment.back())) parsed.comment.pop_back();
        break;
      }
      data += line[i];
    }
    if (quoted) {
      problem = {number, "a double quote is not closed"};
      return false;
    }
    parsed.tokens = InpTokens(data);

    if (!parsed.tokens.empty() && parsed.tokens[0].starts_with("[")) {
      const std::string header = parsed.tokens[0];
      const std::size_t close = header.find(']');
      if (close == std::string::npos) {
        problem = {number, "section header " + header + " has no closing bracket"};
        return false;
      }
      const std::string name = UpperAscii(header.substr(1, close - 1));
      bool known = false;
      for (std::string_view k : KnownSections) known = known || name == k;
      if (!known) {
        problem = {number, "unknown section [" + name + "]: EPANET input files have none such"};
        return false;
      }
      // Whatever follows [END] is not read, and a file without it is accepted too.
      if (name == "END") return true;
      // A repeated header adds another entry of the same name, so callers must expect duplicates.
      sections.push_back({name, number, {}});
      continue;
    }
    // Comment-only lines inside a section are kept, since VORTA's notes can stand on such lines.
    if (parsed.tokens.empty() && parsed.comment.empty()) continue;
    if (sections.empty()) {
      if (parsed.tokens.empty()) continue;  // a comment before the first section
      problem = {number,
                 "data before the first section: an EPANET input file starts with a "
                 "section such as [JUNCTIONS]"};
      return false;
    }
    sections.back().lines.push_back(std::move(parsed));
  }
  return true;
}

}  // namespace vorta::epanet
