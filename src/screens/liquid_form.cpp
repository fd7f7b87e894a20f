#include "screens/liquid_form.h"

#include <string>

#include "screens/form_fields.h"
#include "core/model/number_text.h"
#include "app/app.h"
#include "ui/field_editor.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

constexpr long kDensityLocation = 3101;
constexpr long kViscosityLocation = 3102;

[[nodiscard]] bool OpenReferenceWindow(WindowKit& w) {
  if (!w.OpenWindow({.place = place::ListingWindow,
                     .attr = color::Pane,
                     .frameAttr = color::PaneFrame,
                     .frame = FrameStyle::Single}))
    return false;
  w.WindowTitle(2, color::PaneTitle, " Typical Fluid Information ");
  w.PrintAt(1, 2, "Liquid           Density [60F]  Density [130F]  Visc [cs 60F]  Visc [cs 130F]");
  w.PrintAt(2, 3, "Water               62.37           61.56           1.12            0.51");
  w.PrintAt(3, 3, "35 API Crude        52.83           51.39          17.8             4.9");
  w.PrintAt(4, 3, "#2 Diesel           51.14             --            2 - 6           1 - 4");
  w.PrintAt(5, 3, "Gasoline            46.15             --            0.88            0.68");
  return true;
}

// The viscosity the form showed from the model, as the model held it.
struct ShownViscosity {
  bool fromModel;     // the field was filled from the model's viscosity and density
  double centipoise;  // the model's LiquidViscosity then
  double density;     // and the density it was stored with
};

}  // namespace

void LiquidForm(App& app) {
  WindowKit& w = app.windows;
  NetworkModel& m = app.model;
  UiState& ui = app.ui;
  if (!OpenReferenceWindow(w)) return;
  if (!w.OpenWindow({.place = place::LeftPane,
                     .attr = color::Pane,
                     .frameAttr = color::PaneFrame,
                     .frame = FrameStyle::SingleTopDoubleSide})) {
    w.CloseWindow();
    return;
  }
  w.WindowTitle(2, color::FormTitle, " Liquid Data ");
  w.WindowTitle(5, color::PlainTitle, " Press [ESC] to Continue ");
  w.PrintAt(1, 2, "Liquid Name");
  w.PrintAt(2, 2, "Density [lb/ft^3]");
  w.PrintAt(3, 2, "Viscosity [cs]");

  // The model's values shown again as typed texts; the viscosity back in centistokes, cut to
  // five characters (the sign blank included).
  if (m.LiquidDensity != 0) ui.DensityText = NumberText(m.LiquidDensity);
  const ShownViscosity shown{m.LiquidViscosity != 0 && m.LiquidDensity != 0, m.LiquidViscosity,
                             m.LiquidDensity};
  if (shown.fromModel)
    ui.ViscosityText =
        NumberText(m.LiquidViscosity * WaterDensity60F / m.LiquidDensity).substr(0, 5);
  const std::string shownText = ui.ViscosityText;

  const std::string exitKeys{KeyUp, KeyDown, KeyEnter, KeyEsc, KeyHome};
  int field = 1;
  char lastKey = 0;
  do {
    switch (field) {
      case 1:
        EditTextField(app, exitKeys, 10, 28, 6, "#", m.LiquidName, lastKey, ModelTextRefused);
        break;
      case 2: EditTextField(app, exitKeys, 10, 28, 7, "#", ui.DensityText, lastKey); break;
      default: EditTextField(app, exitKeys, 10, 28, 8, "#", ui.ViscosityText, lastKey); break;
    }
    field = FieldAfterKey(lastKey, field, 3);
  } while (lastKey != KeyEsc && lastKey != KeyHome);
  w.CloseWindow();
  w.CloseWindow();

  StoreFinite(app, m.LiquidDensity, NumericValue(ui.DensityText), kDensityLocation,
              "DENSITY TOO LARGE");
  if (shown.fromModel && ui.ViscosityText == shownText) {
    // Not typed in: the five characters shown are not the value. The stored viscosity stands
    // exactly; with a new density the same centistokes give the new centipoise.
    ui.KinematicViscosity = shown.centipoise * WaterDensity60F / shown.density;
    if (m.LiquidDensity == shown.density)
      m.LiquidViscosity = shown.centipoise;
    else
      StoreFinite(app, m.LiquidViscosity, m.LiquidDensity * ui.KinematicViscosity / WaterDensity60F,
                  kViscosityLocation, "VISCOSITY TOO LARGE");
  } else {
    StoreFinite(app, ui.KinematicViscosity, NumericValue(ui.ViscosityText), kViscosityLocation,
                "VISCOSITY TOO LARGE");
    StoreFinite(app, m.LiquidViscosity, m.LiquidDensity * ui.KinematicViscosity / WaterDensity60F,
                kViscosityLocation, "VISCOSITY TOO LARGE");
  }
  m.LiquidEntered = 1;
}

}  // namespace vorta
