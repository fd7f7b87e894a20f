#include "screens/solve_screen.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "core/model/number_text.h"
#include "app/app.h"
#include "support/solver_fixture.h"

namespace vorta {
namespace {

// A console that hands out keys to waiting reads and, separately, keys to non-waiting polls,
// and keeps the screen as it stood at every poll (that is, after each iteration).
class PollingConsole : public Console {
 public:
  void Present(const Screen& screen) override { last_ = &screen; }
  std::optional<Key> ReadKey(bool wait) override {
    if (!wait) {
      atPoll.push_back(*last_);
      if (polls.empty()) return std::nullopt;
      Key k = polls.front();
      polls.pop_front();
      return k;
    }
    if (keys.empty()) throw InputEnded{};
    atWait.push_back(*last_);
    Key k = keys.front();
    keys.pop_front();
    return k;
  }
  void Beep() override {}
  void Pause(int) override {}

  void Type(const std::string& text) {
    for (char c : text) keys.push_back(Ordinary(c));
  }
  std::deque<Key> keys, polls;
  std::vector<Screen> atPoll, atWait;

 private:
  const Screen* last_ = nullptr;
};

// Window row r, from window column c, of the solve window at screen row 5, column 1.
std::string WindowRow(const Screen& s, int r, int c = 1, int count = 38) {
  std::string text;
  for (int col = 1 + c; col < 1 + c + count; ++col) text += static_cast<char>(s.At(5 + r, col).ch);
  return text;
}
std::string Centred(const std::string& text) {
  const int c = 40 / 2 - static_cast<int>(text.size()) / 2 - 1;
  std::string row(38, ' ');
  row.replace(static_cast<std::size_t>(c), text.size(), text);
  return row;
}

struct SolveScreen : ::testing::Test {
  PollingConsole console;
  std::unique_ptr<App> app = std::make_unique<App>(console);

