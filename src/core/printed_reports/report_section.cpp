/*
 * Prints section headings and decides, from the page's LinesLeft, when a section needs a new page.
 * Both break functions print the page heading before the section heading.
 */
#include "core/printed_reports/report_section.h"

#include "core/printed_reports/report_page.h"

namespace vorta {

void PrintSectionHeading(ReportPage& page, const SectionHeading& heading) {
  page.Place(heading.title.column, heading.title.text);
  page.EndLine();
  page.PlaceHyphens(heading.underlineColumn, heading.underline);
  page.EndLine();
  page.EndLine();
  for (const ColumnText& c : heading.columns) page.Place(c.column, c.text);
  page.EndLine();
  page.PlaceHyphens(heading.hyphenColumn, heading.hyphens);
  page.EndLine();
}

void BeginSection(ReportPage& page, const SectionHeading& heading, int linesNeeded) {
  // Exactly linesNeeded lines left still keeps the section on this page. A count driven below zero
  // by the previous section's end also breaks here.
  if (page.LinesLeft < linesNeeded) page.PageBreak();
  PrintSectionHeading(page, heading);
}

void ContinueSectionWhenFull(ReportPage& page, const SectionHeading& heading) {
  if (page.LinesLeft > 0) return;
  page.PageBreak();
  PrintSectionHeading(page, heading);
}

}  // namespace vorta
