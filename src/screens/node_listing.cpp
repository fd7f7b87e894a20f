#include "screens/node_listing.h"

#include <cstring>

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
// One page per field, in the order of the switch in NodeForm. The number of pages is also the
// field count, so a new field needs both a page and a case.
constexpr HelpPage kFieldHelp[] = {kNameHelp, kElevationHelp, kNetFlowHelp};

// Shown in the help window when a new name is typed while the table is full.
constexpr HelpLine kTableFullNotice[] = {
    {1, 2, "* The node table is full: it"},     {2, 2, "  holds 100 nodes."},
    {4, 2, "* Delete a node first (enter its"}, {5, 2, "  name and hit [HOME]), or enter"},
    {6, 2, "  the name of an existing node"},   {7, 2, "  to edit it."},
};

}  // namespace

void ShowNodeListing(App& app) {
  WindowKit& w = app.windows;
  w.PutText(17, 3, "K  Node Name   Node Elev.    Net Flow", color::ListingRow);
  // Slot numbers start at 1 and index NodeTable directly, so the table must reach index MaxNodes.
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

void NodeForm(App& app, std::string& name, HelpPage notice) {
  WindowKit& w = app.windows;
  UiState& ui = app.ui;
  const NetworkModel& m = app.model;
  if (!OpenListingFormWindows(app, FrameStyle::SingleTopDoubleSide, color::PlainTitle,
                              " Node Data ", " Press [ESC] to Continue ",
                              {"Node Name", "Elevation [ft]", "Net Flow [gpm]"}))
    return;

  // The node whose values the two fields were filled with, while they still show them: a typed
  // digit replaces such a value, ENTER keeps it.
  std::string filledFor;
  double filledElev = 0, filledFlow = 0;
  const auto nameLeft = [&](char) -> HelpPage {
    const int k = FindNode(m, name);
    if (k == 0) {
      const bool full = !name.empty() && m.NodeCount >= MaxNodes;
      return full ? HelpPage(kTableFullNotice) : HelpPage();
    }
    if (name != filledFor) {
      const Node& n = m.NodeTable[static_cast<std::size_t>(k)];
      filledFor = name;
      ui.NodeElevValue = filledElev = n.NodeElev;
      ui.NetFlowValue = filledFlow = n.NetFlow;
      DrawRealFieldPlain(app, 10, 28, 7, ui.NodeElevValue);
      DrawRealFieldPlain(app, 10, 28, 8, ui.NetFlowValue);
    }
    return {};
  };
  const auto editValue = [&](std::string_view exitKeys, int row, double& value, double filled,
                             char& key) {
    // Bitwise equality: a value still as filled, -0 and NaN included.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared
    if (!filledFor.empty() && std::memcmp(&value, &filled, sizeof value) == 0)
      EditProposedRealField(app, exitKeys, 10, 28, row, value, key);
    else
      EditRealField(app, exitKeys, 10, 28, row, value, key);
  };

  RunListingFormFields(
      app, kFieldHelp, ShowNodeListing,
      [&](int field, std::string_view exitKeys, char& key) {
        switch (field) {
          case 1: EditTextField(app, exitKeys, 10, 28, 6, "#", name, key, ModelTextRefused); break;
          case 2: editValue(exitKeys, 7, ui.NodeElevValue, filledElev, key); break;
          default: editValue(exitKeys, 8, ui.NetFlowValue, filledFlow, key); break;
        }
      },
      nameLeft, notice);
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
  HelpPage notice;
  RunListingPasses(ui, ui.CurrentNode, m.NodeCount, [&] {
    name.clear();
    ShowNodeListing(app);
    NodeForm(app, name, notice);
    notice = {};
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
      if (AppendNode(m, typed) == 0) {  // a full table: no slot; the next form says so
        app.keyboard.Beep();
        notice = kTableFullNotice;
      }
    }
    return true;
  });
  w.CloseWindow();
}

}  // namespace vorta