  // Loads a network built by `build` into the App and compiles it.
  void Load(void (*build)(test::SolverFixture&)) {
    auto f = test::NewFixture();
    build(*f);
    app->model = f->model;
    std::vector<CompileNote> notes;
    ASSERT_TRUE(CompileNetwork(app->model, app->net, CollectNotes(notes)));
  }
};

void Loop(test::SolverFixture& f) {
  f.Water();
  f.InOut("R1", "A", 60);
  f.InOut("R2", "D", 15);
  f.Pipe("P1", "A", "B", 6, 800);
  f.Pipe("P2", "B", "C", 4, 600);
  f.Pipe("P3", "B", "C", 3, 400);
  f.Pipe("P4", "C", "D", 6, 800);
  f.NodeRecord("A");
  f.NodeRecord("B", 0, 40);
  f.NodeRecord("C");
  f.NodeRecord("D");
}

TEST_F(SolveScreen, StatusRowsWhileIteratingThenTheEndOfRunScreen) {
  Load(Loop);
  console.Type(".05\r");
  console.Type("E");  // Exit from the solution menu
  SolveModel(*app);
  ASSERT_GE(console.atPoll.size(), 3u);
  const Screen& first = console.atPoll[0];
  EXPECT_EQ(WindowRow(first, 2), std::string(38, ' '));
  EXPECT_EQ(WindowRow(first, 3), Centred("CALCULATING  COEFFICIENTS"));
  EXPECT_EQ(WindowRow(first, 4), Centred("FILLING MATRIX"));
  EXPECT_EQ(WindowRow(first, 5), Centred("SOLVING MATRIX"));
  EXPECT_EQ(WindowRow(first, 6), std::string(38, ' '));
  EXPECT_EQ(WindowRow(first, 8), Centred("HOLD DOWN <H> TO HALT"));
  // The error of iteration 1 is shown after its poll, so the second poll sees it.
  auto f = test::NewFixture();
  Loop(*f);
  ASSERT_EQ(f->Prepare(), "");
  ASSERT_EQ(RunIteration(f->model, f->net, f->solver), IterationOutcome::Done);
  const Screen& second = console.atPoll[1];
  EXPECT_EQ(WindowRow(second, 6, 9, 17), "Flowrate Error = ");
  EXPECT_EQ(WindowRow(second, 6, 27, 4), NumberText(f->solver.MaxImbalance).substr(0, 4));
  EXPECT_EQ(WindowRow(second, 7),
            Centred("at Node " + f->net.CompiledNodes[f->solver.MaxImbalanceNode]));
  // The run ended on the tolerance: the last error is within it.
  EXPECT_LE(app->solver.MaxImbalance, 0.05);
  EXPECT_EQ(app->solver.FlowTolerance, 0.05);
  EXPECT_EQ(app->ui.ToleranceText, ".05");
  EXPECT_EQ(app->ui.SolveActive, 0);
  EXPECT_EQ(app->windows.WindowDepth(), 0);
  EXPECT_EQ(app->ui.MenuChoice, 4);
}

TEST_F(SolveScreen, OnlyAnUpperCaseHHaltsAndTheEndOfRunScreenShowsThatIteration) {
  Load(Loop);
  console.Type("\r");  // tolerance 0: only H ends the run
  console.polls = {Ordinary('x'), Ordinary('h'), Extended('H'), Ordinary('H')};
  console.Type("E");
  SolveModel(*app);
  // "x", "h" and the cursor key whose code is also H do not halt; the fourth poll does.
  EXPECT_EQ(app->solver.IterationCount, 4);
  ASSERT_EQ(console.atPoll.size(), 4u);
  const Screen& end = console.atWait.back();  // the solution menu waiting for its key
  EXPECT_EQ(WindowRow(end, 3, 2, 25), "Maximum Flowrate Error = ");
  EXPECT_EQ(WindowRow(end, 3, 30, 4), NumberText(app->solver.MaxImbalance).substr(0, 4));
  EXPECT_EQ(WindowRow(end, 4, 2, 13),
            "GPM at Node " + app->net.CompiledNodes[app->solver.MaxImbalanceNode]);
  EXPECT_EQ(WindowRow(end, 2), std::string(38, ' '));
  EXPECT_EQ(app->windows.WindowDepth(), 0);
}

// Two valves whose every quantity is a power of two: the imbalance is exactly 0 from the first
// iteration, which shows nothing and ends the run only at the ninth.
void Exact(test::SolverFixture& f) {
  f.Water();
  f.model.LiquidDensity = 62.4;
  f.InOut("R1", "A", 32);
  f.InOut("R2", "C", 0);
  f.Valve("V1", "A", "B", 4);
  f.Valve("V2", "B", "C", 4);
  for (const char* n : {"A", "B", "C"}) f.NodeRecord(n);
}

TEST_F(SolveScreen, ExactZeroImbalanceIteratesQuietlyUntilTheNinthIteration) {
  Load(Exact);
  console.Type("\r");
  console.Type("E");
  SolveModel(*app);
  EXPECT_EQ(app->solver.IterationCount, 9);
  ASSERT_EQ(console.atPoll.size(), 9u);
  for (const Screen& s : console.atPoll) EXPECT_EQ(WindowRow(s, 6), std::string(38, ' '));
}

TEST_F(SolveScreen, EscInTheSolutionMenuEndsTheRunOnTheFirstItem) {
  Load(Loop);
  console.Type(".05\r");
  console.keys.push_back(Ordinary(KeyEsc));
  app->ui.MenuChoice = 4;
  SolveModel(*app);
  EXPECT_EQ(app->ui.MenuChoice, 1);
  EXPECT_EQ(app->ui.SolveActive, 0);
  EXPECT_EQ(app->windows.WindowDepth(), 0);
}

TEST_F(SolveScreen, RefusalsCloseTheWindowAfterAKey) {
  struct Case {
    const char* text;
    int column;  // window column where the text starts
    void (*spoil)(App&);
  };
  const Case cases[] = {
      {"MODEL NOT COMPILED", 11, [](App& a) { a.model.NotCompiled = 1; }},
      {"INSUFFICIENT NODE DATA", 9, [](App& a) { a.model.NodeCount = 3; }},
      {"LIQUID DATA NOT ENTERED", 9, [](App& a) { a.model.LiquidEntered = 0; }},
      {"NO DATA FOR NODE C", 6, [](App& a) { a.model.NodeTable[3].NodeName = "X"; }},
  };
  for (const Case& c : cases) {
    PollingConsole keys;
    auto a = std::make_unique<App>(keys);
    auto f = test::NewFixture();
    Loop(*f);
    a->model = f->model;
    std::vector<CompileNote> notes;
    ASSERT_TRUE(CompileNetwork(a->model, a->net, CollectNotes(notes)));
    c.spoil(*a);
    keys.Type(" ");
    SolveModel(*a);
    ASSERT_EQ(keys.atWait.size(), 1u) << c.text;
    const Screen& s = keys.atWait[0];
    EXPECT_EQ(WindowRow(s, 2, c.column, static_cast<int>(std::string(c.text).size())), c.text);
    std::string prompt;
    for (int col = 8; col < 35; ++col) prompt += static_cast<char>(s.At(14, col).ch);
    EXPECT_EQ(prompt, " Press Any Key to Continue ") << c.text;
    EXPECT_EQ(a->windows.WindowDepth(), 0) << c.text;
    EXPECT_EQ(a->ui.SolveActive, 0) << c.text;
  }
}

int FindItem(const NetworkModel& m, const std::string& name) {
  for (int s = 1; s <= m.EquipmentCount; ++s)
    if (m.EquipmentTable[s].EName == name) return s;
  return 0;
}

// Values no liquid, pipe or node can have (a negative viscosity, a diameter of 4.9E-324 in, a
// net flow of 1E+308 gpm) loaded and then ended as CALCULATION FAILED or SINGULAR SYSTEM,
// blaming the wrong thing. The preparation refuses them before the tolerance is asked, naming
// the item or node and the value.
TEST_F(SolveScreen, ValuesOutsideAnyPhysicalRangeAreRefusedNamingThem) {
  struct Case {
    const char* what;
    void (*spoil)(NetworkModel&);
    const char* where;
    const char* value;
  };
  const Case cases[] = {
      {"NegativeViscosity", [](NetworkModel& m) { m.LiquidViscosity = -1; },
       "VALUE OUT OF RANGE IN THE LIQUID", "VISCOSITY = -1 CP"},
      {"SubnormalDiameter",
       [](NetworkModel& m) { m.EquipmentTable[FindItem(m, "P1")].D1 = 4.9e-324; },
       "VALUE OUT OF RANGE IN ITEM P1", "DIAMETER = 4.94066E-324 IN"},
      {"HugeLength", [](NetworkModel& m) { m.EquipmentTable[FindItem(m, "P1")].D2 = 1e300; },
       "VALUE OUT OF RANGE IN ITEM P1", "LENGTH = 1E+300 FT"},
      {"HugeNetFlow", [](NetworkModel& m) { m.NodeTable[2].NetFlow = 1e308; },
       "VALUE OUT OF RANGE AT NODE", "NET FLOW = 1E+308 GPM"},
      {"HugeInletPressure", [](NetworkModel& m) { m.EquipmentTable[m.EquipmentCount].D1 = 1e9; },
       "VALUE OUT OF RANGE IN ITEM", "PRESSURE = 1E+09 PSI"},
  };
  for (const Case& c : cases) {
    Load(Loop);
    c.spoil(app->model);
    console.Type(" ");
    const std::size_t waits = console.atWait.size();
    SolveModel(*app);
    ASSERT_EQ(console.atWait.size(), waits + 1) << c.what;  // the message's key only
    const Screen& s = console.atWait.back();
    EXPECT_EQ(WindowRow(s, 2).find(c.where) != std::string::npos, true)
        << c.what << ": " << WindowRow(s, 2);
    EXPECT_EQ(WindowRow(s, 3), Centred(c.value)) << c.what;
    EXPECT_EQ(app->ui.SolveActive, 0) << c.what;
    EXPECT_EQ(app->windows.WindowDepth(), 0) << c.what;
    EXPECT_FALSE(app->solver.HasResults) << c.what;
  }
}

}  // namespace
}  // namespace vorta
