#include "screens/solve_screen.h"

#include <cmath>
#include <cstdio>

#include <string>

#include "core/model/number_text.h"
#include "platform/keys.h"
#include "screens/results_display.h"
#include "app/app.h"
#include "ui/menu.h"
#include "core/solver/run_solve.h"
#include "core/solver/solve_compiled.h"
#include "ui/field_editor.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

constexpr char HaltKey = 'H';
const std::string ToleranceExitKeys{KeyUp, KeyDown, KeyEnter, KeyEsc};

[[nodiscard]] bool OpenSolveWindow(App& app) {
  if (!app.windows.OpenWindow(
          {.place = place::LeftPane, .attr = color::Pane, .frameAttr = color::PaneFrame}))
    return false;
  app.windows.WindowTitle(2, color::PaneTitle, " SOLVING MODEL ");
  return true;
}

// Why the solve cannot start on row 2 (centred; one about a node, "NO DATA FOR NODE " and its
// name, from column 6), a value it names on row 3, the bottom prompt, any key, window closed.
void ShowProblemAndClose(App& app, const Status& problem) {
  WindowKit& w = app.windows;
  w.ClearWindow();
  if (problem.place == StatusPlace::Node)
    w.PrintAt(2, 6, problem.text);
  else
    w.PrintCentered(2, problem.text);
  if (!problem.detail.empty()) w.PrintCentered(3, problem.detail);
  w.WindowTitle(5, color::PaneTitle, " Press Any Key to Continue ");
  WaitKey(app.keyboard);
  w.CloseWindow();
}

// The tolerance field at screen column 24 of `screenRow`, until Enter or ESC; then the tolerance
// is the numeric value of its text (an empty text gives 0).
void EditTolerance(App& app, int screenRow) {
  char lastKey = 0;
  do {
    EditTextField(app, ToleranceExitKeys, 6, 24, screenRow, "#", app.ui.ToleranceText, lastKey);
  } while (!CharInSet(lastKey, std::string{KeyEsc, KeyEnter}));
  app.solver.FlowTolerance = NumericValue(app.ui.ToleranceText);
}

// The first four characters of a number's text, its sign blank included. A magnitude below 1
// whose number text takes the exponent form (0.07127315602988915 is " 7.127315602988915E-002")
// would show its mantissa, " 7.1", as if the error were a hundred times larger; such a value is
// cut from its fixed-point digits instead (" .07").
std::string ShortNumber(double value) {
  std::string text = NumberText(value);
  if (text.find('E') != std::string::npos && std::fabs(value) < 1) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.20f", std::fabs(value));  // "0.0712..."
    text = text.substr(0, 1) + (digits + 1);
  }
  return text.substr(0, 4);
}

const std::string& NodeName(const App& app, int node) { return app.net.CompiledNodes[node]; }

void ShowPhase(App& app, IterationPhase phase) {
  WindowKit& w = app.windows;
  switch (phase) {
    case IterationPhase::Linearising: w.PrintCentered(3, "CALCULATING  COEFFICIENTS"); break;
    case IterationPhase::Filling: w.PrintCentered(4, "FILLING MATRIX"); break;
    case IterationPhase::Solving: w.PrintCentered(5, "SOLVING MATRIX"); break;
    case IterationPhase::Solved: w.PrintCentered(8, "HOLD DOWN <H> TO HALT"); break;
  }
}

// The solve window's view of a run: the start, the tolerance asked before the first iteration,
// the step lines, the halt key and the flowrate error.
class SolveWindowObserver : public SolveObserver {
 public:
  explicit SolveWindowObserver(App& app) : app_(app) {}

  void Initialising() override {
    app_.windows.PrintCentered(2, "INITIALIZING VARIABLES");
    app_.solver.HasResults = false;  // the tables get the start values now
  }

  void Initialised(SolveOptions& options) override {
    WindowKit& w = app_.windows;
    w.ClearWindow();
    w.PrintAt(2, 2, "Enter Flowrate Error");
    w.PrintAt(3, 2, "Tolerance...........");
    EditTolerance(app_, 8);
    const std::string blanks(38, ' ');
    w.PrintAt(2, 1, blanks);
    w.PrintAt(3, 1, blanks);
    options.tolerance = app_.solver.FlowTolerance;
    app_.ui.SolveActive = 1;
  }

  void Phase(IterationPhase phase) override { ShowPhase(app_, phase); }

  // The halt key is read without waiting; any other key is taken and ignored.
  bool KeepGoing() override {
    const std::optional<Key> key = app_.keyboard.Poll();
    return !(key && !key->extended && key->code == HaltKey);
  }

  void Progress(const SolverState& s, StopDecision decision) override {
    if (decision != StopDecision::ShowErrorAndContinue) return;
    WindowKit& w = app_.windows;
    w.PrintAt(6, 9, "Flowrate Error = ");
    w.PrintAt(6, 27, ShortNumber(s.MaxImbalance));
    w.PrintCentered(7, "at Node " + NodeName(app_, s.MaxImbalanceNode));
  }

 private:
  App& app_;
};

