#include "screens/equipment_listing.h"

#include "screens/element_forms.h"
#include "screens/listing_form.h"
#include "screens/listing_text.h"
#include "core/model/number_text.h"
#include "app/app.h"
#include "ui/field_editor.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

// A value's number text cut to its column (CutNumberText), or nothing for 0.
std::string Shown(double value, int width) {
  return value == 0 ? std::string() : CutNumberText(value, width);
}

// The help beside each field; the node fields have none.
constexpr HelpLine kNameHelp[] = {
    {1, 2, "* Every piece of equipment must"},
    {2, 2, "  have an unique name.  To edit an "},
    {3, 2, "  existing entry, enter the name"},
    {4, 2, "  of that equipment and enter the"},
    {5, 2, "  revised data."},
    {6, 2, "* Use the [PGUP] and [PGDN] keys"},
    {7, 2, "  to scroll the equipment display."},
    {8, 2, "* Hit the [HOME] after entering"},
    {9, 2, "  equip name to delete."},
};
constexpr HelpLine kTypeHelp[] = {
    {1, 2, "Types of Equipment"}, {2, 4, "1 - Pipe"},         {3, 4, "2 - Valve"},
    {4, 4, "3 - Pump"},           {5, 4, "4 - Inlet/Outlet"},
};
constexpr HelpPage kFieldHelp[] = {kNameHelp, kTypeHelp, {}, {}};

// Shown in the help window when a new name is typed while the table is full.
constexpr HelpLine kTableFullNotice[] = {
    {1, 2, "* The equipment table is full:"},    {2, 2, "  it holds 100 items."},
    {4, 2, "* Delete an item first (enter its"}, {5, 2, "  name and hit [HOME]), or enter"},
    {6, 2, "  the name of an existing item"},    {7, 2, "  to edit it."},
};

