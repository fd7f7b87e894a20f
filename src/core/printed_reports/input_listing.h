// "Print Data": the printed input data listing. The liquid, then the equipment by kind (pipes,
// valves, pumps, inlets/outlets; each only when there is such equipment), then the nodes.
#pragma once

#include <iosfwd>

namespace vorta {

struct NetworkModel;
class ReportPage;

// Writes the whole listing on the page, from the page heading to the final form feed; callable
// without any window.
void WriteInputListing(const NetworkModel& model, ReportPage& page);
// The same listing written to a stream (the batch `list` command), with the model's titles.
void WriteInputListing(const NetworkModel& model, std::ostream& out);

}  // namespace vorta