// Solves through the one solve entry: from the start (the checks, the start values and the
// tolerance asked) or, with `resume`, on from the current flows. True when the stop rule or the
// halt key ended the run; false when the solve could not start, or a singular system or a failed
// calculation has been reported, and the window is closed.
bool Iterate(App& app, bool resume) {
  WindowKit& w = app.windows;
  SolveWindowObserver observer(app);
  const SolveResult run = SolveCompiledModel(
      app.model, app.net, app.solver,
      {.tolerance = app.solver.FlowTolerance, .resume = resume, .userHalts = true}, &observer);
  if (!run.iterated) {
    ShowProblemAndClose(app, run.status);
    return false;
  }
  app.solver.HasResults =
      run.status.code != StatusCode::Singular && run.status.code != StatusCode::Invalid;
  if (app.solver.HasResults) return true;
  w.ClearWindow();
  w.PrintCentered(2, run.status.text);
  // A singular system is shown alone; a failed calculation names its item or node.
  if (run.status.code == StatusCode::Invalid) {
    w.PrintCentered(3, StatusWhere(run.status));
    w.WindowTitle(5, color::PaneTitle, " Press Any Key to Continue ");
  }
  WaitKey(app.keyboard);
  app.ui.SolveActive = 0;
  w.CloseWindow();
  return false;
}

void ShowEndOfRun(App& app) {
  WindowKit& w = app.windows;
  w.ClearWindow();
  w.PrintAt(3, 2, "Maximum Flowrate Error = ");
  w.PrintAt(3, 30, ShortNumber(app.solver.MaxImbalance));
  w.PrintAt(4, 2, "GPM at Node " + NodeName(app, app.solver.MaxImbalanceNode));
}

// Revise Error Tolerance: the current value and a new entry; no iteration.
void ReviseTolerance(App& app) {
  WindowKit& w = app.windows;
  w.ClearWindow();
  w.PrintAt(2, 2, "The Flowrate Error Tolerance");
  w.PrintAt(3, 2, "Is Currently Set at ");
  w.PrintAt(3, 23, NumberText(app.solver.FlowTolerance));
  w.PrintAt(5, 2, "Enter New Flowrate Error");
  w.PrintAt(6, 2, "Tolerance...........");
  EditTolerance(app, 11);
  w.ClearWindow();
}

// The solution menu, shown over the end-of-run screen when an iteration run stops. Each item
// closes the menu's window and says how the run goes on.
enum class AfterChoice { ShowMenu, Iterate, EndRun };

struct SolutionMenuItem {
  const char* label;
  AfterChoice (*action)(App&);
};

// The end-of-run screen comes back afterwards while the run stays open.
AfterChoice DisplaySolution(App& app) {
  app.windows.CloseWindow();
  app.windows.CloseWindow();
  ShowResults(app);
  if (app.ui.SolveActive != 1) return AfterChoice::EndRun;
  if (!OpenSolveWindow(app)) {
    app.ui.SolveActive = 0;
    return AfterChoice::EndRun;
  }
  return AfterChoice::ShowMenu;
}

// Iterates on from the current flows.
AfterChoice ContinueCalcs(App& app) {
  app.windows.CloseWindow();
  return AfterChoice::Iterate;
}

AfterChoice ReviseErrorTolerance(App& app) {
  app.windows.CloseWindow();
  ReviseTolerance(app);
  return AfterChoice::ShowMenu;
}

// The menu's and the solve window close; the run is over.
AfterChoice ExitRun(App& app) {
  app.windows.CloseWindow();
  app.windows.CloseWindow();
  app.ui.SolveActive = 0;
  return AfterChoice::EndRun;
}

constexpr SolutionMenuItem kSolutionMenuItems[] = {
    {"Display Solution      ", DisplaySolution},
    {"Continue Calcs        ", ContinueCalcs},
    {"Revise Error Tolerance", ReviseErrorTolerance},
    {"Exit                  ", ExitRun},
};

}  // namespace

void SolveModel(App& app) {
  WindowKit& w = app.windows;
  if (!OpenSolveWindow(app)) return;
  bool iterate = true, resume = false;
  for (;;) {
    if (iterate && !Iterate(app, resume)) return;
    iterate = false;
    resume = true;
    ShowEndOfRun(app);
    if (!w.OpenWindow({.place = {.row = 10, .col = 1, .height = 6, .width = 40},
                       .attr = color::Pane,
                       .frameAttr = color::PaneFrame})) {
      // Without the solution menu the run ends as its Exit would end it.
      w.CloseWindow();
      app.ui.SolveActive = 0;
      return;
    }
    MenuSelect(app, app.ui, SolutionMenuDef());
    const SolutionMenuItem* item = ChosenItem(app.ui, kSolutionMenuItems);
    // ESC ends the run as Exit does, leaving the shared selection on the first item.
    if (item == nullptr) app.ui.MenuChoice = 1;
    switch (item != nullptr ? item->action(app) : ExitRun(app)) {
      case AfterChoice::ShowMenu: break;
      case AfterChoice::Iterate: iterate = true; break;
      case AfterChoice::EndRun: return;
    }
  }
}

const MenuDef& SolutionMenuDef() {
  static const MenuDef menu = MenuOf(kSolutionMenuItems);
  return menu;
}

}  // namespace vorta
