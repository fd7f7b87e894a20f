// The printed page both reports are written on: a line built from items placed at columns, the
// count of lines left on the page, the page heading with the report titles and the page break.
// Finished lines (with their line end) go to a line output: the printer device in the program,
// a string or stream in the batch commands and the tests.
//
// Placing an item at column c (column 1 is the left margin) pads the line with blanks up to
// column c. A line that already holds c characters or more has reached the column: it is ended
// and the item starts at column c of the next line. Such a continuation line does not count
// against LinesLeft; every other ended line counts one.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vorta {

struct NetworkModel;

inline constexpr int PageLines = 60;
inline constexpr std::string_view LineEnd = "\r\n";
inline constexpr char FormFeedChar = '\f';

using LineOutput = std::function<void(std::string_view bytes)>;

class ReportPage {
 public:
  // The titles are taken from the model as they are now; LinesLeft starts at a full page.
  ReportPage(const NetworkModel& titles, LineOutput output);

  int LinesLeft = PageLines;

  // Places text at a column; control characters in it are shown as '?' (core/model/
  // visible_text.h), so a name cannot send a printer or a terminal commands.
  void Place(int column, std::string_view text);
  // Places the number text of a value followed by one blank.
  void PlaceNumber(int column, double value);
  // Places the number text of a value cut to k characters (CutNumberText), without the blank.
  void PlaceNumberCut(int column, double value, int k);
  // Places a line of `count` hyphens.
  void PlaceHyphens(int column, int count);

  // Ends the current line (an empty line when nothing was placed).
  void EndLine();
  // The line that ends a section: two line feeds and the line end, three line advances.
  void SectionEnd();
  // A form feed and the line end.
  void FormFeed();

  // One line per title that is not empty, then two empty lines.
  void PrintPageHeading();
  // Form feed, a fresh page, its heading.
  void PageBreak();

 private:
  void Emit(const std::string& bytes) { output_(bytes); }
  // Places bytes as they are: the page's own line feeds and form feeds.
  void PlaceBytes(int column, std::string_view text);

  std::string engineer_, project_, network_, other_;
  LineOutput output_;
  std::string line_;
};

// A line output that appends to a string.
LineOutput StringOutput(std::string& text);
// A line output that writes to a stream.
LineOutput StreamOutput(std::ostream& out);

}  // namespace vorta
