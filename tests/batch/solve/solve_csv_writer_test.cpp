// The CSV files of `vorta solve --csv`: quoting, names read back by a real CSV reader, atomic
// writing, and what a run writes when it fails. The read-back of every example against its JSON
// document is tests/batch/solve/solve_csv_test.py.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "batch/common/batch_commands.h"
#include "batch/solve/solve_csv.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

struct FieldCase {
  const char* text;
  char separator;
  // The whole field as it stands in the file, enclosing quotes included.
  const char* written;
};

// The separator decides: A,B is quoted in a comma file and left bare in a semicolon file. A quote
// inside is doubled, so a lone quote becomes four: the opening one, the doubled pair and the
// closing one. A space forces quotes at either end of a field but not inside it, as the heading
// flow [gpm] shows.
const FieldCase kFields[] = {
    {"P1", ',', "P1"},
    {"", ',', ""},
    {"A,B", ',', "\"A,B\""},
    {"A,B", ';', "A,B"},
    {"B;X", ';', "\"B;X\""},
    {"SAY \"HI\"", ',', "\"SAY \"\"HI\"\"\""},
    {"\"", ',', "\"\"\"\""},
    {" LEAD", ',', "\" LEAD\""},
    {"TRAIL ", ',', "\"TRAIL \""},
    {"TWO\r\nLINES", ',', "\"TWO\r\nLINES\""},
    {"TAB\tIN", '\t', "\"TAB\tIN\""},
    {"flow [gpm]", ',', "flow [gpm]"},
};

TEST(SolveCsv, FieldsAreQuotedWhereTheyMustBe) {
  for (const FieldCase& c : kFields) EXPECT_EQ(CsvField(c.text, c.separator), c.written) << c.text;
}

// A tab may be given as the word or as the character itself. Two commas are refused, not cut down
// to the first one.
TEST(SolveCsv, SeparatorNames) {
  EXPECT_EQ(CsvSeparatorNamed(","), ',');
  EXPECT_EQ(CsvSeparatorNamed(";"), ';');
  EXPECT_EQ(CsvSeparatorNamed("tab"), '\t');
  EXPECT_EQ(CsvSeparatorNamed("\t"), '\t');
  EXPECT_EQ(CsvSeparatorNamed("."), std::nullopt);
  EXPECT_EQ(CsvSeparatorNamed(",,"), std::nullopt);
  EXPECT_EQ(CsvSeparatorNamed(""), std::nullopt);
}

// Hand-made figures: an item and a node whose names hold a comma, a quote and a semicolon.
DerivedFigures OddNames() {
  DerivedFigures f;
  ItemFigures item;
  item.slot = 1;
  item.type = TypeValve;
  item.name = "A,\"B";
  item.up = "N;1";
  item.dn = "\"Q\"";
  item.flow = 0.1;
  // Small enough to be written with an exponent; the read-back test expects the text 1e-07.
  item.upPressure = 1e-7;
  item.dnPressure = -3;
  item.valve = ValveFigures{1.5};
  f.items.push_back(item);
  NodeFigures node;
  node.index = 1;
  node.name = "N;1";
  node.interior = true;
  node.imbalance = 2.5e-300;
  f.nodes.push_back(node);
  return f;
}

// Makes a new folder for one test, which removes it at its end. An empty result means that it
// could not be made, so callers assert on it before they build paths from it.
std::string TempDir() {
  // An array, not a pointer to a literal, because mkdtemp writes the final name over the X's. The
  // returned string is a copy, made before the array goes away.
  char pattern[] = "/tmp/vorta-csv-XXXXXX";
  const char* dir = ::mkdtemp(pattern);
  return dir ? dir : "";
}

