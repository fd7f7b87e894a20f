// The results tables on the screen: one per kind of equipment and one of the nodes, 16 rows a
// page. Paging goes forward only: any key shows the next page, and a key after the last page
// closes the table.
#pragma once

namespace vorta {

struct App;

// Pipes (type 1), valves (2) or pumps (3): flowrate, the pressures at both ends and their
// difference (the drop for pipes and valves, the rise for pumps).
void ShowElementResults(App& app, int type);
// Inlets/outlets: flowrate and the pressure of their node.
void ShowInOutResults(App& app);
// Compiled nodes: pressure and flowrate error.
void ShowNodeResults(App& app);

}  // namespace vorta