// The type field's text of a stored type: "1" to "4", or empty.
std::string TypeText(int type) {
  return type >= TypePipe && type <= TypeInOut ? std::string(1, static_cast<char>('0' + type))
                                               : std::string();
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

void ShowEquipmentListing(App& app) {
  WindowKit& w = app.windows;
  DrawListingSlots(w, app.ui.ListTop, MaxEquipment, [&](int i, int r) {
    const Equipment& e = app.model.EquipmentTable[static_cast<std::size_t>(i)];
    PutListingText(w, r, 7, e.EName);
    if (e.EType != TypeNone) PutListingText(w, r, 16, NumberText(e.EType));
    PutListingText(w, r, 21, e.UpNode);
    PutListingText(w, r, 29, e.DnNode);
    PutListingText(w, r, 38, Shown(e.D1, 8));
    if (e.EType == TypeValve || e.EType == TypeInOut) return;
    PutListingText(w, r, 47, Shown(e.D2, 8));
    PutListingText(w, r, 56, Shown(e.D3, 8));
    if (e.EType == TypePipe) return;
    PutListingText(w, r, 65, Shown(e.D4, 8));
    PutListingText(w, r, 74, Shown(e.D5, 7), ScreenCols);
  });
}

bool EquipmentForm(App& app, EquipmentFormTexts& texts, HelpPage notice) {
  WindowKit& w = app.windows;
  const NetworkModel& m = app.model;
  if (!OpenListingFormWindows(
          app, FrameStyle::Double, color::PaneTitle, " Equipment Data ", "Press [ESC] to Continue",
          {"Equipment Name", "Equipment Type", "Upstream Node", "Downstream Node"}))
    return false;

  // The texts the other fields were filled with from the record named, while they still show
  // them: a typed character replaces such a text, ENTER keeps it.
  EquipmentFormTexts filled;
  const auto proposed = [&](const std::string& text, const std::string& filledText) {
    return !filled.name.empty() && text == filledText;
  };
  const auto nameLeft = [&](char) -> HelpPage {
    const int j = FindEquipment(m, texts.name);
    if (j == 0) {
      const bool full = !texts.name.empty() && m.EquipmentCount >= MaxEquipment;
      return full ? HelpPage(kTableFullNotice) : HelpPage();
    }
    if (texts.name != filled.name) {
      const Equipment& e = m.EquipmentTable[static_cast<std::size_t>(j)];
      filled = {e.EName, TypeText(e.EType), e.UpNode, e.DnNode};
      texts.type = filled.type;
      texts.upNode = filled.upNode;
      texts.downNode = filled.downNode;
      DrawTextFieldPlain(app, 1, 28, 7, texts.type);
      DrawTextFieldPlain(app, 10, 28, 8, texts.upNode);
      DrawTextFieldPlain(app, 10, 28, 9, texts.downNode);
    }
    return {};
  };
  const auto editNode = [&](std::string_view exitKeys, int row, std::string& text,
                            const std::string& filledText, char& key) {
    if (proposed(text, filledText))
      EditProposedTextField(app, exitKeys, 10, 28, row, text, key, ModelTextRefused);
    else
      EditTextField(app, exitKeys, 10, 28, row, "#", text, key, ModelTextRefused);
  };

  const char lastKey = RunListingFormFields(
      app, kFieldHelp, ShowEquipmentListing,
      [&](int field, std::string_view exitKeys, char& key) {
        switch (field) {
          case 1:
            EditTextField(app, exitKeys, 10, 28, 6, "#", texts.name, key, ModelTextRefused);
            break;
          case 2:
            EditChoiceField(app, exitKeys, 28, 7, texts.type, key, "1234", {},
                            proposed(texts.type, filled.type));
            break;
          case 3: editNode(exitKeys, 8, texts.upNode, filled.upNode, key); break;
          default: editNode(exitKeys, 9, texts.downNode, filled.downNode, key); break;
        }
      },
      nameLeft, notice);
  // HOME closes the help window and then the data window. ESC closes only the help window and
  // leaves the data window for the element form.
  if (lastKey == KeyHome) w.CloseWindow();
  w.CloseWindow();
  return lastKey == KeyEsc;
}

void EquipmentListing(App& app) {
  NetworkModel& m = app.model;
  UiState& ui = app.ui;
  WindowKit& w = app.windows;
  ui.CurrentEquipment = m.EquipmentCount;
  if (!w.OpenWindow({.place = place::ListingWindow,
                     .attr = color::Pane,
                     .frameAttr = color::PaneFrame,
                     .frame = FrameStyle::Single}))
    return;
  w.WindowTitle(2, color::PaneTitle, " Equipment Listing ");
  w.PutText(17, 3, "J   EName  EType  UpNode  DnNode    D1       D2       D3       D4       D5",
            color::ListingRow);

  EquipmentFormTexts texts;
  bool dataWindowOpen = false;
  HelpPage notice;
  RunListingPasses(ui, ui.CurrentEquipment, m.EquipmentCount, [&] {
    texts = {};
    ShowEquipmentListing(app);
    dataWindowOpen = EquipmentForm(app, texts, notice);
    notice = {};
    if (texts.name.empty()) return false;

    const int type = static_cast<int>(NumericValue(texts.type));
    bool stored = false;
    if (const int j = FindEquipment(m, texts.name); j != 0) {
      Equipment& e = m.EquipmentTable[static_cast<std::size_t>(j)];
      if (int* count = TypeCounter(m, e.EType)) --*count;
      if (ui.DeleteRequested == 1) {
        DeleteEquipment(m, j);
      } else {
        ui.CurrentEquipment = j;
        // D1..D5 stay until the element form writes the values of its own type.
        e = Equipment{texts.name, type, texts.upNode, texts.downNode, e.D1, e.D2, e.D3, e.D4, e.D5};
        stored = true;
      }
    } else if (ui.DeleteRequested != 1) {
      const Equipment e{texts.name, type, texts.upNode, texts.downNode};
      if (const int slot = AppendEquipment(m, e); slot != 0) {
        ui.CurrentEquipment = slot;
        stored = true;
      } else {
        // A full table: the new record has no slot. The next form says so.
        app.keyboard.Beep();
        notice = kTableFullNotice;
      }
    }

    if (stored && type >= TypePipe && type <= TypeInOut) {
      ++*TypeCounter(m, type);
      RunElementForm(app, type);  // closes the data window with its own
      dataWindowOpen = false;
    }
    if (dataWindowOpen) {
      w.CloseWindow();
      dataWindowOpen = false;
    }
    return true;
  });

  if (dataWindowOpen) w.CloseWindow();
  w.CloseWindow();
}

}  // namespace vorta