// Reads a CSV file with Python's csv module; the rows as JSON, or empty when Python is absent.
std::string ReadWithPython(const std::string& path, char separator) {
  if (std::system("python3 -c '' >/dev/null 2>&1") != 0) return {};
  // strict=True makes the reader raise an error on malformed quoting instead of guessing, and
  // newline="" hands it the CR LF untranslated. The single quotes keep the shell from taking a
  // semicolon separator as the end of the command, so the path must hold no single quote itself.
  const std::string command =
      "python3 -c 'import csv, json, sys; print(json.dumps(list(csv.reader(open(sys.argv[1], "
      "newline=\"\", encoding=\"utf-8\"), delimiter=sys.argv[2], strict=True))))' '" +
      path + "' '" + std::string(1, separator) + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  ::pclose(pipe);
  return out;
}

TEST(SolveCsv, NamesWithCommasAndQuotesRoundTrip) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  // Each separator puts a different name at risk: the comma splits A,"B unless it is quoted, the
  // semicolon splits N;1.
  for (char separator : {',', ';'}) {
    std::string error;
    ASSERT_TRUE(WriteSolveCsv(dir + "/odd", OddNames(), UsUnits(), separator, error)) << error;
    const std::string items = ReadWithPython(dir + "/odd-items.csv", separator);
    if (items.empty()) GTEST_SKIP() << "python3 not found: the CSV read-back is skipped";
    const nlohmann::json rows = nlohmann::json::parse(items);
    // The heading and the one item. A name split at its separator would shift the columns checked
    // below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][5], "flow [gpm]");
    EXPECT_EQ(rows[0][6], "up pressure [psig]");
    EXPECT_EQ(rows[1][1], "A,\"B");
    EXPECT_EQ(rows[1][3], "N;1");
    EXPECT_EQ(rows[1][4], "\"Q\"");
    EXPECT_EQ(rows[1][5], "0.1");
    EXPECT_EQ(rows[1][6], "1e-07");
    EXPECT_EQ(rows[1][7], "-3");
    EXPECT_EQ(rows[1][8], "");  // a valve has no diameter
    const nlohmann::json nodes =
        nlohmann::json::parse(ReadWithPython(dir + "/odd-nodes.csv", separator));
    EXPECT_EQ(nodes[1][1], "N;1");
    EXPECT_EQ(nodes[1][2], "true");
    EXPECT_EQ(nodes[1][8], "2.5e-300");
  }
  fs::remove_all(dir);
}

TEST(SolveCsv, RowsEndInCrLf) {
  const std::string text = NodesCsv(OddNames(), UsUnits(), ',');
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "index,name,interior,elevation [ft],head [psi],head above datum [ft],pressure [psig],"
            "net flow [gpm],imbalance [gpm]");
  // All that follows the heading is compared, so the last row must end in CR LF too, with nothing
  // after it. N;1 stays bare because the separator is a comma; figures that OddNames leaves unset
  // come out as 0.
  EXPECT_EQ(text.substr(text.find("\r\n") + 2), "1,N;1,true,0,0,0,0,0,2.5e-300\r\n");
}

// Binary mode keeps each CR LF as written. A file that cannot be opened reads as an empty text.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SolveCsv, ARunReplacesEarlierFilesWholeAndLeavesNoTemporaryFile) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  // Only the items file exists beforehand, so one run covers both replacing a file and creating
  // one.
  std::ofstream(dir + "/r-items.csv") << "old";
  std::string error;
  ASSERT_TRUE(WriteSolveCsv(dir + "/r", OddNames(), SiUnits(), ';', error)) << error;
  EXPECT_EQ(Slurp(dir + "/r-items.csv"), ItemsCsv(OddNames(), SiUnits(), ';'));
  EXPECT_EQ(Slurp(dir + "/r-nodes.csv"), NodesCsv(OddNames(), SiUnits(), ';'));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
    ++files;
  }
  // The count also catches a leftover whose name lacks .tmp-.
  EXPECT_EQ(files, 2);
  fs::remove_all(dir);
}

