// `vorta draw NET.inp [-o FILE.svg] [--no-results] [--layout FILE]` and `vorta report NET.inp
// [-o FILE.html] [--units us|si] ...` for an EPANET network: the map of core/pictures/
// network_map_svg.h (the file's [COORDINATES] and [VERTICES], or the Graphviz layout through
// vorta-layout where it has none) and the report page of core/pictures/network_report_html.h.
// Exit statuses as for models: 0 drawn (from a converged solve, or --no-results), 1 the file's
// content is at fault (nothing written) or the network cannot be solved (drawn without results),
// 2 usage or a file that cannot be read or written, 3 not converged (drawn with the last trial's
// results).
#pragma once

#include <iosfwd>

#include "batch/common/batch_commands.h"
#include "batch/pictures/picture_commands.h"
#include "platform/exit_status.h"

namespace vorta {

ExitStatus RunNetworkDrawCommand(const BatchOptions& batch, const PictureOptions& options,
                                 std::ostream& out, std::ostream& err);

ExitStatus RunNetworkReportCommand(const BatchOptions& batch, const PictureOptions& options,
                                   std::ostream& out, std::ostream& err);

}  // namespace vorta
