// The picture and the report in a real browser: Debian's chromium, headless. The DOM it builds
// from the report holds every table row, its screenshot of the picture shows the legend's
// colours, and printing the report of a 100-item network gives a PDF of several pages. Where no
// browser starts, each test is skipped with a line saying so.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "batch/common/batch_commands.h"
#include "batch/pictures/picture_commands.h"
#include "core/files/model_file.h"
#include "core/pictures/pressure_scale.h"
#include "support/browser.h"
#include "support/picture_checks.h"
#include "support/png_pixels.h"

namespace vorta {
namespace {

using namespace vorta::testing;

// Each test writes a picture or report into a scratch directory through the batch command's own
// entry point, opens that file in the browser by its file URL, and judges what comes back: the DOM
// on standard output, or a PNG or PDF read from disk. WriteReport supplies the page for both
// report tests. The DOM run is judged by its exit status too, while the screenshot and PDF runs
// are judged by the file they leave.
std::string WriteReport(const std::string& model, const std::string& path) {
  BatchOptions batch;
  batch.model = model;
  PictureOptions options;
  options.output = path;
  std::ostringstream out, err;
  // Status 2 is a refusal that writes no page. Status 1 is let through, because a model that
  // cannot be solved still gets its report.
  EXPECT_NE(RunReportCommand(batch, options, out, err), 2) << err.str();
  return ReadWhole(path);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after the last hit, so a text that is not there gives 0 and
  // npos ends the loop.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Browser, DomOfTheReportHoldsEveryTableRow) {
  REQUIRE_BROWSER(browser);
  ScratchDir dir;
  const std::string model = ModelFile("BENCH100.DAT");
  const std::string html = WriteReport(model, dir / "report.html");
  const CommandRun dom =
      RunCommand(browser.Command("--dump-dom 'file://" + (dir / "report.html") + "'"));
  ASSERT_EQ(dom.status, 0);
  NetworkModel m;
  ASSERT_TRUE(ReadModelFile(model, m).ok());
  EXPECT_EQ(Count(dom.out, "<tr class=\"item-row\">"), std::size_t(m.EquipmentCount));
  EXPECT_EQ(Count(dom.out, "<tr class=\"node-row\">"), Count(html, "<tr class=\"node-row\">"));
  EXPECT_GE(Count(dom.out, "<tr class=\"node-row\">"), std::size_t(m.NodeCount));
  // The tag is left open after "finding-row" so that rows with a further class name count as well.
  EXPECT_EQ(Count(dom.out, "<tr class=\"finding-row"), Count(html, "<tr class=\"finding-row"));
  // The model's tables are 1-based: entries 1 to EquipmentCount are in use.
  for (int k = 1; k <= m.EquipmentCount; ++k)
    EXPECT_NE(dom.out.find("<tr class=\"item-row\"><td>" + m.EquipmentTable[k].EName + "</td>"),
              std::string::npos)
        << m.EquipmentTable[k].EName;
  for (int k = 1; k <= m.NodeCount; ++k)
    EXPECT_NE(dom.out.find("<tr class=\"node-row\"><td>" + m.NodeTable[k].NodeName + "</td>"),
              std::string::npos)
        << m.NodeTable[k].NodeName;
  // The pictures are part of the page, not replaced by an error.
  EXPECT_EQ(Count(dom.out, "<svg"), 3u);
}

TEST(Browser, ScreenshotOfThePictureShowsTheLegendColours) {
  REQUIRE_BROWSER(browser);
  ScratchDir dir;
  BatchOptions batch;
  batch.model = ExampleFile("LOOPMAIN");
  PictureOptions options;
  options.output = dir / "net.svg";
  std::ostringstream out, err;
  ASSERT_EQ(RunDrawCommand(batch, options, out, err), 0) << err.str();
  const std::string svg = ReadWhole(dir / "net.svg");
  std::smatch size;
  ASSERT_TRUE(std::regex_search(svg, size, std::regex("width=\"([0-9.]+)\" height=\"([0-9.]+)\"")));
  // Truncating and adding 1 makes the window cover a fractional size: 812.4 gives 813, and a whole
  // 800 gives 801.
  const int w = int(std::stod(size[1])) + 1, h = int(std::stod(size[2])) + 1;
  RunCommand(browser.Command("--window-size=" + std::to_string(w) + "," + std::to_string(h) +
                             " --screenshot='" + (dir / "net.png") + "' 'file://" +
                             (dir / "net.svg") + "'"));
  std::string error;
  const std::optional<PngImage> png = DecodePng(ReadWhole(dir / "net.png"), error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->width, w);
  std::size_t inked = 0;
  // Counts pixels exactly equal to a legend colour, so blended edge pixels are left out. A full
  // swatch has 704 pixels, and the floor of 500 below leaves about 200 for anything drawn over it.
  std::vector<std::size_t> found(ScaleColours.size(), 0);
  for (std::size_t i = 0; i + 2 < png->rgb.size(); i += 3) {
    const Rgb c{png->rgb[i], png->rgb[i + 1], png->rgb[i + 2]};
    inked += !(c.r > 250 && c.g > 250 && c.b > 250);
    for (std::size_t k = 0; k < ScaleColours.size(); ++k) found[k] += c == ScaleColours[k];
  }
  // One pixel in fifty must be darker than near-white: 16,000 of a 1000 x 800 screenshot.
  EXPECT_GT(inked, png->rgb.size() / 3 / 50) << "the screenshot is (almost) blank";
  // Each legend swatch is 44 x 16 pixels of its colour.
  for (std::size_t k = 0; k < ScaleColours.size(); ++k)
    EXPECT_GE(found[k], 500u) << HexColour(ScaleColours[k]) << " not in the screenshot";
}

TEST(Browser, PrintingTheReportOfA100ItemNetworkGivesPages) {
  REQUIRE_BROWSER(browser);
  ScratchDir dir;
  WriteReport(ModelFile("BENCH100.DAT"), dir / "report.html");
  RunCommand(browser.Command("--no-pdf-header-footer --print-to-pdf='" + (dir / "report.pdf") +
                             "' 'file://" + (dir / "report.html") + "'"));
  const std::string pdf = ReadWhole(dir / "report.pdf");
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << "no PDF written";
  // The lookahead keeps the page tree's "/Type /Pages" objects out of the count of single pages.
  const std::regex page("/Type\\s*/Page(?![s])");
  const auto pages =
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator());
  EXPECT_GT(pages, 2) << "the picture has a page of its own and the tables take more";
}

}  // namespace
}  // namespace vorta
