#include "screens/node_listing.h"

#include "screens/listing_form.h"
#include "screens/listing_text.h"
#include "core/model/number_text.h"
#include "app/app.h"
#include "ui/field_editor.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

// The help beside each field.
constexpr HelpLine kNameHelp[] = {
    {1, 2, "* Every node must have a unique"},  {2, 2, "  name.  To edit an existing"},
    {3, 2, "  entry, enter the name of the"},   {4, 2, "  node and enter the revised data."},
    {6, 2, "* Use the [PGUP] and [PGDN] keys"}, {7, 2, "  to scroll the node listing."},
    {8, 2, "* Hit the [HOME] after entering"},  {9, 2, "  the node name to delete the node."},
};
constexpr HelpLine kElevationHelp[] = {
    {2, 2, "* Enter the elevation, or net"},
    {3, 2, "  elevation, for the node."},
};
constexpr HelpLine kNetFlowHelp[] = {
    {3, 2, "Enter the NET flow at the node."},
    {4, 2, "The NET flow should equal zero"},
    {5, 2, "unless the node is a point where"},
    {6, 2, "liquid is added to or removed"},
    {7, 2, "from the network."},
};
constexpr HelpPage kFieldHelp[] = {kNameHelp, kElevationHelp, kNetFlowHelp};

}  // namespace

void ShowNodeListing(App& app) {
  WindowKit& w = app.windows;
  w.PutText(17, 3, "K  Node Name   Node Elev.    Net Flow", color::ListingRow);
  DrawListingSlots(w, app.ui.ListTop, MaxNodes, [&](int i, int r) {
    const Node& n = app.model.NodeTable[static_cast<std::size_t>(i)];
    // An empty slot shows only its number; a named node shows 0 values as 0.
    const bool empty = n.NodeName.empty();
    PutListingText(w, r, 6, n.NodeName);
    // The elevation's column ends where the net flow's begins.
    if (!(empty && n.NodeElev == 0)) PutListingText(w, r, 20, CutNumberText(n.NodeElev, 13));
    if (!(empty && n.NetFlow == 0)) PutListingText(w, r, 33, NumberText(n.NetFlow));
  });
}

void NodeForm(App& app, std::string& name) {
  WindowKit& w = app.windows;
  UiState& ui = app.ui;
  if (!OpenListingFormWindows(app, FrameStyle::SingleTopDoubleSide, color::PlainTitle,
                              " Node Data ", " Press [ESC] to Continue ",
                              {"Node Name", "Elevation [ft]", "Net Flow [gpm]"}))
    return;

  RunListingFormFields(
      app, kFieldHelp, ShowNodeListing, [&](int field, std::string_view exitKeys, char& key) {
        switch (field) {
          case 1: EditTextField(app, exitKeys, 10, 28, 6, "#", name, key, ModelTextRefused); break;
          case 2: EditRealField(app, exitKeys, 10, 28, 7, ui.NodeElevValue, key); break;
          default: EditRealField(app, exitKeys, 10, 28, 8, ui.NetFlowValue, key); break;
        }
      });
  w.CloseWindow();
  w.CloseWindow();
}

void NodeListing(App& app) {
  NetworkModel& m = app.model;
  UiState& ui = app.ui;
  WindowKit& w = app.windows;
  if (!w.OpenWindow({.place = place::ListingWindow,
                     .attr = color::Pane,
                     .frameAttr = color::PaneFrame,
                     .frame = FrameStyle::Single}))
    return;
  w.WindowTitle(2, color::PaneTitle, " Node Listing ");
  ui.CurrentNode = m.NodeCount;

  std::string name;
  RunListingPasses(ui, ui.CurrentNode, m.NodeCount, MaxNodes, [&] {
    name.clear();
    ShowNodeListing(app);
    NodeForm(app, name);
    if (name.empty()) return false;

    const Node typed{name, ui.NodeElevValue, ui.NetFlowValue};
    if (const int k = FindNode(m, name); k != 0) {
      if (ui.DeleteRequested == 1) {
        DeleteNode(m, k);
      } else {
        m.NodeTable[static_cast<std::size_t>(k)] = typed;
      }
    } else if (ui.DeleteRequested != 1) {
      // The new node takes slot CurrentNode (NodeCount + 1). CurrentNode stays there after a
      // replacement too: no form follows that would edit the replaced slot.
      if (AppendNode(m, typed) == 0) app.keyboard.Beep();  // opened on a full table: no slot
    }
    return true;
  });
  w.CloseWindow();
}

}  // namespace vorta
