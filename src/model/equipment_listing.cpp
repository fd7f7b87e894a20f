/*
 * Runs the equipment entry screen: a six-slot listing, and above it a data form beside a help
 * window. Each pass of EquipmentListing blanks the form texts, moves the listing to the end of the
 * table, lets EquipmentForm collect a name, type and two nodes, and then replaces, deletes or
 * appends the record of that name. A stored record of type 1 to 4 goes on to its element form. The
 * passes share CurrentEquipment, ListTop and DeleteRequested through UiState, and a flag tracks
 * whether the data window still has to be closed.
 */
#include "model/equipment_listing.h"

#include <algorithm>

#include "model/element_forms.h"
#include "model/listing_text.h"
#include "model/number_text.h"
#include "shell/app.h"
#include "ui/field_editor.h"

namespace vorta {
namespace {

constexpr std::uint8_t kTextAttr = ColorAttr(15, 1);
constexpr std::uint8_t kFrameAttr = ColorAttr(15, 2);
constexpr std::uint8_t kTitleAttr = ColorAttr(14, 1);
// With six slots to a page, this top puts slot MaxEquipment on the last line.
constexpr int kLastListTop = MaxEquipment - 5;

// The first `width` characters of a value's number text, or nothing for 0.
std::string Shown(double value, std::size_t width) {
  return value == 0 ? std::string() : NumberText(value).substr(0, width);
}

void ShowFieldHelp(WindowKit& w, int field) {
  w.ClearWindow();
  switch (field) {
    case 1:
      w.PrintAt(1, 2, "* Every piece of equipment must");
      w.PrintAt(2, 2, "  have an unique name.  To edit an ");
      w.PrintAt(3, 2, "  existing entry, enter the name");
      w.PrintAt(4, 2, "  of that equipment and enter the");
      w.PrintAt(5, 2, "  revised data.");
      w.PrintAt(6, 2, "* Use the [PGUP] and [PGDN] keys");
      w.PrintAt(7, 2, "  to scroll the equipment display.");
      w.PrintAt(8, 2, "* Hit the [HOME] after entering");
      w.PrintAt(9, 2, "  equip name to delete.");
      break;
    case 2:
      w.PrintAt(1, 2, "Types of Equipment");
      w.PrintAt(2, 4, "1 - Pipe");
      w.PrintAt(3, 4, "2 - Valve");
      w.PrintAt(4, 4, "3 - Pump");
      w.PrintAt(5, 4, "4 - Inlet/Outlet");
      break;
    default: break;  // the node fields have no help
  }
}

// Runs the element data form of a type 1..4 for slot CurrentEquipment.
void RunElementForm(App& app, int type) {
  switch (type) {
    case TypePipe: PipeForm(app); break;
    case TypeValve: ValveForm(app); break;
    case TypePump: PumpForm(app); break;
    case TypeInOut: InOutForm(app); break;
    default: break;
  }
}

}  // namespace

// Redraws six slots from ListTop on. Slots count from 1, so a top below that is raised here and
// callers need not check: with 3 records EquipmentListing sets 4 - 6 = -2, and slots 1 to 6 are
// shown.
void ShowEquipmentListing(App& app) {
  UiState& ui = app.ui;
  WindowKit& w = app.windows;
  if (ui.ListTop < 1) ui.ListTop = 1;
  BlankListingRows(w);
  for (int i = ui.ListTop; i <= ui.ListTop + 5 && i <= MaxEquipment; ++i) {
    const int r = std::min(i - ui.ListTop + ListingFirstRow, ListingFirstRow + ListingRows - 1);
    const Equipment& e = app.model.EquipmentTable[static_cast<std::size_t>(i)];
    PutListingText(w, r, 2, NumberText(i));
    PutListingText(w, r, 7, e.EName);
    if (e.EType != TypeNone) PutListingText(w, r, 16, NumberText(e.EType));
    PutListingText(w, r, 21, e.UpNode);
    PutListingText(w, r, 29, e.DnNode);
    PutListingText(w, r, 38, Shown(e.D1, 8));
    // Valves and inlets/outlets show D1 alone, pipes D1 to D3, pumps D1 to D5. A slot without a
    // type passes both tests too, but its zero values print as nothing.
    if (e.EType == TypeValve || e.EType == TypeInOut) continue;
    PutListingText(w, r, 47, Shown(e.D2, 8));
    PutListingText(w, r, 56, Shown(e.D3, 8));
    if (e.EType == TypePipe) continue;
    PutListingText(w, r, 65, Shown(e.D4, 8));
    PutListingText(w, r, 74, Shown(e.D5, 7), ScreenCols);
  }
}

// Edits the four texts until ESC or HOME; nothing is written to the model here. Returns true when
// the data window is still open, which the caller must then see closed, and false after HOME, when
// both windows are gone.
bool EquipmentForm(App& app, EquipmentFormTexts& texts) {
  WindowKit& w = app.windows;
  UiState& ui = app.ui;
  w.OpenWindow(5, 1, 11, 40, kTextAttr, kFrameAttr, 2, 0, 0, 0);
  w.WindowTitle(2, kTitleAttr, " Equipment Data ");
  w.WindowTitle(5, kTitleAttr, "Press [ESC] to Continue");
  w.PrintAt(1, 2, "Equipment Name");
  w.PrintAt(2, 2, "Equipment Type");
  w.PrintAt(3, 2, "Upstream Node");
  w.PrintAt(4, 2, "Downstream Node");
  // Opened after the data prompts are printed, because printing goes to the newest window; from
  // here on that is the help window.
  w.OpenWindow(5, 41, 11, 40, kTextAttr, kFrameAttr, 2, 0, 0, 0);
  w.WindowTitle(2, kTitleAttr, " Help Window ");

  ui.DeleteRequested = 0;
  int field = 1;
  const std::string exitKeys{KeyUp, KeyDown, KeyEnter, KeyEsc, KeyPgUp, KeyPgDn, KeyHome};
  char lastKey = 0;
  do {
    ShowFieldHelp(w, field);
    switch (field) {
      // The fields are placed by screen row: the window opens at row 5, so its first line is row
      // 6.
      case 1: EditTextField(app, exitKeys, 10, 28, 6, "#", texts.name, lastKey, ModelTextRefused); break;
      case 2: EditChoiceField(app, exitKeys, 28, 7, texts.type, lastKey, "1234"); break;
      case 3: EditTextField(app, exitKeys, 10, 28, 8, "#", texts.upNode, lastKey, ModelTextRefused); break;
      default: EditTextField(app, exitKeys, 10, 28, 9, "#", texts.downNode, lastKey, ModelTextRefused); break;
    }
    if (lastKey == KeyUp) {
      field = field == 1 ? 4 : field - 1;
    } else if (lastKey == KeyDown || lastKey == KeyEnter) {
      field = field == 4 ? 1 : field + 1;
    } else if (lastKey == KeyPgUp) {
      ui.ListTop = std::max(ui.ListTop - 6, 1);
      ShowEquipmentListing(app);
    } else if (lastKey == KeyPgDn) {
      // Paging moves six slots and stops at the last full page. The form covers screen rows 5 to
      // 15 and the listing window starts at 16, so redrawing the listing leaves the form intact.
      ui.ListTop = std::min(ui.ListTop + 6, kLastListTop);
      ShowEquipmentListing(app);
    } else if (lastKey == KeyHome) {
      // HOME ends the form from any field; the name entered decides which record goes.
      ui.DeleteRequested = 1;
      w.CloseWindow();  // the help window
    }
  } while (lastKey != KeyEsc && lastKey != KeyHome);
  // After ESC this closes the help window and leaves the data window for the element form;
  // after HOME it closes the data window.
  w.CloseWindow();
  return lastKey == KeyEsc;
}

void EquipmentListing(App& app) {
  NetworkModel& m = app.model;
  UiState& ui = app.ui;
  WindowKit& w = app.windows;
  ui.CurrentEquipment = m.EquipmentCount;
  w.OpenWindow(16, 1, 9, 80, kTextAttr, kFrameAttr, 1, 0, 0, 0);
  w.WindowTitle(2, kTitleAttr, " Equipment Listing ");
  w.PutText(17, 3, "J   EName  EType  UpNode  DnNode    D1       D2       D3       D4       D5",
            ListingRowAttr);

  EquipmentFormTexts texts;
  bool dataWindowOpen = false;
  do {
    texts = {};
    ui.CurrentEquipment = m.EquipmentCount + 1;
    // With 10 records the top becomes 11 - 6 = 5, so the last six, 5 to 10, are in view.
    ui.ListTop = ui.CurrentEquipment - 6;
    ShowEquipmentListing(app);
    dataWindowOpen = EquipmentForm(app, texts);
    // An empty name ends the listing, whether the form was left by ESC or HOME.
    if (texts.name.empty()) break;

    const int type = static_cast<int>(NumericValue(texts.type));
    bool stored = false;
    if (const int j = FindEquipment(m, texts.name); j != 0) {
      Equipment& e = m.EquipmentTable[static_cast<std::size_t>(j)];
      // The old type's count must drop while the record still holds that type, before it is
      // overwritten or deleted. A valve re-entered as a pump takes one off the valves here and
      // adds one to the pumps below. A type without a counter gives null and is passed over.
      if (int* count = TypeCounter(m, e.EType)) --*count;
      if (ui.DeleteRequested == 1) {
        DeleteEquipment(m, j);
      } else {
        // The element form works on this slot, so it is set before RunElementForm. Only the name,
        // type and nodes are overwritten below; D1 to D5 stay as they were.
        ui.CurrentEquipment = j;
        e.EName = texts.name;
        e.EType = type;
        e.UpNode = texts.upNode;
        e.DnNode = texts.downNode;
        stored = true;
      }
    } else if (ui.DeleteRequested != 1) {
      Equipment e;
      e.EName = texts.name;
      e.EType = type;
      e.UpNode = texts.upNode;
      e.DnNode = texts.downNode;
      if (const int slot = AppendEquipment(m, e); slot != 0) {
        ui.CurrentEquipment = slot;
        stored = true;
      } else {
        // The listing opened on a full table (its one pass allows a replacement or a
        // deletion): a new record has no slot.
        app.keyboard.Beep();
      }
    }

    // Counting waits until the record is stored, so a refused append leaves the counts alone. A
    // record of any other type is kept without a count or an element form, and its data window is
    // closed below.
    if (stored && type >= TypePipe && type <= TypeInOut) {
      ++*TypeCounter(m, type);
      RunElementForm(app, type);  // closes the data window with its own
      dataWindowOpen = false;
    }
    if (dataWindowOpen) {
      w.CloseWindow();
      dataWindowOpen = false;
    }
  } while (m.EquipmentCount < MaxEquipment);

  // Still open only when ESC on an empty name broke out of the loop.
  if (dataWindowOpen) w.CloseWindow();
  w.CloseWindow();
}

}  // namespace vorta
