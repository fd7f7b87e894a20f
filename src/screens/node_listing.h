// The node listing and the node data form: nodes are added, replaced by name (name, elevation,
// net flow) and deleted with HOME. The elevation and net flow carry over from one form to the
// next, unless the name typed is a stored node's, whose values then fill them; the name starts
// empty each time.
#pragma once

#include <string>

#include "ui/help_page.h"

namespace vorta {

struct App;

// The whole screen; returns when a form is left with an empty name. On a full table a new name
// is refused with a notice in the help window, and the listing stays open for edits and
// deletions.
void NodeListing(App& app);

// One form: fills `name`, app.ui.NodeElevValue, app.ui.NetFlowValue and
// app.ui.DeleteRequested; PGUP and PGDN scroll the listing. When the name field is left with a
// stored node's name, the elevation and net flow fields are filled with that node's values
// (ENTER keeps them, a typed digit replaces them). `notice`, if not empty, takes the name
// field's help the first time. Closes its windows.
void NodeForm(App& app, std::string& name, HelpPage notice = {});

// Draws slots ListTop..ListTop + 5 into the listing window (ListTop raised to 1 first).
void ShowNodeListing(App& app);

}  // namespace vorta
