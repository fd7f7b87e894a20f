/*
 * Runs a chunk of cases on one working network and returns a table of numbers with one row per
 * case, plus a list of status texts. All Python input is first read into plain vectors, since the
 * loop runs without the interpreter lock. Each case is then changed, solved, restored from `base`
 * and reduced to its figures by Fill, so no solution outlives its case. The Python results are
 * built after the loop, with the lock held again.
 */
#include "study_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "binding_error.h"
#include "names.h"
#include "network_edits.h"
#include "network_handle.h"
#include "solve_steps.h"

namespace py = pybind11;

namespace vorta::python {
namespace {

// What a figure of a row is (vorta/_study.py names them by the same numbers).
enum class FigureCode : int {
  Case,
  Converged,
  Status,
  Iterations,
  RelativeError,
  Node,  // one node's value of `array`
  Link,  // one link's value of `array`
  MinPressure,
  MinPressureNode,
  MaxPressure,
  MaxPressureNode,
  MaxVelocity,
  MaxVelocityLink,
  // Not a figure but the bound ReadFigures tests codes against, so it stays last. A new figure
  // goes just before it; placed earlier, it would shift the numbers Python sends.
  Count,
};
enum class ArrayCode : int { Head, Pressure, Demand, Flow, Velocity, Headloss, Status, Count };

// `array` and `index` are used for Node and Link alone, yet ReadFigures wants `array` in range for
// every code.
struct Figure {
  FigureCode code = FigureCode::Case;
  ArrayCode array = ArrayCode::Head;
  ElementId index = kNone;
};

// Marks a table cell without a value. NaN is unequal even to itself, so test for it with isnan.
constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

double Value(const hydraulics::Solution& s, ArrayCode array, ElementId i) {
  switch (array) {
    case ArrayCode::Head: return s.head[i];
    case ArrayCode::Pressure: return s.pressure[i];
    case ArrayCode::Demand: return s.demand[i];
    case ArrayCode::Flow: return s.flow[i];
    case ArrayCode::Velocity: return s.velocity[i];
    case ArrayCode::Headloss: return s.headLoss[i];
    // The link state goes in as its number, because the table holds doubles only.
    case ArrayCode::Status: return static_cast<double>(s.status[i]);
    case ArrayCode::Count: break;
  }
  return kEmpty;
}

// The extreme of `values` over `ids` (the first where several share it): its value and its id.
template <typename Better>
std::pair<double, ElementId> Extreme(const std::vector<double>& values,
                                     const std::vector<ElementId>& ids, bool speed, Better better) {
  // kNone also means "nothing seen yet", so empty `ids` give NaN and kNone.
  std::pair<double, ElementId> best{kEmpty, kNone};
  for (ElementId id : ids) {
    // With `speed` set the sign is dropped: -6 beats 4 and is returned as 6.
    double v = speed ? std::fabs(values[id]) : values[id];
    // The first id is taken without comparing, as no comparison with NaN is true and nothing would
    // ever be chosen. The callers' strict comparisons keep the earlier id on a tie.
    if (best.second == kNone || better(v, best.first)) best = {v, id};
  }
  return best;
}

// The figures of a solved case into `row` (a case that did not converge keeps only its case
// number, converged flag and iterations; the status is kept apart).
void Fill(double* row, const std::vector<Figure>& figures, long number, bool solved, bool converged,
          const hydraulics::Solution& s, const hydraulics::SolveSummary& summary,
          const std::vector<ElementId>& junctions, const std::vector<ElementId>& pipes) {
  auto less = [](double a, double b) { return a < b; };
  auto more = [](double a, double b) { return a > b; };
  for (std::size_t f = 0; f < figures.size(); ++f) {
    const Figure& fig = figures[f];
    double& out = row[f];
    out = kEmpty;
    // These figures are known without convergence. `continue` moves on to the next figure, past
    // the second switch.
    switch (fig.code) {
      case FigureCode::Case: out = static_cast<double>(number); continue;
      case FigureCode::Converged: out = converged ? 1 : 0; continue;
      // A run that stopped unconverged still reports its iterations; a refused case has none.
      case FigureCode::Iterations: out = solved ? summary.iterations : kEmpty; continue;
      // The text travels in the separate status list, so this cell stays NaN.
      case FigureCode::Status: continue;
      default: break;
    }
    if (!converged) continue;
    switch (fig.code) {
      case FigureCode::RelativeError: out = summary.relativeError; break;
      case FigureCode::Node:
      case FigureCode::Link: out = Value(s, fig.array, fig.index); break;
      case FigureCode::MinPressure:
      case FigureCode::MinPressureNode: {
        // The value and its node are separate figures, each with its own scan; the shared tie rule
        // makes both refer to the same junction.
        auto [v, id] = Extreme(s.pressure, junctions, false, less);
        out = fig.code == FigureCode::MinPressure ? v : (id == kNone ? kEmpty : id);
        break;
      }
      case FigureCode::MaxPressure:
      case FigureCode::MaxPressureNode: {
        auto [v, id] = Extreme(s.pressure, junctions, false, more);
        out = fig.code == FigureCode::MaxPressure ? v : (id == kNone ? kEmpty : id);
        break;
      }
      case FigureCode::MaxVelocity:
      case FigureCode::MaxVelocityLink: {
        auto [v, id] = Extreme(s.velocity, pipes, true, more);
        out = fig.code == FigureCode::MaxVelocity ? v : (id == kNone ? kEmpty : id);
        break;
      }
      default: break;
    }
  }
}

std::vector<Figure> ReadFigures(const py::list& codes, const Network& net) {
  std::vector<Figure> out;
  for (py::handle item : codes) {
    auto t = item.cast<std::tuple<int, int, long>>();
    Figure f{static_cast<FigureCode>(std::get<0>(t)), static_cast<ArrayCode>(std::get<1>(t)),
             static_cast<ElementId>(std::get<2>(t))};
    bool known = std::get<0>(t) >= 0 && std::get<0>(t) < static_cast<int>(FigureCode::Count) &&
                 std::get<1>(t) >= 0 && std::get<1>(t) < static_cast<int>(ArrayCode::Count);
    std::size_t count = f.code == FigureCode::Node ? net.nodes.size() : net.links.size();
    // True for the codes that name no node or link; their index is not tested.
    bool element = f.code != FigureCode::Node && f.code != FigureCode::Link;
    if (!known || (!element && (f.index < 0 || static_cast<std::size_t>(f.index) >= count)))
      throw BindingError(ErrorKind::Options, "a study figure that names nothing");
    out.push_back(f);
  }
  return out;
}

// One bad id refuses the whole list, which lets Extreme index without checks. A `count` of 5
// admits 0 to 4.
std::vector<ElementId> ReadIds(const py::list& ids, std::size_t count) {
  std::vector<ElementId> out;
  for (py::handle item : ids) {
    long id = item.cast<long>();
    if (id < 0 || static_cast<std::size_t>(id) >= count)
      throw BindingError(ErrorKind::Options, "a study element id out of range");
    out.push_back(static_cast<ElementId>(id));
  }
  return out;
}

}  // namespace

void BindStudy(py::module_& m) {
  auto cls = py::reinterpret_borrow<py::class_<NetworkHandle, std::shared_ptr<NetworkHandle>>>(
      m.attr("Network"));
  cls.def(
      "_run_cases",
      [](NetworkHandle& self, const NetworkHandle& base, const py::list& cases, long first,
         const py::list& figureCodes, const py::list& junctionIds, const py::list& pipeIds,
         std::optional<double> accuracy, std::optional<int> trials,
         std::optional<std::string> method) {
        // An exception while reading input ends the whole call before any case runs; one while
        // applying or solving ends only its own case.
        std::vector<std::vector<Change>> changes;
        changes.reserve(cases.size());
        for (py::handle c : cases) {
          std::vector<Change> list;
          for (auto [where, value] : py::reinterpret_borrow<py::dict>(c))
            list.push_back(ReadChange(NameBytes(where), value));
          changes.push_back(std::move(list));
        }
        const std::vector<Figure> figures = ReadFigures(figureCodes, self.net);
        const std::vector<ElementId> junctions = ReadIds(junctionIds, self.net.nodes.size());
        const std::vector<ElementId> pipes = ReadIds(pipeIds, self.net.links.size());
        const hydraulics::SolveOptions options = OptionsFor(self, {accuracy, trials, method});

        const std::size_t n = changes.size(), width = figures.size();
        // One flat block, row after row: with 3 figures, the row for i = 2 starts at cell 6.
        std::vector<double> values(n * width);
        std::vector<std::string> statuses(n);
        {
          py::gil_scoped_release release;
          // Held for the whole chunk, so that no other holder of this mutex sees the network
          // between a case's change and its restoration.
          std::lock_guard lock(self.mutex);
          for (std::size_t i = 0; i < n; ++i) {
            // Fresh for each case, so a refused one cannot show its predecessor's results.
            hydraulics::SolveSummary summary;
            hydraulics::Solution solution;
            bool solved = false;
            try {
              ApplyChanges(self, changes[i]);
              solution = SolveLocked(self, options, summary);
              RaiseUnsolved(summary);
              // Set last, so a throw from any of the three steps above leaves it false.
              solved = true;
            } catch (const std::exception& e) { statuses[i] = e.what(); }
            // Outside the try so that it also runs after a failure; otherwise this case's changes
            // would leak into the next one.
            RestoreChanges(self, base, changes[i]);
            bool converged = solved && summary.termination == hydraulics::Termination::Converged;
            if (solved && !converged) statuses[i] = summary.status.text;
            // `first` numbers the cases across chunks: when it is 200, the third row is case 202.
            Fill(values.data() + i * width, figures, first + static_cast<long>(i), solved,
                 converged, solution, summary, junctions, pipes);
          }
        }
        py::list texts(n);
        for (std::size_t i = 0; i < n; ++i) texts[i] = NameText(statuses[i]);
        py::array_t<double> table({static_cast<py::ssize_t>(n), static_cast<py::ssize_t>(width)});
        // The new array is row-major by default, the same layout as `values`, so a straight copy
        // fits.
        std::copy(values.begin(), values.end(), table.mutable_data());
        return py::make_tuple(table, texts);
      },
      "The cases of one chunk of a study on this network (a working copy of `base`): each case "
      "changed, solved and put back, its figures in a row of the table; a case's refusal or "
      "reason for not converging in its status.");
}

}  // namespace vorta::python
