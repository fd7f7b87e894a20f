// The printed results report: the page heading, the flowrate sections (pumps, inlets/outlets,
// pipes, valves; each only when there is such equipment), the node section, the final form feed.
#pragma once

#include <iosfwd>

namespace vorta {

struct NetworkModel;
struct CompiledNetwork;
struct SolverState;
class ReportPage;

// Writes the whole report on the page; callable without any window.
void WriteResultsReport(const NetworkModel& model, const CompiledNetwork& net,
                        const SolverState& solver, ReportPage& page);
// The same report written to a stream (the batch `solve` command), with the model's titles.
void WriteResultsReport(const NetworkModel& model, const CompiledNetwork& net,
                        const SolverState& solver, std::ostream& out);

}  // namespace vorta
