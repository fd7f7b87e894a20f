/*
 * Shows solved values as paged tables, each in a window opened by a local ResultsTable. A function
 * checks IsOpen, then asks NextRow for the row of each line, which may first wait for a key and
 * turn the page, and prints the cells there; Close holds the last page until a key. HasResults is
 * not checked here: ShowResults does that before it opens the results menu.
 */
#include "screens/results_tables.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/model/number_text.h"
#include "core/printed_reports/items_of_type.h"
#include "core/printed_reports/reported_values.h"
#include "app/app.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

constexpr int kPageRows = 16;  // window rows 3..18

// One screen table: its window, its heading and the row counter of the current page.
class ResultsTable {
 public:
  // `heading(first)` prints the heading; `first` is false on the later pages.
  ResultsTable(App& app, const char* title, std::function<void(bool first)> heading)
      : app_(app), heading_(std::move(heading)) {
    WindowKit& w = app_.windows;
    open_ = w.OpenWindow(
        {.place = place::WidePane, .attr = color::Pane, .frameAttr = color::PaneFrame});
    if (!open_) return;
    w.WindowTitle(2, color::PlainTitle, title);
    // Called through the member, because the parameter has been moved from and may be empty.
    heading_(true);
  }

  // False when the window could not open; then nothing is to be shown.
  bool IsOpen() const { return open_; }

  // The window row of the next row; a full page first waits for a key and starts a new page.
  int NextRow() {
    // The page turns when a 17th row is asked for, not after the 16th: rows 1 to 16 give window
    // rows 3 to 18, the 17th gives row 3 of a new page, and a table of exactly 16 rows gets no
    // empty second page.
    if (++r_ > kPageRows) {
      r_ = 1;
      WaitKey(app_.keyboard);
      app_.windows.ClearWindow();
      heading_(false);
    }
    return 2 + r_;
  }

  // Call only when IsOpen is true, since it closes a window without checking.
  void Close() {
    WindowKit& w = app_.windows;
    w.WindowTitle(5, color::PaneTitle, " Press Any Key to Continue ");
    WaitKey(app_.keyboard);
    w.CloseWindow();
  }

 private:
  App& app_;
  std::function<void(bool)> heading_;
  int r_ = 0;
  bool open_ = false;
};

void PrintNumber(App& app, int row, int col, double value) {
  app.windows.PrintAt(row, col, NumberText(value));
}

}  // namespace

// A type other than pipe or valve gets the pump title, so the caller must pass one of the three.
// With no items of the type, the heading alone is shown until a key.
void ShowElementResults(App& app, int type) {
  const char* title = type == TypePipe    ? "[ PIPING RESULTS ]"
                      : type == TypeValve ? "[ VALVE RESULTS ]"
                                          : "[ PUMP RESULTS ]";
  WindowKit& w = app.windows;
  ResultsTable table(app, title, [&w](bool first) {
    w.PrintAt(1, 5,
              first ? "EName    Flowrate    UpNode  Pressure    DnNode  Pressure    DeltaP"
                    : "EName    FLOWRATE    UpNode  Pressure    DnNode  Pressure    DeltaP");
    w.PrintAt(2, 5, std::string(69, '-'));
  });
  if (!table.IsOpen()) return;
  for (int i : ItemsOfType(app.model, type)) {
    const Equipment& e = app.model.EquipmentTable[static_cast<std::size_t>(i)];
    const ItemResults shown = ReportedItem(app.model, app.net, app.solver, i);
    // NextRow must come before the first cell is printed, as it may clear the window.
    const int row = table.NextRow();
    w.PrintAt(row, 5, e.EName);
    PrintNumber(app, row, 15, shown.flow);
    w.PrintAt(row, 27, e.UpNode);
    PrintNumber(app, row, 35, shown.up);
    w.PrintAt(row, 47, e.DnNode);
    PrintNumber(app, row, 55, shown.down);
    PrintNumber(app, row, 66, shown.difference);
  }
  table.Close();
}

void ShowInOutResults(App& app) {
  WindowKit& w = app.windows;
  ResultsTable table(app, " INLET/OUTLET RESULTS DISPLAY ", [&w](bool) {
    w.PrintAt(1, 20, "I/O Name    FLOWRATE    DnNode  Pressure");
    w.PrintAt(2, 20, std::string(40, '-'));
  });
  if (!table.IsOpen()) return;
  for (int i : ItemsOfType(app.model, TypeInOut)) {
    const Equipment& e = app.model.EquipmentTable[static_cast<std::size_t>(i)];
    const ItemResults shown = ReportedItem(app.model, app.net, app.solver, i);
    const int row = table.NextRow();
    w.PrintAt(row, 20, e.EName);
    PrintNumber(app, row, 31, shown.flow);
    w.PrintAt(row, 46, e.DnNode);
    PrintNumber(app, row, 53, shown.down);
  }
  table.Close();
}

void ShowNodeResults(App& app) {
  WindowKit& w = app.windows;
  ResultsTable table(app, " NODE NET FLOWRATE DISPLAY ", [&w](bool) {
    w.PrintAt(1, 10, "Node Name    Pressure          Flowrate Error");
    w.PrintAt(2, 10, std::string(64, '-'));
  });
  if (!table.IsOpen()) return;
  const CompiledNetwork& net = app.net;
  // Caps the loop at MaxCompiledNodes; a count of 0 shows just the heading.
  const int count = std::min(net.CompiledNodeCount, MaxCompiledNodes);
  for (int n = 1; n <= count; ++n) {
    const int row = table.NextRow();
    const double pressure = ReportedPressure(app.model, app.solver, n);
    w.PrintAt(row, 10, net.CompiledNodes[static_cast<std::size_t>(n)]);
    // Interior nodes come first: with 20 compiled nodes and 18 interior ones, nodes 19 and 20 take
    // the other branch and show an error of 0.
    if (n <= net.InteriorNodeCount) {
      PrintNumber(app, row, 23, pressure);
      PrintNumber(app, row, 40, app.solver.NodeImbalance[static_cast<std::size_t>(n)]);
    } else {  // the node of an inlet/outlet: its pressure is given, it has no balance
      PrintNumber(app, row, 25, pressure);
      PrintNumber(app, row, 40, 0);
    }
  }
  table.Close();
}

}  // namespace vorta
