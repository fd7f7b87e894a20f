// `vorta report NET.inp --simulate`: the report gains its run over time (the tank levels, the
// lowest heads and the pump flows as plots); a model file, which has no time, is refused.
#include <gtest/gtest.h>

#include <sstream>

#include "batch/pictures/picture_commands.h"

namespace vorta {
namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ReportSimulate, Net1GainsItsDayAsPlots) {
  BatchOptions batch;
  batch.model = std::string(VORTA_SOURCE_DIR) + "/tests/networks/Net1.inp";
  PictureOptions picture;
  picture.simulate = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunReportCommand(batch, picture, out, err), 0) << err.str();
  const std::string html = out.str();
  const std::size_t over = html.find("<section class=\"over-time\">");
  ASSERT_NE(over, std::string::npos);
  const std::string section = html.substr(over, html.find("</section>", over) - over);
  for (const char* title :
       {"Tank levels", "Heads of the junctions of lowest pressure", "Pump flows"})
    EXPECT_NE(section.find(title), std::string::npos) << title;
  EXPECT_EQ(Count(section, "<svg"), 3);
  EXPECT_EQ(Count(section, "class=\"series\""), 1 + 8 + 1);  // tank 2; 8 junctions; pump 9

  picture.simulate = false;
  std::ostringstream plain;
  EXPECT_EQ(RunReportCommand(batch, picture, plain, err), 0);
  EXPECT_EQ(plain.str().find("over-time"), std::string::npos);
}

TEST(ReportSimulate, AModelFileHasNoTime) {
  BatchOptions batch;
  batch.model = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT";
  PictureOptions picture;
  picture.simulate = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunReportCommand(batch, picture, out, err), 2);
  EXPECT_NE(err.str().find("--simulate takes an EPANET network"), std::string::npos);
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace vorta