// --csv turned a 0600 file into 0644 and replaced a symbolic link by a file, where draw and
// export kept the mode and wrote through the link: one writer's rules for every output file.
TEST(SolveCsv, AFileKeepsItsModeAndALinkIsWrittenThrough) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir + "/r-items.csv") << "old";
  fs::permissions(dir + "/r-items.csv", fs::perms(0600));
  std::ofstream(dir + "/kept-nodes.csv") << "old";
  // The target is relative to the link's own folder, so it means kept-nodes.csv beside it whatever
  // the working directory.
  fs::create_symlink("kept-nodes.csv", dir + "/r-nodes.csv");
  std::string error;
  ASSERT_TRUE(WriteSolveCsv(dir + "/r", OddNames(), UsUnits(), ',', error)) << error;
  EXPECT_EQ(fs::status(dir + "/r-items.csv").permissions(), fs::perms(0600));
  // is_symlink looks at the link itself, whereas fs::status above would follow it.
  EXPECT_TRUE(fs::is_symlink(dir + "/r-nodes.csv"));
  EXPECT_EQ(Slurp(dir + "/kept-nodes.csv"), NodesCsv(OddNames(), UsUnits(), ','));
  fs::remove_all(dir);
}

TEST(SolveCsv, AReadOnlyEarlierFileIsKeptAndNothingIsWritten) {
  // Root passes over the permission bits, so the write would succeed and the test would prove
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: every file may be written";
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir + "/r-nodes.csv") << "kept";
  fs::permissions(dir + "/r-nodes.csv", fs::perms::owner_read);
  std::string error;
  EXPECT_FALSE(WriteSolveCsv(dir + "/r", OddNames(), UsUnits(), ',', error));
  EXPECT_EQ(error, "cannot write " + dir + "/r-nodes.csv: Permission denied");
  EXPECT_EQ(Slurp(dir + "/r-nodes.csv"), "kept");
  // The items file had no obstacle of its own: when the nodes file cannot be written, its partner
  // must not be left behind alone.
  EXPECT_FALSE(fs::exists(dir + "/r-items.csv"));
  fs::remove_all(dir);
}

BatchOptions SolveOf(const std::string& model) {
  BatchOptions o;
  o.model = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/" + model;
  return o;
}

// LOOP.DAT itself solves, so the status 2 comes from the writing; a failed solve gives 1.
TEST(SolveCsv, AFolderThatIsNotThereIsAWriteFailureAndTouchesNothing) {
  BatchOptions o = SolveOf("LOOP.DAT");
  o.csvPrefix = "/nonexistent-vorta-folder/r";
  o.json = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunSolveCommand(o, out, err), 2);
  EXPECT_NE(err.str().find("vorta: cannot write /nonexistent-vorta-folder/r-items.csv: "),
            std::string::npos)
      << err.str();
  // rfind from position 0 can match only at the start, so this asks for the prefix. The parse also
  // proves that standard output holds one document, the error, with no results before it.
  EXPECT_EQ(nlohmann::json::parse(out.str())["error"].get<std::string>().rfind("cannot write", 0),
            0u);
}

TEST(SolveCsv, AFailedSolveWritesNoFile) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  for (const char* model : {"ZERODIAM.DAT", "NOINOUT.DAT", "ISOLATED.DAT"}) {
    BatchOptions o = SolveOf(model);
    o.csvPrefix = dir + "/failed";
    std::ostringstream out, err;
    EXPECT_EQ(RunSolveCommand(o, out, err), 1) << model << ": " << err.str();
  }
  // The three runs share the folder, so one look covers them all, temporary files under other
  // names included.
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

TEST(SolveCsv, ItComesWithTheTextReport) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  BatchOptions o = SolveOf("LOOP.DAT");
  std::ostringstream plainOut, plainErr;
  // The same options without a prefix give the reference report; asking for CSV files must not
  // change a byte of it.
  ASSERT_EQ(RunSolveCommand(o, plainOut, plainErr), 0);
  o.csvPrefix = dir + "/loop";
  std::ostringstream out, err;
  ASSERT_EQ(RunSolveCommand(o, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), plainOut.str());
  EXPECT_TRUE(fs::exists(dir + "/loop-items.csv"));
  EXPECT_TRUE(fs::exists(dir + "/loop-nodes.csv"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vorta
