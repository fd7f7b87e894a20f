/*
 * Walks the text of an input file line by line, cuts each line into words and a comment, and
 * matches header words to sections. Nothing is copied: lines, words and comments are views into
 * the caller's text, which must outlive them. The cursor carries the only state between calls; the
 * splitter overwrites the result it is handed.
 */
#include "core/network/inp_sections.h"

#include <algorithm>
#include <cstring>

namespace vorta {
namespace {

// Indexed by the value of InpSection, so both lists must keep the same order; names stay in
// capitals because only the file's side is raised to upper case.
constexpr std::string_view kSectionNames[] = {
    "TITLE",     "JUNCTIONS", "RESERVOIRS", "TANKS",   "PIPES",     "PUMPS",
    "VALVES",    "CONTROLS",  "RULES",      "DEMANDS", "SOURCES",   "EMITTERS",
    "PATTERNS",  "CURVES",    "QUALITY",    "STATUS",  "ROUGHNESS", "ENERGY",
    "REACTIONS", "MIXING",    "REPORT",     "TIMES",   "OPTIONS",   "COORDINATES",
    "VERTICES",  "LABELS",    "BACKDROP",   "TAGS",    "LEAKAGE",   "END"};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool Separator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// None is 30, one past the table's last index, and so gives the empty view.
std::string_view InpSectionName(InpSection section) {
  const auto i = static_cast<std::size_t>(section);
  return i < std::size(kSectionNames) ? kSectionNames[i] : std::string_view();
}

InpSection InpSectionOfHeader(std::string_view word) {
  for (std::size_t i = 0; i < std::size(kSectionNames); ++i) {
    const std::string_view name = kSectionNames[i];
    // The length test comes first so that both bracket lookups stay in range. Text after the
    // bracket is ignored: "[pipes]x" opens Pipes.
    if (word.size() < name.size() + 2 || word[0] != '[' || word[name.size() + 1] != ']') continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) same = Upper(word[k + 1]) == name[k];
    if (same) return static_cast<InpSection>(i);
  }
  return InpSection::None;
}

// Entries of `word` from `count` on keep views of earlier lines, so read only below `count`.
void SplitInpLine(std::string_view line, InpWords& out) {
  out.count = 0;
  out.hasComment = false;
  out.comment = {};
  if (const std::size_t semi = line.find(';'); semi != std::string_view::npos) {
    out.hasComment = true;
    out.comment = line.substr(semi + 1, kMaxInpComment);
    // The cut comes before quotes are looked at, so a semicolon inside quotes also starts the
    // comment.
    line = line.substr(0, semi);
  }
  std::size_t first = 0, last = line.size();
  while (first < last && Separator(line[first])) ++first;
  while (last > first && Separator(line[last - 1])) --last;
  out.data = line.substr(first, last - first);

  std::size_t i = first;
  while (i < last && out.count < kMaxInpWords) {
    if (Separator(line[i])) {
      ++i;
      continue;
    }
    std::size_t end;
    if (line[i] == '"') {
      ++i;
      end = line.find('"', i);
      if (end == std::string_view::npos || end > last) end = last;
      out.word[static_cast<std::size_t>(out.count++)] = line.substr(i, end - i);
      // Steps over the closing quote, so `"a b"c` gives two words, and `""` gives an empty one
      // that still counts.
      i = end + 1;
    } else {
      end = i;
      while (end < last && !Separator(line[end])) ++end;
      out.word[static_cast<std::size_t>(out.count++)] = line.substr(i, end - i);
      i = end;
    }
  }
}

InpLineCursor::InpLineCursor(std::string_view text) : text_(text) {
  if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

bool InpLineCursor::Next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const char* base = text_.data();
  const std::size_t size = text_.size();
  // The line ends at the first LF or CR: the next LF (kept from line to line, so that a file of
  // CR line ends is not searched to its end for each line), then a CR before it.
  if (nextLf_ == kUnknown || nextLf_ < pos_) {
    const void* lf = std::memchr(base + pos_, '\n', size - pos_);
    nextLf_ = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : size;
  }
  const void* cr = std::memchr(base + pos_, '\r', nextLf_ - pos_);
  std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - base) : nextLf_;
  line = text_.substr(pos_, end - pos_);
  // For "a\r\nb" the line ends at 1, `end` moves to 2 and the next line starts at 3, with no empty
  // line between.
  if (end < size && base[end] == '\r' && end + 1 < size && base[end + 1] == '\n') ++end;
  pos_ = std::min(size, end + 1);
  ++number_;
  return true;
}

}  // namespace vorta
