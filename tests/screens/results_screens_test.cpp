// The results screens driven by recorded keys: the device prompt, the results menu, the paged
// tables, the output titles screen and printing with a printer that is not ready.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/recording_console.h"
#include "screens/output_titles.h"
#include "screens/printed_report.h"
#include "core/printed_reports/report_page.h"
#include "screens/results_display.h"
#include "core/files/model_file.h"
#include "screens/compile_screen.h"
#include "screens/model_dialogs.h"
#include "core/printed_reports/results_report.h"
#include "screens/results_tables.h"
#include "support/report_text.h"
#include "support/results_fixture.h"

namespace vorta {
namespace {

using test::kEnter;
using test::RecordedApp;
using test::ResultsFixture;
using test::RowText;

const Key kEsc{KeyEsc, false};
const Key kAny{' ', false};
Key Typed(char c) { return Key{c, false}; }
const Key kUp = Extended(KeyUp);
const Key kDown = Extended(KeyDown);

// The fixture's figures in `app` as the results of a run.
void Load(App& app, const ResultsFixture& f) {
  app.model = f.model;
  app.net = f.net;
  app.solver = f.solver;
  app.solver.HasResults = true;
}

// The screen text of window row r of the 80-column results window (screen row 5 + r), from
// window column c.
std::string TableRow(const Screen& s, int r, int c, int count) {
  return RowText(s, 5 + r, 1 + c, count);
}

ResultsFixture Pipes(int count) {
  ResultsFixture f;
  f.AddNode("A", 50);
  f.AddNode("B", 40);
  for (int i = 1; i <= count; ++i) f.AddItem(test::NumberedName("P", i), TypePipe, "A", "B", i);
  return f;
}

class TempDir {
 public:
  TempDir() {
    std::string templ = ::testing::TempDir() + "reportsXXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path = templ;
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ElementResultsTest, SixteenRowsAPageThenTheCapitalisedHeading) {
  RecordedApp r({kEsc, kAny});
  Load(r.app, Pipes(17));
  ShowElementResults(r.app, TypePipe);
  ASSERT_EQ(r.console.KeysRead(), 2u);  // ESC turns the page like any key; one more closes

  const Screen& first = r.console.seen[0];
  EXPECT_EQ(RowText(first, 5, 32, 18), "[ PIPING RESULTS ]");
  EXPECT_EQ(TableRow(first, 1, 5, 67),
            "EName    Flowrate    UpNode  Pressure    DnNode  Pressure    DeltaP");
  EXPECT_EQ(TableRow(first, 2, 5, 69), std::string(69, '-'));
  EXPECT_EQ(TableRow(first, 3, 5, 8), "P01     ");
  EXPECT_EQ(TableRow(first, 18, 5, 3), "P16");
  EXPECT_EQ(RowText(first, 24, 28, 27), std::string(27, static_cast<char>(0xCD)));  // no prompt

  const Screen& second = r.console.seen[1];
  EXPECT_EQ(TableRow(second, 1, 5, 67),
            "EName    FLOWRATE    UpNode  Pressure    DnNode  Pressure    DeltaP");
  EXPECT_EQ(TableRow(second, 3, 5, 3), "P17");
  EXPECT_EQ(TableRow(second, 4, 5, 3), "   ");
  EXPECT_EQ(RowText(second, 24, 28, 27), " Press Any Key to Continue ");
  EXPECT_EQ(r.app.windows.WindowDepth(), 0);
}

TEST(ElementResultsTest, SixteenPipesFitOnOnePage) {
  RecordedApp r({kAny});
  Load(r.app, Pipes(16));
  ShowElementResults(r.app, TypePipe);
  EXPECT_EQ(r.console.KeysRead(), 1u);
  EXPECT_EQ(TableRow(r.console.seen[0], 18, 5, 3), "P16");
}

struct RowCase {
  int type;
  const char* title;
  std::string row;  // window row 3 from window column 5
};

class ElementRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ElementRowTest, ShowsFlowPressuresAndTheSignedDifference) {
  ResultsFixture f;
  f.AddNode("SUCTION", 5);
  f.AddNode("DISCHARGE", 65.43);
  f.AddNode("J3", 34.2);
  f.AddNode("J4", 40);
  f.AddItem("BOOST", TypePump, "SUCTION", "DISCHARGE", 12.36);  // raises the pressure
  f.AddItem("LINE", TypePipe, "J4", "J3", -0.04);               // pressure falls J4 to J3
  f.AddItem("GATE", TypeValve, "J4", "J3", 45);
  RecordedApp r({kAny});
  Load(r.app, f);
  ShowElementResults(r.app, GetParam().type);
  const Screen& s = r.console.seen[0];
  EXPECT_NE(RowText(s, 5, 1, 80).find(GetParam().title), std::string::npos);
  EXPECT_EQ(TableRow(s, 3, 5, 70), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ElementRowTest,
    ::testing::Values(
        // The pump's node name overruns its 8 cells and is covered by the pressure after it.
        RowCase{TypePump, "[ PUMP RESULTS ]",
                "BOOST      12.3       SUCTION  5          DISCHARG 65.4       60.4    "},
        RowCase{TypePipe, "[ PIPING RESULTS ]",
                "LINE      -.1         J4       40         J3       34.2       5.8     "},
        RowCase{TypeValve, "[ VALVE RESULTS ]",
                "GATE       45         J4       40         J3       34.2       5.8     "}),
    [](const ::testing::TestParamInfo<RowCase>& tested) {
      return "Type" + std::to_string(tested.param.type);
    });

TEST(InOutResultsTest, ShowsFlowAndPressureOfTheNode) {
  ResultsFixture f;
  f.AddNode("J1", 10);
  f.AddNode("SUPPLY", 45, 0, false);
  f.AddItem("FEED", TypeInOut, "", "SUPPLY", -12.36);
  RecordedApp r({kAny});
  Load(r.app, f);
  ShowInOutResults(r.app);
  const Screen& s = r.console.seen[0];
  EXPECT_EQ(RowText(s, 5, 26, 30), " INLET/OUTLET RESULTS DISPLAY ");
  EXPECT_EQ(TableRow(s, 1, 20, 40), "I/O Name    FLOWRATE    DnNode  Pressure");
  EXPECT_EQ(TableRow(s, 2, 20, 40), std::string(40, '-'));
  EXPECT_EQ(TableRow(s, 3, 20, 40), "FEED       -12.4          SUPPLY  45    ");
}

TEST(NodeResultsTest, InteriorAndInletOutletNodes) {
  ResultsFixture f;
  f.AddNode("J1", 45, -0.000123);
  f.AddNode("OUT", 20, 0.5, false);  // an imbalance of an outlet node is not shown
  RecordedApp r({kAny});
  Load(r.app, f);
  ShowNodeResults(r.app);
  const Screen& s = r.console.seen[0];
  EXPECT_EQ(RowText(s, 5, 28, 27), " NODE NET FLOWRATE DISPLAY ");
  EXPECT_EQ(TableRow(s, 1, 10, 45), "Node Name    Pressure          Flowrate Error");
  EXPECT_EQ(TableRow(s, 3, 10, 40), "J1            45              -.000123  ");
  EXPECT_EQ(TableRow(s, 4, 10, 40), "OUT             20             0        ");
}

TEST(NodeResultsTest, NeverCompiledShowsAnEmptyTable) {
  RecordedApp r({kAny});
  ShowNodeResults(r.app);
  EXPECT_EQ(r.console.KeysRead(), 1u);
  EXPECT_EQ(TableRow(r.console.seen[0], 3, 10, 20), std::string(20, ' '));
}

TEST(ShowResultsTest, VideoLeadsToTheResultsMenuAndEscForgetsTheAnswer) {
  RecordedApp r({Typed('v'), kEnter, kEsc});
  r.app.solver.HasResults = true;
  r.app.ui.MenuChoice = 5;
  r.app.ui.SolveActive = 1;
  ShowResults(r.app);
  const Screen& prompt = r.console.seen[0];
  EXPECT_EQ(RowText(prompt, 5, 9, 25), " DISPLAY / PRINT RESULTS ");
  EXPECT_EQ(RowText(prompt, 7, 3, 20), "Select Output Device");
  EXPECT_EQ(RowText(prompt, 8, 3, 22), "Video or Printer [V/P]");
  const Screen& menu = r.console.seen[2];
  EXPECT_EQ(RowText(menu, 5, 8, 26), " DATA LISTING OUTPUT MENU ");
  EXPECT_EQ(RowText(menu, 10, 12, 18), "Node Net Flowrate ");  // the bar on the shared choice
  EXPECT_EQ(r.app.ui.MenuChoice, 5);
  EXPECT_EQ(r.app.ui.DeviceAnswer, "");
  EXPECT_EQ(r.app.ui.SolveActive, 1);  // the solver shows its end-of-run screen again
  EXPECT_EQ(r.app.windows.WindowDepth(), 0);
}

TEST(ShowResultsTest, TheAnswerIsKeptForTheNextPrompt) {
  // Item 8 leaves the results menu without ESC: the answer stays.
  RecordedApp r({Typed('v'), kEnter, Typed('g'), kEnter, Typed('G')});
  r.app.solver.HasResults = true;
  ShowResults(r.app);
  EXPECT_EQ(r.app.ui.DeviceAnswer, "V");
  ShowResults(r.app);  // Enter on the kept answer goes straight to the menu
  EXPECT_EQ(RowText(r.console.seen[4], 5, 8, 26), " DATA LISTING OUTPUT MENU ");
}

// The results of one model were shown under the names of the next one loaded (or compiled):
// without results for the model in memory the display refuses, in the message window of the
// other refusals, and shows no table.
TEST(ShowResultsTest, WithoutResultsForTheModelInMemoryNothingIsShown) {
  // The load dialog takes 12 characters: the other model is loaded from the working directory.
  TempDir dir;
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::copy_file(std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT",
                             dir.path + "/OTHER");
  std::filesystem::current_path(dir.path);
  const std::string other = "OTHER";
  struct Case {
    const char* what;
    int compileKeys;  // keys the compile window waits for ("MODEL COMPILED")
    void (*before)(App&, const std::string&);  // what happens to the solved model first
  };
  const Case cases[] = {
      {"NeverSolved", 0, [](App& app, const std::string&) { app.solver.HasResults = false; }},
      {"AfterALoad", 0, [](App&, const std::string&) {}},
      {"AfterACompile", 1,
       [](App& app, const std::string& file) {
         Status err;
         ASSERT_TRUE((err = ReadModelFile(file, app.model)).ok()) << err.text;
         app.solver.HasResults = true;  // as if solved before this compile
         CompileModel(app);
       }},
  };
  for (const Case& c : cases) {
    const bool load = std::string(c.what) == "AfterALoad";
    std::vector<Key> keys(static_cast<std::size_t>(c.compileKeys), kAny);
    if (load) {
      for (char ch : other) keys.push_back(Typed(ch));
      keys.push_back(kEnter);
    }
    keys.push_back(kAny);  // the refusal's key
    RecordedApp r(keys);
    Load(r.app, Pipes(3));
    if (load) LoadModel(r.app);
    c.before(r.app, other);
    const std::size_t before = r.console.seen.size();
    ShowResults(r.app);
    ASSERT_GT(r.console.seen.size(), before) << c.what;
    const Screen& s = r.console.seen.back();
    EXPECT_EQ(RowText(s, 5, 9, 25), " DISPLAY / PRINT RESULTS ") << c.what;
    EXPECT_EQ(RowText(s, 7, 5, 33), "NO RESULTS: SOLVE THE MODEL FIRST") << c.what;
    EXPECT_EQ(RowText(s, 14, 8, 27), " Press Any Key to Continue ") << c.what;
    EXPECT_EQ(r.console.KeysRead(), keys.size()) << c.what;
    EXPECT_EQ(r.app.windows.WindowDepth(), 0) << c.what;
    EXPECT_FALSE(r.app.solver.HasResults) << c.what;
    if (!std::string(c.what).starts_with("Never")) {
      EXPECT_EQ(r.app.solver.ItemFlow[1], 0) << c.what;
    }
  }
  std::filesystem::current_path(home);
}

TEST(ShowResultsTest, GoToMainMenuEndsTheSolveRun) {
  RecordedApp r({Typed('v'), kEnter, Typed('G')});
  r.app.solver.HasResults = true;
  r.app.ui.SolveActive = 1;
  ShowResults(r.app);
  EXPECT_EQ(r.app.ui.SolveActive, 0);
}

TEST(ShowResultsTest, ResultsMenuShowsATableThenTheMenuAgain) {
  RecordedApp r({Typed('v'), kEnter, Typed('L'), kAny, kEsc});
  Load(r.app, Pipes(1));
  ShowResults(r.app);
  ASSERT_EQ(r.console.KeysRead(), 5u);
  EXPECT_EQ(RowText(r.console.seen[3], 5, 32, 18), "[ PIPING RESULTS ]");
  EXPECT_EQ(RowText(r.console.seen[4], 5, 8, 26), " DATA LISTING OUTPUT MENU ");
}

struct PrintKeys {
  const char* what;
  std::vector<Key> prompt;  // the keys that answer the device prompt
};

class PrintFromPromptTest : public ::testing::TestWithParam<PrintKeys> {};

TEST_P(PrintFromPromptTest, PrintsTheReportToThePrinter) {
  TempDir dir;
  std::vector<Key> keys = GetParam().prompt;
  keys.push_back(kEsc);  // the titles screen
  keys.push_back(kAny);  // the printer is at the top of a page
  RecordedApp r(keys);
  r.app.options.printer = dir.path + "/OUT.PRN";
  const ResultsFixture f = Pipes(3);
  Load(r.app, f);
  r.app.ui.SolveActive = 1;
  ShowResults(r.app);
  EXPECT_EQ(r.console.KeysRead(), keys.size()) << GetParam().what;
  test::StringPage expected(f.model);
  WriteResultsReport(f.model, f.net, f.solver, expected.page);
  EXPECT_EQ(Contents(dir.path + "/OUT.PRN"), expected.out) << GetParam().what;
  EXPECT_EQ(r.app.ui.SolveActive, 0) << GetParam().what;  // printing ends at the main menu
  EXPECT_EQ(r.app.windows.WindowDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, PrintFromPromptTest,
                         ::testing::Values(PrintKeys{"Enter", {kEnter}}, PrintKeys{"ESC", {kEsc}},
                                           PrintKeys{"P", {Typed('p'), kEnter}},
                                           PrintKeys{"Up re-enters", {kUp, Typed('P'), kEnter}}));

TEST(PrintResultsTest, PrintStartWindowWaitsThenShowsPrinting) {
  RecordedApp r({kEsc, kAny, kAny});
  r.app.options.printer = "|cat > /dev/null";
  PrintResults(r.app);
  const Screen& start = r.console.seen[1];
  EXPECT_EQ(RowText(start, 5, 14, 14), " PRINT WINDOW ");
  EXPECT_EQ(RowText(start, 7, 9, 24), "HIT ANY KEY WHEN PRINTER");
  EXPECT_EQ(RowText(start, 8, 8, 27), "HAS BEEN SET TO TOP OF PAGE");
}

TEST(PrintResultsTest, PrinterNotReadyShowsTheErrorWindowForEveryLine) {
  TempDir dir;
  // The report of a model never solved: the heading (2 lines), the node section heading
  // (5 lines) and the form feed: 8 lines, each failing.
  std::vector<Key> keys = {kEsc, kAny};
  for (int line = 0; line < 8; ++line) keys.push_back(kAny);
  RecordedApp r(keys);
  r.app.options.printer = dir.path + "/no/such/dir/OUT.PRN";
  PrintResults(r.app);
  ASSERT_EQ(r.console.KeysRead(), keys.size());
  for (std::size_t k = 2; k < keys.size(); ++k) {
    const Screen& s = r.console.seen[k];
    EXPECT_EQ(RowText(s, 5, 30, 20), "Program Error Window") << k;
    EXPECT_EQ(RowText(s, 6, 12, 20), "An Error of Type  27") << k;
    EXPECT_EQ(RowText(s, 8, 12, 45), "PRINTER NOT READY: NO SUCH FILE OR DIRECTORY ") << k;
    // The print-start window stays beneath.
    EXPECT_EQ(RowText(s, 14, 1, 1), std::string(1, static_cast<char>(0xD3))) << k;
  }
  EXPECT_EQ(r.app.windows.WindowDepth(), 0);
}

TEST(OutputTitlesTest, FieldMovementAndUpperCase) {
  // Engineer "abc"; Up from the first field goes to Other; Enter from Other back to Engineer;
  // PgDn enters the same field again; ESC leaves.
  RecordedApp r({Typed('a'), Typed('b'), Typed('c'), kUp, Typed('x'), kEnter, Extended(KeyPgDn),
                 kDown, Typed('p'), kEsc});
  r.app.model.NetworkTitle = "KEPT";
  EditOutputTitles(r.app);
  EXPECT_EQ(r.app.model.EngineerTitle, "ABC");
  EXPECT_EQ(r.app.model.ProjectTitle, "P");
  EXPECT_EQ(r.app.model.NetworkTitle, "KEPT");
  EXPECT_EQ(r.app.model.OtherTitle, "X");
  EXPECT_EQ(r.app.windows.WindowDepth(), 0);

  const Screen& opening = r.console.seen[0];
  EXPECT_EQ(RowText(opening, 5, 14, 15), " Output Titles ");
  EXPECT_EQ(RowText(opening, 14, 9, 25), " Press [ESC] to Continue ");
  EXPECT_EQ(RowText(opening, 6, 3, 8), "Engineer");
  EXPECT_EQ(RowText(opening, 8, 3, 13), "Network Title");
  // Only the first field is drawn when the screen opens.
  EXPECT_EQ(opening.At(6, 20).attr, ColorAttr(1, 7));
  EXPECT_EQ(RowText(opening, 8, 20, 4), "    ");
  EXPECT_NE(opening.At(8, 20).attr, ColorAttr(1, 7));
}

TEST(OutputTitlesTest, ATwentyFirstCharacterIsRefusedWithABeep) {
  std::vector<Key> keys;
  for (int i = 0; i < 21; ++i) keys.push_back(Typed(static_cast<char>('a' + i)));
  keys.push_back(kEsc);
  RecordedApp r(keys);
  EditOutputTitles(r.app);
  EXPECT_EQ(r.app.model.EngineerTitle, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(r.console.beeps, 1);
}

}  // namespace
}  // namespace vorta
