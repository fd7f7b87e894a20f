// The map of a network of 12,500 junctions in a real browser: headless Chromium opens the SVG,
// and its screenshot shows every colour of the legend.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/hydraulics/solve.h"
#include "core/pictures/network_map_svg.h"
#include "core/pictures/pressure_classes.h"
#include "support/browser.h"
#include "support/png_pixels.h"
#include "support/small_networks.h"

namespace vorta {
namespace {

using namespace vorta::testing;

// Solves a generated grid network, colours its map by pressure, has the browser take a screenshot,
// and counts the pixels of each class colour in it. The results must be added to the map before
// the SVG is made from it. The expected colours come from classifying the same junction pressures
// again, not from reading the SVG's legend.
TEST(NetworkMapBrowser, TwelveThousandFiveHundredJunctionsShowEveryLegendColour) {
  REQUIRE_BROWSER(browser);
  const Network net = testing_networks::GridNetwork(125, 100);
  ASSERT_EQ(net.junctionCount, 12'500);
  hydraulics::SolveSummary summary;
  const hydraulics::Solution solution = hydraulics::Solve(net, {}, &summary);
  // The solution has to converge first, because the colours are derived from its pressures.
  ASSERT_EQ(summary.termination, hydraulics::Termination::Converged);
  NetworkMap map = NetworkMapOf(net);
  map.title = "grid of 12,500 junctions";
  AddMapResults(map, solution, UsUnits());
  const std::string svg = NetworkMapSvg(map);
  // The limit comes to 240 bytes for each of the 12,500 junctions.
  EXPECT_LT(svg.size(), 3'000'000u) << "about 200 bytes a junction";

  ScratchDir dir;
  WriteWhole(dir / "grid.svg", svg);
  std::smatch size;
  ASSERT_TRUE(std::regex_search(svg, size, std::regex("width=\"([0-9.]+)\" height=\"([0-9.]+)\"")));
  // Rounds up past a fraction so that the window holds the whole drawing.
  const int w = int(std::stod(size[1])) + 1, h = int(std::stod(size[2])) + 1;
  RunCommand(browser.Command("--window-size=" + std::to_string(w) + "," + std::to_string(h) +
                             " --screenshot='" + (dir / "grid.png") + "' 'file://" +
                             (dir / "grid.svg") + "'"));
  std::string error;
  const std::optional<PngImage> png = DecodePng(ReadWhole(dir / "grid.png"), error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->width, w);

  // The junctions' pressures are the first junctionCount entries; the entries of other nodes are
  // left out of the classes.
  std::vector<double> pressures(solution.pressure.begin(),
                                solution.pressure.begin() + net.junctionCount);
  const PressureClasses classes = PressureClassesFor(pressures);
  ASSERT_EQ(classes.classes.size(), 5u);
  std::vector<std::size_t> found(classes.classes.size(), 0);
  // Matches must be exact, so blended edges do not count. A swatch alone has 256 pixels, which
  // leaves 56 to spare above the floor of 200.
  for (std::size_t i = 0; i + 2 < png->rgb.size(); i += 3) {
    const Rgb c{png->rgb[i], png->rgb[i + 1], png->rgb[i + 2]};
    for (std::size_t k = 0; k < classes.classes.size(); ++k)
      found[k] += c == classes.classes[k].colour;
  }
  // Each legend swatch alone is 16 x 16 pixels of its colour.
  for (std::size_t k = 0; k < classes.classes.size(); ++k)
    EXPECT_GE(found[k], 200u) << HexColour(classes.classes[k].colour) << " not in the screenshot";
}

}  // namespace
}  // namespace vorta
