/*
 * Builds one line at a time in line_ and hands it, with its line end, to the output function. Text
 * from callers passes through VisibleText, while the page's own line feeds and form feeds go
 * straight to PlaceBytes, since they have to reach the output unchanged. LinesLeft is only counted
 * here; callers test it and ask for the page break.
 */
#include "core/printed_reports/report_page.h"

#include <algorithm>
#include <ostream>

#include "core/model/network_model.h"
#include "core/model/number_text.h"
#include "core/model/visible_text.h"

namespace vorta {

ReportPage::ReportPage(const NetworkModel& titles, LineOutput output)
    : engineer_(titles.EngineerTitle),
      project_(titles.ProjectTitle),
      network_(titles.NetworkTitle),
      other_(titles.OtherTitle),
      output_(std::move(output)) {}

void ReportPage::Place(int column, std::string_view text) { PlaceBytes(column, VisibleText(text)); }

void ReportPage::PlaceBytes(int column, std::string_view text) {
  const std::size_t before = static_cast<std::size_t>(std::max(column, 1) - 1);
  // Lengths are counted in bytes. For column 20 a line of 19 bytes takes the text directly, and
  // one of 20 is emitted first.
  if (line_.size() > before) {  // the line has reached the column: continue on the next line
    Emit(line_ + std::string(LineEnd));
    line_.clear();
  }
  line_.resize(before, ' ');
  line_ += text;
}

void ReportPage::PlaceNumber(int column, double value) { Place(column, NumberText(value) + " "); }

void ReportPage::PlaceNumberCut(int column, double value, int k) {
  Place(column, CutNumberText(value, k));
}

void ReportPage::PlaceHyphens(int column, int count) {
  Place(column, std::string(static_cast<std::size_t>(std::max(count, 0)), '-'));
}

void ReportPage::EndLine() {
  Emit(line_ + std::string(LineEnd));
  line_.clear();
  --LinesLeft;
}

void ReportPage::SectionEnd() {
  PlaceBytes(1, "\n\n");
  EndLine();
  LinesLeft -= 2;  // three line advances in all
}

void ReportPage::FormFeed() {
  PlaceBytes(1, std::string(1, FormFeedChar));
  EndLine();
}

void ReportPage::PrintPageHeading() {
  const struct {
    const std::string& title;
    std::string_view label;
  } lines[] = {{engineer_, "ENGINEER:"},
               {project_, "PROJECT TITLE:"},
               {network_, "PIPING NETWORK:"},
               {other_, ""}};
  for (const auto& l : lines) {
    if (l.title.empty()) continue;
    if (!l.label.empty()) Place(20, l.label);
    Place(40, l.title);
    EndLine();
  }
  EndLine();
  EndLine();
}

void ReportPage::PageBreak() {
  FormFeed();
  // Reset after the form feed, whose line end still counts against the old page, and before the
  // heading, whose lines count against the new one.
  LinesLeft = PageLines;
  PrintPageHeading();
}

// The returned function keeps a reference, so the string has to outlive it.
LineOutput StringOutput(std::string& text) {
  return [&text](std::string_view bytes) { text += bytes; };
}

LineOutput StreamOutput(std::ostream& out) {
  return [&out](std::string_view bytes) { out << bytes; };
}

}  // namespace vorta
