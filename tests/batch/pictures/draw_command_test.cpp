// `vorta draw`: a well-formed, deterministic SVG holding every node and item, nodes coloured by
// their pressure on the legend's scale, labels clear of the nodes, positions from a layout
// file, and what a model that cannot be solved or a missing layout program gives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "batch/common/batch_commands.h"
#include "platform/exit_status.h"
#include "batch/interop/interop_commands.h"
#include "batch/pictures/picture_commands.h"
#include "core/pictures/layout_request.h"
#include "core/pictures/svg_text.h"
#include "platform/cp437.h"
#include "support/picture_checks.h"

namespace vorta {
namespace {

using namespace vorta::testing;

// Most tests run the draw command in process through Draw, then read the SVG back as text with
// helpers such as DrawnNodes and LegendSwatches. What they find is compared with the same model's
// JSON solution, with a second drawing, or with the positions given in a layout file. The
// PictureCommandLine tests run the built programs through the shell instead. VORTA_LAYOUT_PROGRAM
// belongs to the whole process, so a test that sets it removes it straight after the drawing. The
// initial status of -1 marks a run that has not happened.
struct DrawRun {
  int status = -1;
  std::string out, err;
};

// Without options.output the SVG arrives in out; with it the SVG goes to the file and out stays
// empty.
DrawRun Draw(const std::string& model, const PictureOptions& options = {}) {
  BatchOptions batch;
  batch.model = model;
  std::ostringstream out, err;
  DrawRun r;
  r.status = RunDrawCommand(batch, options, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The solve command's status is not looked at: output that is not JSON makes parse throw, which
// fails the calling test.
nlohmann::json SolveJson(const std::string& model) {
  BatchOptions o;
  o.model = model;
  o.json = true;
  std::ostringstream out, err;
  RunSolveCommand(o, out, err);
  return nlohmann::json::parse(out.str());
}

// The drawing written to a file, checked by xmllint.
void ExpectWellFormed(const std::string& svg) {
  // GTEST_SKIP returns from this helper alone. The calling test runs on, and it is reported as
  // skipped unless another check fails.
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not found: the SVG is not checked by it";
  ScratchDir dir;
  WriteWhole(dir / "p.svg", svg);
  EXPECT_EQ(XmlProblems(dir / "p.svg"), "");
}

TEST(DrawCommand, EveryNodeAndItemOnceInAWellFormedDeterministicPicture) {
  for (const std::string& model : {ExampleFile("LOOPMAIN"), ExampleFile("TRANSFER"),
                                   ExampleFile("VALVES"), ModelFile("BENCH100.DAT")}) {
    SCOPED_TRACE(model);
    const DrawRun a = Draw(model);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.err, "");
    // The whole drawing is repeated and compared byte for byte, so the layout step has to be
    // repeatable as well.
    EXPECT_EQ(Draw(model).out, a.out) << "two drawings of one model differ";
    ExpectWellFormed(a.out);
    const nlohmann::json solved = SolveJson(model);
    // The keys are names as they stand in the SVG, still escaped, which is why names from the JSON
    // pass through XmlText before the lookup. Equal sizes together with a hit for each solved node
    // rule out both missing and extra names.
    const std::map<std::string, DrawnNode> nodes = DrawnNodes(a.out);
    EXPECT_EQ(nodes.size(), solved["nodes"].size());
    for (const auto& n : solved["nodes"])
      EXPECT_EQ(nodes.count(XmlText(n["name"].get<std::string>())), 1u) << n["name"];
    // Comparing the two lists as vectors checks the order too: items are drawn in the order the
    // solution lists them, and one drawn twice would make the lists differ.
    std::vector<std::string> items = DrawnItems(a.out), names;
    for (const auto& i : solved["items"]) names.push_back(XmlText(i["name"].get<std::string>()));
    EXPECT_EQ(items, names);
  }
}

TEST(DrawCommand, NodeColourIsItsPressureOnTheLegendScale) {
  for (const std::string& model : {ExampleFile("LOOPMAIN"), ModelFile("BENCH100.DAT")}) {
    SCOPED_TRACE(model);
    const DrawRun r = Draw(model);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Swatch> legend = LegendSwatches(r.out);
    ASSERT_EQ(legend.size(), 5u);
    EXPECT_NE(r.out.find("Pressure [psig]"), std::string::npos);
    const std::map<std::string, DrawnNode> nodes = DrawnNodes(r.out);
    const nlohmann::json solved = SolveJson(model);
    for (const auto& n : solved["nodes"]) {
      const double p = n["pressure"].get<double>();
      const std::string name = n["name"].get<std::string>();
      // The pressure must lie within the legend's range, or the interpolation below would run past
      // its end colours.
      ASSERT_GE(p, legend.front().psig) << name;
      ASSERT_LE(p, legend.back().psig) << name;
      // Finds the pair of swatches around p. The bound stops i at 3 for five swatches, so legend[i
      // + 1] exists, and a pressure equal to a swatch's stays in the lower pair. With swatches at
      // 0, 25, 50, 75 and 100, a p of 60 passes 25 and 50 and stops at i = 2, the pair 50 to 75.
      std::size_t i = 0;
      while (i + 2 < legend.size() && p > legend[i + 1].psig) ++i;
      const Swatch& a = legend[i];
      const Swatch& b = legend[i + 1];
      // The share of the way from a to b. For 60 between 50 and 75 it is 0.4, so a channel going
      // from 100 to 200 is expected at 140.
      const double f = (p - a.psig) / (b.psig - a.psig);
      const std::string fill = nodes.at(XmlText(name)).fill;
      const int got[3] = {Hex2(fill, 0), Hex2(fill, 2), Hex2(fill, 4)};
      const int from[3] = {a.r, a.g, a.b}, to[3] = {b.r, b.g, b.b};
      // A tolerance of 1.0 per channel leaves room for rounding to whole colour values.
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], from[c] + (to[c] - from[c]) * f, 1.0) << name << " at " << p << " psig";
    }
  }
}

// Every label line's box (10 px text, 6.02 px a character) must keep clear of every other
// label and of every node's circle; returns how many label lines the picture has.
std::size_t ExpectLabelsApart(const std::string& svg) {
  // y0 is the upper edge and y1 the lower one, since y grows downwards in SVG.
  struct Box {
    double x0, y0, x1, y1;
    std::string text;
  };
  std::vector<Box> labels;
  // The pattern depends on the attributes standing in the order class, x, y. If the drawing wrote
  // them otherwise no label would be found and no overlap reported, so the callers check the
  // returned count as well.
  const std::regex text(
      "<text class=\"(node|item)-label\" x=\"([-0-9.]+)\" y=\"([-0-9.]+)\">([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
       ++it) {
    const double x = std::stod((*it)[2]), y = std::stod((*it)[3]);
    const std::string t = (*it)[4];
    // y is the text's baseline: the box reaches 8 px above it and 2 px below. Four characters at x
    // 100, y 50 give a box from 100 to 124.08 across and from 42 to 52 down.
    labels.push_back({x, y - 8, x + 6.02 * TextLength(t), y + 2, t});
  }
  // Starting j after i takes each pair once and keeps a label from being compared with itself.
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const Box& a = labels[i];
      const Box& b = labels[j];
      // Two boxes are apart when a gap along one axis separates them. Up to 0.5 px of overlap is
      // tolerated: a right edge at 124.08 passes against a left edge at 123.8.
      const bool apart =
          a.x1 <= b.x0 + 0.5 || b.x1 <= a.x0 + 0.5 || a.y1 <= b.y0 + 0.5 || b.y1 <= a.y0 + 0.5;
      EXPECT_TRUE(apart) << "labels \"" << a.text << "\" and \"" << b.text << "\" overlap";
    }
  // The node's circle is treated as a square reaching 5 px from its centre each way, with no
  // slack, so a label may touch the square's edge but not enter it.
  for (const auto& [name, node] : DrawnNodes(svg))
    for (const Box& b : labels) {
      const bool apart =
          node.cx + 5 <= b.x0 || node.cx - 5 >= b.x1 || node.cy + 5 <= b.y0 || node.cy - 5 >= b.y1;
      EXPECT_TRUE(apart) << "label \"" << b.text << "\" covers node " << name;
    }
  return labels.size();
}

