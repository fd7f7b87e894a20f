// `vorta report`: one well-formed, self-contained, deterministic HTML page with every item,
// node and finding in its tables, every model text escaped, and the units asked for.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "batch/common/batch_commands.h"
#include "batch/pictures/picture_commands.h"
#include "core/check/model_check.h"
#include "core/files/model_file.h"
#include "support/picture_checks.h"

namespace vorta {
namespace {

using namespace vorta::testing;

// Report runs the command in process with the page sent to out, and the tests search that page as
// text for exact markup. What should be in the tables is worked out apart from the page:
// ReadModelFile gives the items and nodes, and Review gives the findings. The page is also handed
// to xmllint where that program is found. Names with markup in them, an odd path and another unit
// system all go through the same helper.
struct ReportRun {
  int status = -1;
  std::string out, err;
};

// batch is taken by value since the model path is written into it, which leaves the caller's
// options unchanged. The default PictureOptions name no output file.
ReportRun Report(const std::string& model, BatchOptions batch = {}) {
  batch.model = model;
  std::ostringstream out, err;
  ReportRun r;
  r.status = RunReportCommand(batch, PictureOptions{}, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Moving on by one character from each hit is enough here, as the row tags searched for cannot
  // overlap themselves.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Asks for the checks that go with solving, so that the number of findings can be set against the
// rows of the report. A failed read is recorded with EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::vector<Finding> Review(const std::string& model) {
  NetworkModel m;
  EXPECT_TRUE(ReadModelFile(model, m).ok());
  return CheckModel(m, {.solve = true});
}

void ExpectWellFormed(const std::string& html) {
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not found: the page is not checked by it";
  ScratchDir dir;
  WriteWhole(dir / "r.html", html);
  EXPECT_EQ(XmlProblems(dir / "r.html"), "");
}

TEST(ReportCommand, EveryItemNodeAndFindingInASelfContainedPage) {
  for (const std::string& model : {ExampleFile("TRANSFER"), ModelFile("BENCH100.DAT"),
                                   ModelFile("ZERODIAM.DAT"), ModelFile("NOINOUT.DAT")}) {
    SCOPED_TRACE(model);
    const ReportRun r = Report(model);
    // The status is not checked, since the models that cannot be solved give 1 and still have to
    // produce a full page.
    ASSERT_FALSE(r.out.empty()) << r.err;
    EXPECT_EQ(Report(model).out, r.out);
    ExpectWellFormed(r.out);
    NetworkModel m;
    ASSERT_TRUE(ReadModelFile(model, m).ok());
    EXPECT_EQ(Count(r.out, "<tr class=\"item-row\">"), std::size_t(m.EquipmentCount));
    // The names go into the search text unescaped, which works as long as these models' names hold
    // no markup characters.
    for (int k = 1; k <= m.EquipmentCount; ++k)
      EXPECT_NE(r.out.find("<tr class=\"item-row\"><td>" + m.EquipmentTable[k].EName + "</td>"),
                std::string::npos)
          << m.EquipmentTable[k].EName;
    for (int k = 1; k <= m.NodeCount; ++k)
      EXPECT_NE(r.out.find("<tr class=\"node-row\"><td>" + m.NodeTable[k].NodeName + "</td>"),
                std::string::npos)
          << m.NodeTable[k].NodeName;
    // The space after "finding-row" belongs to the search: these rows carry a second class name.
    EXPECT_EQ(Count(r.out, "<tr class=\"finding-row "), Review(model).size());
    // Nothing to fetch, nothing to run.
    for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link", "<img"})
      EXPECT_EQ(r.out.find(outside), std::string::npos) << outside;
    EXPECT_NE(r.out.find("@media print"), std::string::npos);
    // The svg element must follow the heading directly, which shows that the drawing is part of
    // the page and not a link to a file.
    EXPECT_NE(r.out.find("<section class=\"picture\">\n<h2>Network</h2>\n<svg"), std::string::npos);
  }
}

TEST(ReportCommand, SummaryTitlesPumpsAndStatus) {
  BatchOptions b;
  b.engineer = "A. ENGINEER";
  b.project = "PROJECT X";
  const ReportRun r = Report(ExampleFile("TRANSFER"), b);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* text :
       {"<td>Engineer</td><td>A. ENGINEER</td>", "<td>Project</td><td>PROJECT X</td>",
        "<td>Converged</td><td>yes</td>", "<td>Liquid</td><td>DIESEL</td>", "<td>Iterations</td>",
        "Largest imbalance", "Pump PUMP1 in TRANSFER", "class=\"operating\"", "Flow [gpm]",
        "Pressure [psig]"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  EXPECT_EQ(r.out.find("<td>Other</td>"), std::string::npos) << "an empty title is left out";

  const ReportRun bad = Report(ModelFile("ZERODIAM.DAT"));
  // The report is written in spite of the fault: status 1 goes with a complete page that names the
  // problem.
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("<p class=\"problem\">NOT SOLVED: PIPE P2 HAS ZERO DIAMETER</p>"),
            std::string::npos);
  EXPECT_NE(bad.out.find("<td>zero-diameter</td><td>P2</td>"), std::string::npos);
  EXPECT_NE(bad.out.find("<td>Converged</td><td>not solved</td>"), std::string::npos);
}

TEST(ReportCommand, EveryModelTextIsEscaped) {
  ScratchDir dir;
  std::string text = ReadWhole(ExampleFile("TRANSFER"));
  text = std::regex_replace(text, std::regex("\"HILL\""), "\"<B&'H>\"");
  text = std::regex_replace(text, std::regex("\"PUMP1\""), "\"<P&1>\"");
  // The new liquid name already contains an entity. Its '&' has to be escaped like any other,
  // giving "&amp;amp;", or the reader would see a plain '&' in place of the model's text.
  text = std::regex_replace(text, std::regex("\"DIESEL\""), "\"<i>&amp;\"");
  WriteWhole(dir / "ESC", text);
  BatchOptions b;
  // This text comes from the command's options and not from the model, and it adds a double quote
  // to the characters tried.
  b.engineer = "<B&\"";
  const ReportRun r = Report(dir / "ESC", b);
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectWellFormed(r.out);
  // Covers both the renamed node and the engineer, which begin with the same three characters.
  EXPECT_EQ(r.out.find("<B&"), std::string::npos);
  EXPECT_EQ(r.out.find("<P&"), std::string::npos);
  EXPECT_EQ(r.out.find("<i>"), std::string::npos);
  EXPECT_NE(r.out.find("<td>&lt;B&amp;&quot;</td>"), std::string::npos);
  EXPECT_NE(r.out.find("<td>&lt;B&amp;&#39;H&gt;</td>"), std::string::npos);
  EXPECT_NE(r.out.find("<td>&lt;i&gt;&amp;amp;</td>"), std::string::npos);
  // The pump's name is escaped in the plot's title too, next to the model's file name.
  EXPECT_NE(r.out.find("Pump &lt;P&amp;1&gt; in ESC"), std::string::npos);
}

// A model path that is not UTF-8 went raw into the page (not valid UTF-8): such bytes are '?'.
TEST(ReportCommand, AModelPathThatIsNotUtf8IsShownAsMessagesShowIt) {
  ScratchDir dir;
  // C3 opens a two-byte sequence, but 28 is a plain '(' and cannot continue it. So C3 becomes '?',
  // the '(' stays, and FF becomes another '?', giving "TRANS?(?".
  const std::string odd = dir / "TRANS\xC3\x28\xFF";
  WriteWhole(odd, ReadWhole(ExampleFile("TRANSFER")));
  const ReportRun r = Report(odd);
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectWellFormed(r.out);
  EXPECT_EQ(r.out.find('\xFF'), std::string::npos);
  EXPECT_NE(r.out.find("TRANS?(?"), std::string::npos);
}

TEST(ReportCommand, TablesInTheUnitsAskedFor) {
  BatchOptions si;
  si.units = "si";
  const ReportRun r = Report(ExampleFile("TRANSFER"), si);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* text : {"Flow [L/s]", "Pressure [kPa]", "Velocity [m/s]", "Elevation [m]",
                           "kg/m3", ">Pressure [kPa]</text>", ">Flow [L/s]</text>",
                           ">Pressure rise [kPa]</text>", " kPa</text>", " L/s</text>"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  // The picture and the plot in the tables' units too.
  for (const char* us : {"gpm", "psi"}) EXPECT_EQ(r.out.find(us), std::string::npos) << us;
  BatchOptions bad;
  // "metric" is not an accepted unit name: the command must refuse with an empty page and a
  // message that names the option.
  bad.units = "metric";
  const ReportRun refused = Report(ExampleFile("TRANSFER"), bad);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("--units"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace vorta
