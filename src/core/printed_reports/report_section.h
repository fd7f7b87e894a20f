// A section of a printed report and its heading of five lines: the title, its underline, an
// empty line, the column headings and their line of hyphens. The heading is printed where the
// section starts and again at the top of every page the section continues on.
#pragma once

#include <string_view>
#include <vector>

namespace vorta {

class ReportPage;

// A text placed at a column of a report line.
struct ColumnText {
  int column;
  std::string_view text;
};

struct SectionHeading {
  ColumnText title;
  int underlineColumn;
  int underline;  // hyphens under the title
  std::vector<ColumnText> columns;
  int hyphenColumn;
  int hyphens;  // hyphens under the column headings
};

// The five heading lines.
void PrintSectionHeading(ReportPage& page, const SectionHeading& heading);

// Starts a section: a page break first when fewer than `linesNeeded` lines are left on the page,
// then the heading.
void BeginSection(ReportPage& page, const SectionHeading& heading, int linesNeeded);

// When no lines are left on the page: page break and the heading again, so that the section goes
// on with its next row on the new page.
void ContinueSectionWhenFull(ReportPage& page, const SectionHeading& heading);

}  // namespace vorta
