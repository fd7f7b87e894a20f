// The node listing and the node data form: nodes are added, replaced by name (name, elevation,
// net flow) and deleted with HOME. The elevation and net flow carry over from one form to the
// next; the name starts empty each time.
#pragma once

#include <string>

namespace vorta {

struct App;

// The whole screen; returns when a form is left with an empty name or the table is full.
void NodeListing(App& app);

// One form: fills `name`, app.ui.NodeElevValue, app.ui.NetFlowValue and
// app.ui.DeleteRequested; PGUP and PGDN scroll the listing. Closes its windows.
void NodeForm(App& app, std::string& name);

// Draws slots ListTop..ListTop + 5 into the listing window (ListTop raised to 1 first).
void ShowNodeListing(App& app);

}  // namespace vorta
