// Figures over time as SVG: a line per series through every finite value, the series named in
// the key with their names escaped, and the axes around every value.
#include "core/pictures/time_series_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace vorta {
namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TimeSeriesPlot, ALinePerSeriesThroughEveryFiniteValue) {
  TimeSeriesPlot plot;
  plot.title = "Tank levels of Net1";
  plot.quantity = "Level [ft]";
  plot.hours = {0, 1, 2, 3};
  plot.series = {{"2", {120, 125, 131, 128}}, {"T<&>", {100, NAN, 104, 101}}};
  const std::string svg = TimeSeriesPlotSvg(plot);
  EXPECT_EQ(Count(svg, "<polyline class=\"series\""), 2);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("data-name=\"2\" points=\"([^\"]*)\"")));
  EXPECT_EQ(Count(m[1].str(), ","), 4);
  ASSERT_TRUE(
      std::regex_search(svg, m, std::regex("data-name=\"T&lt;&amp;&gt;\" points=\"([^\"]*)\"")));
  EXPECT_EQ(Count(m[1].str(), ","), 3);  // the NaN is left out
  EXPECT_NE(svg.find(">T&lt;&amp;&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find("Level [ft]"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(TimeSeriesPlot, NoTimesOrNoValuesStillDrawAxes) {
  TimeSeriesPlot plot;
  plot.title = "empty";
  EXPECT_NE(TimeSeriesPlotSvg(plot).find("<g class=\"axes\""), std::string::npos);
  plot.hours = {0};
  plot.series = {{"flat", {5}}};
  const std::string svg = TimeSeriesPlotSvg(plot);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(Count(svg, "<polyline class=\"series\""), 1);
}

}  // namespace
}  // namespace vorta
