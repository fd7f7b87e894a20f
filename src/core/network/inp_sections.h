// The lines of an EPANET input file as EPANET reads them: sections opened by a "[NAME]" header,
// data lines split into at most 40 words at blanks, tabs and line ends, a word that starts with
// a double quote running to the next one (or the line's end), and a ";" starting a comment.
// Lines end in LF, CR LF or a lone CR; a UTF-8 byte-order mark before the first line is
// skipped. Nothing is read after [END].
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorta {

// The sections of EPANET 2.2 and 2.3, in EPANET's own order.
enum class InpSection : std::uint8_t {
  Title,
  Junctions,
  Reservoirs,
  Tanks,
  Pipes,
  Pumps,
  Valves,
  Controls,
  Rules,
  Demands,
  Sources,
  Emitters,
  Patterns,
  Curves,
  Quality,
  Status,
  Roughness,
  Energy,
  Reactions,
  Mixing,
  Report,
  Times,
  Options,
  Coordinates,
  Vertices,
  Labels,
  Backdrop,
  Tags,
  Leakage,
  End,
  None  // before the first header, or after a header EPANET does not know
};

// "JUNCTIONS" (no brackets); "" for None.
std::string_view InpSectionName(InpSection section);

// The section a header word opens, as EPANET matches it: the word starts with "[JUNCTIONS]" in
// any letter case. None when it names no section.
InpSection InpSectionOfHeader(std::string_view word);

// EPANET reads at most this many words of a line, and lines of at most this many characters.
inline constexpr int kMaxInpWords = 40;
inline constexpr std::size_t kMaxInpLineLength = 1023;
// EPANET keeps at most this many characters of a comment.
inline constexpr std::size_t kMaxInpComment = 255;

// One line's words and comment, viewing the text of the line.
struct InpWords {
  std::array<std::string_view, kMaxInpWords> word;
  int count = 0;
  std::string_view comment;  // the text after ';' (at most kMaxInpComment characters)
  bool hasComment = false;
  std::string_view data;  // the text before ';', blanks around it removed
};

// Splits one line (without its line end) into words, as EPANET's gettokens does.
void SplitInpLine(std::string_view line, InpWords& out);

// Walks the lines of a file's text: LF, CR LF and CR end a line; a byte-order mark at the
// start is skipped.
class InpLineCursor {
 public:
  explicit InpLineCursor(std::string_view text);
  // The next line without its line end; false at the end of the text.
  bool Next(std::string_view& line);
  long Number() const { return number_; }      // 1-based number of the line last given
  std::size_t Offset() const { return pos_; }  // where the next line starts

 private:
  static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t nextLf_ = kUnknown;  // where the next LF is (the text's size when none is left)
  long number_ = 0;
};

}  // namespace vorta
