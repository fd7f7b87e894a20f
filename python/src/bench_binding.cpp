// _vorta._engine_solve_seconds: the engine's own solve timed in C++, the yardstick of the
// benchmark of Network.solve (bench/python_bench.py), measured in the same process on the same
// library so that the ratio is the cost of the binding alone.
#include <chrono>
#include <mutex>

#include "bench_binding.h"
#include "core/hydraulics/solve.h"
#include "network_handle.h"

namespace py = pybind11;

namespace vorta::python {

void BindBench(py::module_& m) {
  m.def(
      "_engine_solve_seconds",
      [](NetworkHandle& h, int repeats) {
        py::gil_scoped_release release;
        std::lock_guard lock(h.mutex);
        // As Network.solve does it: one solver kept for the network's shape.
        hydraulics::HydraulicSolver solver(h.net);
        hydraulics::SolveOptions options;
        hydraulics::SolveSummary summary;
        hydraulics::Solution warm = solver.Solve(h.net, options, &summary);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i) {
          hydraulics::Solution s = solver.Solve(h.net, options, &summary);
          warm.head.swap(s.head);  // kept, so that no solve is optimised away
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return took.count();
      },
      py::arg("net"), py::arg("repeats"),
      "Seconds the engine takes for `repeats` solves of `net` in C++, one solver kept (for the "
      "benchmark).");
}

}  // namespace vorta::python
