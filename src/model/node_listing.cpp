/*
 * Runs the node entry screen: a six-slot listing below a data form and its help window. Each pass
 * of NodeListing blanks the name, moves the listing to the end of the table and calls NodeForm;
 * the name then decides whether a node is replaced, deleted or appended. The name travels as a
 * parameter, while elevation, net flow, the delete request and the listing's top slot travel
 * through UiState. NodeForm closes both of its windows itself, so only the listing window is left
 * to the caller.
 */
#include "model/node_listing.h"

#include <algorithm>

#include "model/listing_text.h"
#include "model/number_text.h"
#include "shell/app.h"
#include "ui/field_editor.h"

namespace vorta {
namespace {

constexpr std::uint8_t kTextAttr = ColorAttr(15, 1);
constexpr std::uint8_t kFrameAttr = ColorAttr(15, 2);
constexpr std::uint8_t kTitleAttr = ColorAttr(14, 1);
// The highest top that still fills six lines, ending at slot MaxNodes.
constexpr int kLastListTop = MaxNodes - 5;

void ShowFieldHelp(WindowKit& w, int field) {
  w.ClearWindow();
  switch (field) {
    case 1:
      w.PrintAt(1, 2, "* Every node must have a unique");
      w.PrintAt(2, 2, "  name.  To edit an existing");
      w.PrintAt(3, 2, "  entry, enter the name of the");
      w.PrintAt(4, 2, "  node and enter the revised data.");
      w.PrintAt(6, 2, "* Use the [PGUP] and [PGDN] keys");
      w.PrintAt(7, 2, "  to scroll the node listing.");
      w.PrintAt(8, 2, "* Hit the [HOME] after entering");
      w.PrintAt(9, 2, "  the node name to delete the node.");
      break;
    case 2:
      w.PrintAt(2, 2, "* Enter the elevation, or net");
      w.PrintAt(3, 2, "  elevation, for the node.");
      break;
    default:
      w.PrintAt(3, 2, "Enter the NET flow at the node.");
      w.PrintAt(4, 2, "The NET flow should equal zero");
      w.PrintAt(5, 2, "unless the node is a point where");
      w.PrintAt(6, 2, "liquid is added to or removed");
      w.PrintAt(7, 2, "from the network.");
      break;
  }
}

}  // namespace

void ShowNodeListing(App& app) {
  UiState& ui = app.ui;
  WindowKit& w = app.windows;
  // The caller may ask for a top before the first slot: with 2 nodes it sets 3 - 6 = -3, and slots
  // 1 to 6 are shown.
  if (ui.ListTop < 1) ui.ListTop = 1;
  BlankListingRows(w);
  w.PutText(17, 3, "K  Node Name   Node Elev.    Net Flow", ListingRowAttr);
  for (int i = ui.ListTop; i <= ui.ListTop + 5 && i <= MaxNodes; ++i) {
    const int r = std::min(i - ui.ListTop + ListingFirstRow, ListingFirstRow + ListingRows - 1);
    const Node& n = app.model.NodeTable[static_cast<std::size_t>(i)];
    // An empty slot shows only its number; a named node shows 0 values as 0.
    const bool empty = n.NodeName.empty();
    PutListingText(w, r, 2, NumberText(i));
    PutListingText(w, r, 6, n.NodeName);
    // Only a zero in an unnamed slot is hidden; a nonzero value shows even without a name.
    if (!(empty && n.NodeElev == 0)) PutListingText(w, r, 20, NumberText(n.NodeElev));
    if (!(empty && n.NetFlow == 0)) PutListingText(w, r, 33, NumberText(n.NetFlow));
  }
}

// Edits the name, elevation and net flow until ESC or HOME. The two numbers are edited directly in
// UiState, and the node table stays unchanged until NodeListing stores them.
void NodeForm(App& app, std::string& name) {
  WindowKit& w = app.windows;
  UiState& ui = app.ui;
  w.OpenWindow(5, 1, 11, 40, kTextAttr, kFrameAttr, 4, 0, 0, 0);
  w.WindowTitle(2, kTextAttr, " Node Data ");
  w.WindowTitle(5, kTextAttr, " Press [ESC] to Continue ");
  w.PrintAt(1, 2, "Node Name");
  w.PrintAt(2, 2, "Elevation [ft]");
  w.PrintAt(3, 2, "Net Flow [gpm]");
  w.OpenWindow(5, 41, 11, 40, kTextAttr, kFrameAttr, 2, 0, 0, 0);
  w.WindowTitle(2, kTitleAttr, " Help Window ");

  // Cleared at every start, or a deletion in one pass would turn the next entry into a deletion
  // too.
  ui.DeleteRequested = 0;
  int field = 1;
  const std::string exitKeys{KeyUp, KeyDown, KeyEnter, KeyEsc, KeyPgUp, KeyPgDn, KeyHome};
  char lastKey = 0;
  do {
    ShowFieldHelp(w, field);
    switch (field) {
      case 1: EditTextField(app, exitKeys, 10, 28, 6, "#", name, lastKey, ModelTextRefused); break;
      case 2: EditRealField(app, exitKeys, 10, 28, 7, ui.NodeElevValue, lastKey); break;
      default: EditRealField(app, exitKeys, 10, 28, 8, ui.NetFlowValue, lastKey); break;
    }
    // The three fields form a ring: UP from the name goes to net flow, and DOWN or ENTER from net
    // flow back to the name. The paging keys stay on the field.
    if (lastKey == KeyUp) {
      field = field == 1 ? 3 : field - 1;
    } else if (lastKey == KeyDown || lastKey == KeyEnter) {
      field = field == 3 ? 1 : field + 1;
    } else if (lastKey == KeyPgUp) {
      ui.ListTop = std::max(ui.ListTop - 6, 1);
      ShowNodeListing(app);
    } else if (lastKey == KeyPgDn) {
      // From top 1 a page down shows slots 7 to 12; near the end the top stops at the last full
      // page.
      ui.ListTop = std::min(ui.ListTop + 6, kLastListTop);
      ShowNodeListing(app);
    } else if (lastKey == KeyHome) {
      ui.DeleteRequested = 1;
    }
  } while (lastKey != KeyEsc && lastKey != KeyHome);
  // The help window closes first, then the data window, whichever key ended the form.
  w.CloseWindow();
  w.CloseWindow();
}

void NodeListing(App& app) {
  NetworkModel& m = app.model;
  UiState& ui = app.ui;
  WindowKit& w = app.windows;
  w.OpenWindow(16, 1, 9, 80, kTextAttr, kFrameAttr, 1, 0, 0, 0);
  w.WindowTitle(2, kTitleAttr, " Node Listing ");
  ui.CurrentNode = m.NodeCount;

  std::string name;
  // The count is tested after the pass, so a full table still gets one in which a node can be
  // replaced or deleted.
  do {
    // Only the name starts blank; elevation and net flow keep what UiState holds from the pass
    // before.
    name.clear();
    ui.CurrentNode = m.NodeCount + 1;
    ui.ListTop = ui.CurrentNode - 6;
    ShowNodeListing(app);
    NodeForm(app, name);
    if (name.empty()) break;

    if (const int k = FindNode(m, name); k != 0) {
      // A delete request matters only for a name that is found; with an unknown name the pass
      // changes nothing.
      if (ui.DeleteRequested == 1) {
        DeleteNode(m, k);
      } else {
        ui.CurrentNode = k;
        // The whole record is replaced, so elevation and net flow become the form's values even if
        // only one of them was edited.
        m.NodeTable[static_cast<std::size_t>(k)] = Node{name, ui.NodeElevValue, ui.NetFlowValue};
      }
    } else if (ui.DeleteRequested != 1) {
      if (const int slot = AppendNode(m, Node{name, ui.NodeElevValue, ui.NetFlowValue}); slot != 0)
        ui.CurrentNode = slot;
      else
        app.keyboard.Beep();  // opened on a full table: a new node has no slot
    }
  } while (m.NodeCount < MaxNodes);
  w.CloseWindow();
}

}  // namespace vorta
