// Test support for the report writers: a page whose bytes go to a string, names numbered to two
// digits, a report cut into lines, and the check that a section starts on a new page exactly
// when too few lines are left for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/model/network_model.h"
#include "core/printed_reports/report_page.h"

namespace vorta::test {

// A ReportPage over `titles` (taken when the page is made) writing into `out`.
struct StringPage {
  explicit StringPage(const NetworkModel& titles) : page(titles, StringOutput(out)) {}
  StringPage(const StringPage&) = delete;
  StringPage& operator=(const StringPage&) = delete;

  std::string out;
  ReportPage page;
};

// "N07" for ("N", 7).
inline std::string NumberedName(const char* prefix, int i) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%02d", prefix, i);
  return buf;
}

// The lines of a report, split at each line end; a section end is one line here.
inline std::vector<std::string> ReportLines(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = report.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(report.substr(from, end - from));
  return lines;
}

// The section headed `title` (indented by `indent` blanks) comes after the first form feed of
// `out` exactly when `newPage`; on a new page it follows the page heading without titles.
inline void ExpectSectionStart(const std::string& out, const std::string& title, int indent,
                               bool newPage, const std::string& what) {
  const auto titleAt = out.find(title);
  const auto feedAt = out.find('\f');
  ASSERT_NE(titleAt, std::string::npos) << what;
  EXPECT_EQ(feedAt < titleAt, newPage) << what;
  if (newPage) {  // the new page starts with its heading, then the section
    EXPECT_EQ(
        out.substr(feedAt, titleAt + title.size() + 2 - feedAt),
        "\f\r\n\r\n\r\n" + std::string(static_cast<std::size_t>(indent), ' ') + title + "\r\n")
        << what;
  }
}

}  // namespace vorta::test
