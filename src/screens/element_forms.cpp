#include "screens/element_forms.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "screens/form_fields.h"
#include "core/model/number_text.h"
#include "app/app.h"
#include "ui/field_editor.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

constexpr long kRoughnessLocation = 3103;

// Opens a form's window below the equipment form, with its title and labels.
// The form's window below the equipment form's data window: rows 10 on, 40 columns.
[[nodiscard]] bool OpenFormWindow(App& app, int rows, const char* title,
                                  std::initializer_list<const char*> labels) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow({.place = {.row = 10, .col = 1, .height = rows, .width = 40},
                     .attr = color::Pane,
                     .frameAttr = color::PaneFrame,
                     .frame = FrameStyle::SingleTopDoubleSide}))
    return false;
  w.WindowTitle(2, color::FormTitle, title);
  int row = 1;
  for (const char* label : labels) w.PrintAt(row++, 2, label);
  return true;
}

// The form's own window and the equipment form's data window.
void CloseFormWindows(App& app) {
  app.windows.CloseWindow();
  app.windows.CloseWindow();
}

Equipment& Current(App& app) {
  return app.model.EquipmentTable[static_cast<std::size_t>(app.ui.CurrentEquipment)];
}

// The help beside the pipe form's fields; the roughness page also gives the help window a title.
constexpr HelpLine kDiameterHelp[] = {
    {1, 2, "Enter the inside diameter"},
    {2, 2, "of the pipe segment in inches."},
};
constexpr HelpLine kLengthHelp[] = {
    {1, 2, "Enter length of straight pipe"},
    {2, 2, "plus equivalent linear fee for"},
    {3, 2, "valves and fittings.  Use KELDA"},
    {4, 2, "to estimate ELF."},
};
constexpr HelpLine kRoughnessHelp[] = {
    {1, 2, "Drawn Tubing              = 0.000005"}, {2, 2, "New Steel & Wrought Iron  = 0.00015"},
    {3, 2, "Cast Iron, asphalt dipped = 0.0004"},   {4, 2, "Galvanized Iron           = 0.0005"},
    {5, 2, "Cast Iron, uncoated       = 0.00085"},  {6, 2, "Concrete                  = 0.001"},
};
constexpr HelpPage kPipeHelp[] = {kDiameterHelp, kLengthHelp, kRoughnessHelp};

// A one-field form: ENTER or ESC ends it and the value shown is stored. Nothing when its window
// cannot open.
std::optional<double> OneValueForm(App& app, const char* title, const char* label, int fieldCol) {
  if (!OpenFormWindow(app, 3, title, {label})) return std::nullopt;
  double value = 0;
  char lastKey = 0;
  const std::string exitKeys{KeyEnter, KeyEsc};
  do {
    EditRealField(app, exitKeys, 10, fieldCol, 11, value, lastKey);
  } while (lastKey != KeyEnter && lastKey != KeyEsc);
  return value;
}

}  // namespace

void PipeForm(App& app) {
  WindowKit& w = app.windows;
  if (!OpenFormWindow(
          app, 5, " Pipe Data ",
          {"Inside Diameter [in]", "Length [equiv. lin. ft.]", "Absolute Roughness [ft]"})) {
    w.CloseWindow();  // the data window
    return;
  }
  if (!w.OpenWindow(
          {.place = place::RightPane, .attr = color::Pane, .frameAttr = color::PaneFrame})) {
    CloseFormWindows(app);
    return;
  }

  double diameter = 0, length = 0;
  const std::string exitKeys{KeyUp, KeyDown, KeyEnter, KeyEsc};
  int field = 1;
  char lastKey = 0;
  do {
    ShowHelpPage(w, kPipeHelp[field - 1]);
    if (field == 3) w.WindowTitle(2, color::PaneTitle, "Absolute Roughness");
    switch (field) {
      case 1: EditRealField(app, exitKeys, 10, 28, 11, diameter, lastKey); break;
      case 2: EditRealField(app, exitKeys, 10, 28, 12, length, lastKey); break;
      default: EditTextField(app, exitKeys, 10, 28, 13, "#", app.ui.RoughnessText, lastKey); break;
    }
    if (field == 1 && diameter == 0) {
      // The roughness is stored relative to the diameter: a zero diameter cannot be left.
      app.keyboard.Beep();
      lastKey = 0;
      continue;
    }
    field = FieldAfterKey(lastKey, field, 3);
  } while (lastKey != KeyEsc);
  w.CloseWindow();  // the help window

  Equipment& e = Current(app);
  e.D1 = diameter;
  e.D2 = length;
  CloseFormWindows(app);
  StoreFinite(app, e.D3, NumericValue(app.ui.RoughnessText) / diameter, kRoughnessLocation,
              "ROUGHNESS TOO LARGE");
}

void ValveForm(App& app) {
  const std::optional<double> cv = OneValueForm(app, " Valve Data ", "Valve Cv", 28);
  if (!cv) {
    app.windows.CloseWindow();  // the data window
    return;
  }
  Current(app).D1 = *cv;
  CloseFormWindows(app);
}

void PumpForm(App& app) {
  if (!OpenFormWindow(
          app, 7, " Pump Data ",
          {"Block Pressure [psia]", "Press. at 50% rated flow", "Press. at 100% rated flow",
           "Press. at 150% rated flow", "Rated Flow [gpm]"})) {
    app.windows.CloseWindow();  // the data window
    return;
  }
  auto& values = app.ui.PumpValues;
  const std::string exitKeys{KeyUp, KeyDown, KeyEnter, KeyEsc};
  int field = 1;
  char lastKey = 0;
  do {
    EditRealField(app, exitKeys, 10, 28, 10 + field, values[static_cast<std::size_t>(field - 1)],
                  lastKey);
    field = FieldAfterKey(lastKey, field, 5);
  } while (lastKey != KeyEsc);

  Equipment& e = Current(app);
  e.D1 = values[0];
  e.D2 = values[1];
  e.D3 = values[2];
  e.D4 = values[3];
  e.D5 = values[4];
  CloseFormWindows(app);
}

void InOutForm(App& app) {
  const std::optional<double> pressure =
      OneValueForm(app, " Inlet/Outlet Data ", "Pressure [psig]", 30);
  if (!pressure) {
    app.windows.CloseWindow();  // the data window
    return;
  }
  Current(app).D1 = *pressure;
  CloseFormWindows(app);
}

}  // namespace vorta