TEST(DrawCommand, LabelsStayClearOfNodesAndOfEachOtherAt100Items) {
  const DrawRun r = Draw(ModelFile("BENCH100.DAT"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The box widths in ExpectLabelsApart assume 10 px text, so this size has to be present for its
  // result to mean anything.
  EXPECT_NE(r.out.find("font-size=\"10.0\""), std::string::npos);
  const std::regex size("font-size=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), size);
       it != std::sregex_iterator(); ++it)
    EXPECT_GE(std::stod((*it)[1]), 9.0);
  // The model has 57 nodes and 100 items with two label lines apiece, 314 in all.
  EXPECT_EQ(ExpectLabelsApart(r.out), 2 * (57u + 100u));
}

// EPANET's Net1 drawn at its own coordinates: the reservoir's inlet/outlet, drawn out to the
// left of node 9, used to reach back over the node's label with its own.
TEST(DrawCommand, LabelsStayClearAtTheFilesOwnCoordinates) {
  ScratchDir dir;
  ImportOptions import;
  import.input = std::string(VORTA_SOURCE_DIR) + "/tests/networks/Net1.inp";
  import.output = dir / "NET1.DAT";
  import.convertRoughness = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunImportCommand(import, out, err), ExitOk) << err.str();
  PictureOptions options;
  // The import has written this file beside its output; the scratch directory starts empty and
  // nothing else here creates it.
  options.layout = dir / "NET1.layout.csv";
  const DrawRun r = Draw(dir / "NET1.DAT", options);
  ASSERT_EQ(r.status, 0) << r.err;
  // The floor of 40 makes sure that labels were found and compared at all.
  EXPECT_GT(ExpectLabelsApart(r.out), 40u);
}

TEST(DrawCommand, NamesAreEscapedAndWrittenAsUtf8) {
  ScratchDir dir;
  std::string text = ReadWhole(ExampleFile("LOOPMAIN"));
  // The quotes are part of the pattern, so a longer name that merely contains J2 stays as it is.
  // In the replacement text '$' is the special character, and '&' goes in literally.
  text = std::regex_replace(text, std::regex("\"J2\""), "\"<J&'2>\"");
  // Byte 8E is the letter Ä in code page 437, the encoding of the model file; the drawing must
  // hold it as the UTF-8 bytes C3 84. The '<' after it also ends the hex escape in the C++
  // literal.
  text = std::regex_replace(text, std::regex("\"P12\""), "\"P\x8E<1&2\"");
  WriteWhole(dir / "NAMES", text);
  const DrawRun r = Draw(dir / "NAMES");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectWellFormed(r.out);
  EXPECT_EQ(DrawnNodes(r.out).count("&lt;J&amp;&#39;2&gt;"), 1u);
  const std::vector<std::string> items = DrawnItems(r.out);
  EXPECT_NE(std::find(items.begin(), items.end(), "P\xC3\x84&lt;1&amp;2"), items.end());
  EXPECT_EQ(r.out.find("<J&"), std::string::npos);
}

TEST(DrawCommand, WithoutResultsOnlyTheNetwork) {
  PictureOptions o;
  o.noResults = true;
  const DrawRun r = Draw(ExampleFile("TRANSFER"), o);
  ASSERT_EQ(r.status, 0) << r.err;
  // Unit names come with pressures and flows, so their absence shows that no result label was left
  // in the drawing.
  EXPECT_EQ(r.out.find("psig"), std::string::npos);
  EXPECT_EQ(r.out.find("gpm"), std::string::npos);
  EXPECT_TRUE(LegendSwatches(r.out).empty());
  // The nodes must be the same in number as in the solved model: leaving out the results removes
  // no part of the network.
  EXPECT_EQ(DrawnNodes(r.out).size(), SolveJson(ExampleFile("TRANSFER"))["nodes"].size());
  EXPECT_NE(r.out.find("class=\"pump\""), std::string::npos);
}

TEST(DrawCommand, AModelThatCannotBeSolvedIsDrawnWithItsFault) {
  for (const char* model : {"NOINOUT.DAT", "ZERODIAM.DAT", "ISOLATED.DAT"}) {
    SCOPED_TRACE(model);
    const DrawRun r = Draw(ModelFile(model));
    // Status 1 means that a picture was made although the model could not be solved, unlike status
    // 2, where nothing is drawn.
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_NE(r.err, "");
    ExpectWellFormed(r.out);
    EXPECT_NE(r.out.find("class=\"note\""), std::string::npos);
    EXPECT_FALSE(DrawnItems(r.out).empty());
  }
  // The review's fault is marked on its item, with results asked for or not.
  PictureOptions topology;
  topology.noResults = true;
  for (const PictureOptions& o : {PictureOptions{}, topology}) {
    const DrawRun r = Draw(ModelFile("ZERODIAM.DAT"), o);
    // With noResults no solution was asked for, so the same faulty model gives 0 instead of 1,
    // while the fault's mark and text must appear in both drawings.
    EXPECT_EQ(r.status, o.noResults ? 0 : 1);
    EXPECT_NE(r.out.find("data-name=\"P2\" data-type=\"1\" data-fault=\"1\""), std::string::npos);
    EXPECT_NE(r.out.find("pipe P2 has an inside diameter of 0 in"), std::string::npos);
  }
}

TEST(DrawCommand, LayoutFilePlacesTheNodes) {
  ScratchDir dir;
  // J1..J6 of LOOPMAIN on a grid (y upwards); RES is left to the layout.
  WriteWhole(dir / "loop.csv",
             "name,x,y\nJ1,0,100\nJ2,100,100\nJ3,200,100\nJ4,0,0\nJ5,100,0\nJ6,200,0\n");
  PictureOptions o;
  o.layout = dir / "loop.csv";
  const DrawRun r = Draw(ExampleFile("LOOPMAIN"), o);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::map<std::string, DrawnNode> n = DrawnNodes(r.out);
  // Six nodes come from the file and the seventh is RES, which must be drawn even though the file
  // gives it no position.
  ASSERT_EQ(n.size(), 7u);
  EXPECT_NEAR(n.at("J1").cy, n.at("J3").cy, 0.11);
  EXPECT_NEAR(n.at("J4").cy, n.at("J6").cy, 0.11);
  EXPECT_GT(n.at("J4").cy, n.at("J1").cy + 100);  // y grows downwards in SVG
  // Equal steps in the file must stay equal in the picture, so J2 lies midway between J1 and J3.
  EXPECT_NEAR(n.at("J2").cx - n.at("J1").cx, n.at("J3").cx - n.at("J2").cx, 0.11);
  EXPECT_NEAR(n.at("J1").cx, n.at("J4").cx, 0.11);
  // Neighbours 100 units apart in the file stand 180 px apart, room for their labels.
  EXPECT_NEAR(n.at("J2").cx - n.at("J1").cx, 180, 0.11);
  EXPECT_NEAR(n.at("J4").cy - n.at("J1").cy, 180, 0.11);
  // The mix of given and computed positions must also come out the same on a second run.
  EXPECT_EQ(Draw(ExampleFile("LOOPMAIN"), o).out, r.out);

  // Every node given: no layout program is needed.
  WriteWhole(dir / "all.csv", ReadWhole(dir / "loop.csv") + "RES,-100,100\n");
  // The program path set next does not exist, and a drawing that needed the layout program would
  // end with status 2. Status 0 therefore shows that it was not called.
  o.layout = dir / "all.csv";
  ::setenv("VORTA_LAYOUT_PROGRAM", "/nonexistent/vorta-layout", 1);
  const DrawRun all = Draw(ExampleFile("LOOPMAIN"), o);
  ::unsetenv("VORTA_LAYOUT_PROGRAM");
  // This check comes after the variable is removed, because a failing ASSERT returns at once and
  // would leave it set for later tests.
  ASSERT_EQ(all.status, 0) << all.err;
  ExpectWellFormed(all.out);
}

// The width and height the root <svg> element gives.
std::pair<double, double> PictureSize(const std::string& svg) {
  std::smatch m;
  // The pattern stays inside the opening tag. Where no size is found the result is NAN, and every
  // comparison with NAN is false, so the bounds checks of the caller fail instead of passing by
  // accident.
  if (!std::regex_search(svg, m, std::regex("<svg[^>]* width=\"([^\"]+)\" height=\"([^\"]+)\"")))
    return {NAN, NAN};
  return {std::stod(m[1]), std::stod(m[2])};
}

// Far-apart positions gave a picture 180,000,439 px wide, coinciding ones width="1e46" and
// height="0.0", though at most 4000 px across the nodes is what a layout file gets; CR-only line
// ends gave "starts with the header line".
TEST(DrawCommand, ALayoutFileIsScaledIntoTheBoundsAndReadWithAnyLineEnds) {
  ScratchDir dir;
  // Places all seven nodes, so the layout comes from the file alone. Its drawing is the reference
  // for the two cases that differ from it in line ends.
  const std::string grid =
      "name,x,y\nJ1,0,100\nJ2,100,100\nJ3,200,100\nJ4,0,0\nJ5,100,0\nJ6,200,0\n"
      "RES,-100,100\n";
  WriteWhole(dir / "grid.csv", grid);
  PictureOptions o;
  o.layout = dir / "grid.csv";
  const DrawRun reference = Draw(ExampleFile("LOOPMAIN"), o);
  ASSERT_EQ(reference.status, 0) << reference.err;
  // The first three cases strain the scaling. "far apart" spans 2e300 with two nodes 1e-3 apart,
  // "all at one point" has no extent to divide by, and "pairs at two points" has coinciding nodes
  // at both ends of a huge span.
  const struct {
    const char* name;
    std::string text;
  } table[] = {
      {"far apart",
       "name,x,y\nJ1,0,0\nJ2,1e-3,0\nJ3,1e300,0\nJ4,-1e300,0\nJ5,0,1e300\n"
       "J6,0,-1e300\nRES,5,5\n"},
      {"all at one point",
       "name,x,y\nJ1,1e46,1e46\nJ2,1e46,1e46\nJ3,1e46,1e46\nJ4,1e46,1e46\n"
       "J5,1e46,1e46\nJ6,1e46,1e46\nRES,1e46,1e46\n"},
      {"pairs at two points",
       "name,x,y\nJ1,0,0\nJ2,0,0\nJ3,0,0\nJ4,9e45,3e45\nJ5,9e45,3e45\n"
       "J6,9e45,3e45\nRES,0,0\n"},
      {"CR-only line ends", std::regex_replace(grid, std::regex("\n"), "\r")},
      {"CR LF line ends", std::regex_replace(grid, std::regex("\n"), "\r\n")},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    WriteWhole(dir / "layout.csv", c.text);
    o.layout = dir / "layout.csv";
    const DrawRun r = Draw(ExampleFile("LOOPMAIN"), o);
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectWellFormed(r.out);
    const auto [width, height] = PictureSize(r.out);
    // The bound is 4000 px across the nodes plus 600 px for what stands outside them. Testing for
    // more than 0 also turns away NAN.
    EXPECT_TRUE(width > 0 && width <= 4000 + 600) << width;
    EXPECT_TRUE(height > 0 && height <= 4000 + 600) << height;
    // A carriage return occurs in the line-end cases alone, and those must give the reference
    // drawing byte for byte.
    if (c.text.find('\r') != std::string::npos) { EXPECT_EQ(r.out, reference.out); }
  }
}

// A model path that is not UTF-8 went raw into the SVG's <title> and heading: the document was
// not well-formed. Such bytes are shown as '?', as every message shows them.
TEST(DrawCommand, AModelPathThatIsNotUtf8IsShownAsMessagesShowIt) {
  ScratchDir dir;
  // The bytes FF and FE cannot occur in UTF-8 at all, so each of them becomes one '?' in the name
  // shown.
  const std::string odd = (dir / "LOOP\xFF\xFE.DAT");
  WriteWhole(odd, ReadWhole(ExampleFile("LOOPMAIN")));
  const DrawRun r = Draw(odd);
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectWellFormed(r.out);
  EXPECT_EQ(r.out.find('\xFF'), std::string::npos);
  EXPECT_NE(r.out.find("LOOP??.DAT"), std::string::npos);
}

TEST(DrawCommand, RefusalsNameWhatIsWrong) {
  ScratchDir dir;
  WriteWhole(dir / "bad.csv", "x,y\n");
  // Nothing writes to this FIFO, so opening it for reading in the usual way would block the test.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // An empty layout or env means that the case does without it; error is the beginning of the
  // expected message, not all of it.
  struct Case {
    std::string model, layout, env, error;
  };
  const std::vector<Case> cases = {
      {dir / "NONE", "", "", "vorta: " + (dir / "NONE") + ": "},
      {ExampleFile("LOOPMAIN"), dir / "none.csv", "",
       "vorta: cannot read the layout file " + (dir / "none.csv") + ": No such file or directory"},
      // A FIFO without a writer waited for ever, /dev/zero ended on std::bad_alloc.
      {ExampleFile("LOOPMAIN"), dir / "fifo", "",
       "vorta: cannot read the layout file " + (dir / "fifo") + ": not a regular file"},
      {ExampleFile("LOOPMAIN"), "/dev/zero", "",
       "vorta: cannot read the layout file /dev/zero: not a regular file"},
      {ExampleFile("LOOPMAIN"), dir / "bad.csv", "",
       "vorta: " + (dir / "bad.csv") +
           ": line 1: a layout file starts with the header line name,x,y"},
      {ExampleFile("LOOPMAIN"), "", "/nonexistent/vorta-layout",
       "vorta: the layout program /nonexistent/vorta-layout is missing"},
      {ExampleFile("LOOPMAIN"), "", "/bin/false", "vorta: the layout program failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // With an empty env the variable stays unset and the program's usual way of finding
    // vorta-layout applies.
    if (!c.env.empty()) ::setenv("VORTA_LAYOUT_PROGRAM", c.env.c_str(), 1);
    PictureOptions o;
    o.layout = c.layout;
    o.output = dir / "out.svg";
    const DrawRun r = Draw(c.model, o);
    ::unsetenv("VORTA_LAYOUT_PROGRAM");
    EXPECT_EQ(r.status, 2);
    // rfind from position 0 tests for a prefix, so the system's own wording after the file name in
    // the first case is left open.
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
    // A refused run must leave no output file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
  }
}

TEST(DrawCommand, WritesTheFileWholeAndReplacesAnOldOne) {
  ScratchDir dir;
  WriteWhole(dir / "net.svg", "old");
  PictureOptions o;
  o.output = dir / "net.svg";
  const DrawRun r = Draw(ExampleFile("VALVES"), o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The file must hold exactly what the command prints when no output is named, with nothing left
  // of the old content.
  EXPECT_EQ(ReadWhole(dir / "net.svg"), Draw(ExampleFile("VALVES")).out);
  // Counts the regular files in the directory: net.svg should be the sole one after the
  // replacement.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u) << "a temporary file was left behind";
  // A directory as the output cannot be written as a file, so the command refuses.
  o.output = dir.path.string();
  EXPECT_EQ(Draw(ExampleFile("VALVES"), o).status, 2);
}

// The README's picture is what vorta draw makes of the example today.
TEST(DrawCommand, TheReadmePictureIsCurrent) {
  const DrawRun r = Draw(ExampleFile("LOOPMAIN"));
  ASSERT_EQ(r.status, 0) << r.err;
  // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print both whole drawings.
  EXPECT_TRUE(ReadWhole(std::string(VORTA_SOURCE_DIR) + "/docs/loopmain.svg") == r.out)
      << "docs/loopmain.svg is out of date: build/dev/vorta draw examples/LOOPMAIN -o "
         "docs/loopmain.svg";
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

using namespace vorta::testing;

// The commands as a user runs them: the program finds vorta-layout beside itself.
TEST(PictureCommandLine, ProgramWritesWhatTheCommandsMake) {
  ScratchDir dir;
  const std::string vorta = VORTA_BINARY;
  const CommandRun help = RunCommand(vorta + " --help");
  for (const char* command : {"draw", "plot", "report"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;

  const CommandRun drawn = RunCommand(vorta + " draw '" + ExampleFile("LOOPMAIN") + "'");
  EXPECT_EQ(drawn.status, 0);
  // The same picture serves TheReadmePictureIsCurrent, so a change to the drawing makes both tests
  // fail until the file is renewed.
  EXPECT_EQ(drawn.out, ReadWhole(std::string(VORTA_SOURCE_DIR) + "/docs/loopmain.svg"));

  // An empty file marks a call that is refused and writes nothing; the others must leave the named
  // file behind.
  struct Case {
    std::string args;
    int status;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"plot '" + ExampleFile("TRANSFER") + "' PUMP1 -o '" + (dir / "p.svg") + "'", 0,
       dir / "p.svg"},
      {"report '" + ExampleFile("VALVES") + "' --units si --network 'HEADER' -o '" +
           (dir / "r.html") + "'",
       0, dir / "r.html"},
      {"draw '" + ModelFile("ZERODIAM.DAT") + "' --no-results -o '" + (dir / "z.svg") + "'", 0,
       dir / "z.svg"},
      {"draw '" + ModelFile("ZERODIAM.DAT") + "' -o '" + (dir / "f.svg") + "'", 1, dir / "f.svg"},
      {"report '" + ExampleFile("VALVES") + "' --units metric -o '" + (dir / "no.html") + "'", 2,
       ""},
      {"draw '" + ExampleFile("VALVES") + "' --network X", 2, ""},
      {"plot '" + ExampleFile("TRANSFER") + "'", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Standard error is dropped so that the expected messages of failing calls do not clutter the
    // test output; the exit status is what tells the cases apart.
    const CommandRun r = RunCommand(vorta + " " + c.args + " 2>/dev/null");
    EXPECT_EQ(r.status, c.status);
    if (!c.file.empty()) {
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(std::filesystem::exists(c.file));
      if (HaveProgram("xmllint")) { EXPECT_EQ(XmlProblems(c.file), ""); }
    }
  }
  // The refused report named this file as its output, and it must not have been created.
  EXPECT_FALSE(std::filesystem::exists(dir / "no.html"));
  EXPECT_NE(ReadWhole(dir / "r.html").find("<td>Piping network</td><td>HEADER</td>"),
            std::string::npos);
}

TEST(PictureCommandLine, LayoutProgramRefusesWhatIsNoRequest) {
  const std::string layout =
      (std::filesystem::path(VORTA_BINARY).parent_path() / "vorta-layout").string();
  // The request lacks its header line. Standard error is joined to standard output, because
  // RunCommand's out is where the message is looked for.
  const CommandRun bad = RunCommand("printf 'box 1 1\\n' | '" + layout + "' 2>&1");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out,
            "vorta-layout: line 1: not a layout request (it starts with \"vorta-layout 1\")\n");
  // Three boxes of 50 x 20: the first is free, the second pinned at 0,0 and the third at 100,0.
  // The links refer to them by index from 0.
  const CommandRun good = RunCommand(
      "printf 'vorta-layout 1\\nbox 50 20\\nbox 50 20 0 0\\nbox 50 20 100 0\\nlink 0 1\\nlink 1 "
      "2\\n' | '" +
      layout + "'");
  EXPECT_EQ(good.status, 0);
  std::vector<Point> centres;
  std::string error;
  // The answer must hold a centre for each of the 3 boxes. Stopping here on failure keeps the
  // indexing below within bounds.
  ASSERT_TRUE(ParseLayoutAnswer(good.out, 3, centres, error)) << error;
  // Pinned boxes stay where they were pinned, in points.
  EXPECT_NEAR(centres[1].x, 0, 1e-6);
  EXPECT_NEAR(centres[1].y, 0, 1e-6);
  EXPECT_NEAR(centres[2].x, 100, 1e-6);
  EXPECT_NEAR(centres[2].y, 0, 1e-6);
}

}  // namespace
}  // namespace vorta
