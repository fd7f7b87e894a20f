// `vorta draw NET.inp` and `vorta report NET.inp`: maps of EPANET's networks with every label
// clear of the others (Net1, and Net6's 3,323 junctions, where the worst keep theirs), a network
// without coordinates laid out by vorta-layout, the report page's tables, and the statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "batch/pictures/picture_commands.h"
#include "core/network/inp_reader.h"
#include "support/map_labels.h"
#include "support/picture_checks.h"

namespace vorta {
namespace {

using namespace vorta::testing;

// The path starts at VORTA_SOURCE_DIR, so a test finds its network whatever folder it is run from.
std::string NetworkFile(const std::string& name) {
  return std::string(VORTA_SOURCE_DIR) + "/tests/networks/" + name;
}

struct PicRun {
  int status = 0;
  std::string out, err;
};

// Calls the command in this process with string streams in place of standard output and error, so
// a test can check the status, the picture and the messages of one run together. With `report` set
// the same options go to the report command, whose output is a page rather than a bare SVG.
PicRun Draw(const std::string& file, const PictureOptions& options = {}, bool report = false,
            const std::string& units = "") {
  BatchOptions batch;
  batch.model = file;
  batch.units = units;
  std::ostringstream out, err;
  PicRun r;
  r.status = report ? RunReportCommand(batch, options, out, err)
                    : RunDrawCommand(batch, options, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after a match, not after its end, so a text that overlaps
  // itself would be counted more than once ("aa" in "aaa" gives 2). The tags counted here cannot
  // overlap themselves.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(NetworkDraw, Net1EveryNodeLabelledNoneOverAnother) {
  const PicRun r = Draw(NetworkFile("Net1.inp"));
  ASSERT_EQ(r.status, 0) << r.err;
  ScratchDir dir;
  // XmlProblems takes a file, not a text, so the picture is written to the scratch folder first.
  WriteWhole(dir / "net1.svg", r.out);
  EXPECT_EQ(XmlProblems(dir / "net1.svg"), "");
  const std::vector<DrawnLabel> labels = DrawnLabels(r.out);
  EXPECT_EQ(labels.size(), 11u);  // 9 junctions, a reservoir, a tank
  EXPECT_EQ(Overlaps(labels), 0);
  // 111 to 128 psi in five colours, not one green.
  EXPECT_EQ(Count(r.out, "<rect class=\"swatch\""), 5u);
  EXPECT_NE(r.out.find("pressure [psi]"), std::string::npos);
}

TEST(NetworkDraw, AtThousandsOfJunctionsTheWorstKeepTheirLabels) {
  const std::string file = NetworkFile("Net6.inp");
  const PicRun r = Draw(file);
  // Only status 2 stops the test. A status of 1 is let through, and the checks below then judge
  // the picture that was written.
  ASSERT_NE(r.status, 2) << r.err;
  const std::vector<DrawnLabel> labels = DrawnLabels(r.out);
  EXPECT_EQ(Overlaps(labels), 0);
  InpReadResult read = ReadInpFile(file);
  ASSERT_TRUE(read.ok());
  EXPECT_GT(read.network.junctionCount, 1000);
  EXPECT_LT(labels.size(), read.network.nodes.size() / 2) << "most labels give way";
  EXPECT_LT(r.out.size(), 2'000'000u);
  // The lowest pressure of the legend's first class is a labelled junction's.
  std::set<std::string> shown;
  // A label's text is the node's name, a space and more; the part before the first space is kept.
  // Without a space, find gives npos and substr keeps the whole text.
  for (const DrawnLabel& l : labels) shown.insert(l.text.substr(0, l.text.find(' ')));
  BatchOptions batch;
  batch.model = file;
  batch.json = true;
  std::ostringstream out, err;
  RunSolveCommand(batch, out, err);
  const std::string json = out.str();
  // Of the solve's junctions, the one of lowest pressure.
  double low = 1e300;
  std::string lowest;
  // `[^}]*` cannot leave the node's own object, so the pressure captured belongs to the name
  // captured. A pressure written as null does not match and is passed over.
  const std::regex node(
      "\\{\"name\": \"([^\"]+)\", \"kind\": \"junction\", [^}]*\"pressure\": ([-0-9.e+]+)");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), node); it != std::sregex_iterator();
       ++it)
    if (const double p = std::stod((*it)[2]); p < low) {
      low = p;
      lowest = (*it)[1];
    }
  // An empty name means that no junction matched the pattern, which would leave nothing to look
  // for among the labels.
  ASSERT_FALSE(lowest.empty());
  EXPECT_TRUE(shown.count(lowest)) << lowest;
}

TEST(NetworkDraw, WithoutCoordinatesTheLayoutProgramPlacesTheNodes) {
  std::string text = ReadWhole(NetworkFile("Net1.inp"));
  // The search for the next section starts one past the opening bracket, or it would find
  // [COORDINATES] itself. If that section is the last, `to` is npos and the erase below runs to
  // the end of the text.
  const std::size_t from = text.find("[COORDINATES]"), to = text.find('[', from + 1);
  ASSERT_NE(from, std::string::npos);
  text.erase(from, to - from);
  ScratchDir dir;
  WriteWhole(dir / "bare.inp", text);
  const PicRun r = Draw(dir / "bare.inp");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Overlaps(DrawnLabels(r.out)), 0);
  EXPECT_EQ(DrawnLabels(r.out).size(), 11u);

  PictureOptions none;
  // The same bare network is drawn again without results: it must still succeed, but with no
  // pressure legend.
  none.noResults = true;
  const PicRun bare = Draw(dir / "bare.inp", none);
  EXPECT_EQ(bare.status, 0);
  EXPECT_EQ(bare.out.find("pressure ["), std::string::npos);
}

TEST(NetworkReportCommand, TablesOfEveryNodeAndLinkInTheUnitsAsked) {
  const PicRun r = Draw(NetworkFile("Net2.inp"), {}, true, "si");
  ASSERT_EQ(r.status, 0) << r.err;
  // The expected row counts come from reading the network again, so they follow the file rather
  // than fixed numbers.
  InpReadResult read = ReadInpFile(NetworkFile("Net2.inp"));
  EXPECT_EQ(Count(r.out, "<tr class=\"node-row\">"), read.network.nodes.size());
  EXPECT_EQ(Count(r.out, "<tr class=\"link-row\">"), read.network.links.size());
  // These rows have a class of their own and so do not add to the node-row count above.
  EXPECT_EQ(Count(r.out, "<tr class=\"worst-node\">"), 20u);
  EXPECT_NE(r.out.find("pressure [kPa]"), std::string::npos);
  EXPECT_EQ(Count(r.out, "<svg"), 1u);
}

TEST(NetworkReportCommand, AFileWithFaultsWritesNothing) {
  ScratchDir dir;
  // Pipe P1 ends at J9, which is declared nowhere; this is the undefined node that error 203
  // reports.
  WriteWhole(dir / "bad.inp", "[JUNCTIONS]\nJ1 0 0\n[PIPES]\nP1 J1 J9 100 8 100\n[END]\n");
  PictureOptions o;
  o.output = dir / "bad.html";
  const PicRun r = Draw(dir / "bad.inp", o, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("error 203"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.html"));
}

}  // namespace
}  // namespace vorta
