// The lines of an EPANET input file as EPANET reads them: sections opened by "[NAME]", data
// lines split into tokens at blanks and tabs (text between double quotes is one token), a ";"
// starting a comment, any letter case in keywords, nothing read after [END].
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorta::epanet {

struct InpLine {
  int number = 0;                   // 1-based line of the file
  std::vector<std::string> tokens;  // the data before any ";"
  std::string comment;              // the text after ";" (without it), or empty
};

struct InpSection {
  std::string name;            // upper case, without brackets: "JUNCTIONS"
  int line = 0;                // where its header stands
  std::vector<InpLine> lines;  // data lines, and comment-only lines (no tokens) kept for notes
};

struct InpProblem {
  int line = 0;  // 0: not about one line
  std::string text;
};

// Input: the file's text (one byte per character). Output: its sections in file order, or the
// first problem: an unknown section, data before the first section, a section header without
// its closing bracket, a quote left open.
bool ReadInpSections(std::string_view text, std::vector<InpSection>& sections, InpProblem& problem);

// The tokens of a line's data (or of a comment): split at blanks and tabs, text between double
// quotes one token without its quotes.
std::vector<std::string> InpTokens(std::string_view data);

// Upper case of ASCII letters, for comparing keywords.
std::string UpperAscii(std::string_view text);

// The numeric value of a whole token ("12", "-1.5e3", ".5"); false when the token is not a
// number in full or not finite.
bool InpNumberValue(const std::string& token, double& value);

}  // namespace vorta::epanet
