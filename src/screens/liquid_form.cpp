#include "screens/liquid_form.h"

#include <string>

#include "screens/form_fields.h"
#include "core/model/number_text.h"
#include "app/app.h"
#include "ui/field_editor.h"

namespace vorta {
namespace {

constexpr std::uint8_t kTextAttr = ColorAttr(15, 1);
constexpr std::uint8_t kFrameAttr = ColorAttr(15, 2);

constexpr long kDensityLocation = 3101;
constexpr long kViscosityLocation = 3102;

void OpenReferenceWindow(WindowKit& w) {
  w.OpenWindow(16, 1, 9, 80, kTextAttr, kFrameAttr, 1, 0, 0, 0);
  w.WindowTitle(2, ColorAttr(14, 1), " Typical Fluid Information ");
  w.PrintAt(1, 2, "Liquid           Density [60F]  Density [130F]  Visc [cs 60F]  Visc [cs 130F]");
  w.PrintAt(2, 3, "Water               62.37           61.56           1.12            0.51");
  w.PrintAt(3, 3, "35 API Crude        52.83           51.39          17.8             4.9");
  w.PrintAt(4, 3, "#2 Diesel           51.14             --            2 - 6           1 - 4");
  w.PrintAt(5, 3, "Gasoline            46.15             --            0.88            0.68");
}

}  // namespace

void LiquidForm(App& app) {
  WindowKit& w = app.windows;
  NetworkModel& m = app.model;
  UiState& ui = app.ui;
  OpenReferenceWindow(w);
  w.OpenWindow(5, 1, 10, 40, kTextAttr, kFrameAttr, 4, 0, 0, 0);
  w.WindowTitle(2, ColorAttr(15, 4), " Liquid Data ");
  w.WindowTitle(5, kTextAttr, " Press [ESC] to Continue ");
  w.PrintAt(1, 2, "Liquid Name");
  w.PrintAt(2, 2, "Density [lb/ft^3]");
  w.PrintAt(3, 2, "Viscosity [cs]");

  // The model's values shown again as typed texts; the viscosity back in centistokes, cut to
  // five characters (the sign blank included).
  if (m.LiquidDensity != 0) ui.DensityText = NumberText(m.LiquidDensity);
  if (m.LiquidViscosity != 0 && m.LiquidDensity != 0)
    ui.ViscosityText =
        NumberText(m.LiquidViscosity * WaterDensity60F / m.LiquidDensity).substr(0, 5);

  const std::string exitKeys{KeyUp, KeyDown, KeyEnter, KeyEsc, KeyHome};
  int field = 1;
  char lastKey = 0;
  do {
    switch (field) {
      case 1: EditTextField(app, exitKeys, 10, 28, 6, "#", m.LiquidName, lastKey, ModelTextRefused); break;
      case 2: EditTextField(app, exitKeys, 10, 28, 7, "#", ui.DensityText, lastKey); break;
      default: EditTextField(app, exitKeys, 10, 28, 8, "#", ui.ViscosityText, lastKey); break;
    }
    field = FieldAfterKey(lastKey, field, 3);
  } while (lastKey != KeyEsc && lastKey != KeyHome);
  w.CloseWindow();
  w.CloseWindow();

  StoreFinite(app, m.LiquidDensity, NumericValue(ui.DensityText), kDensityLocation,
              "DENSITY TOO LARGE");
  StoreFinite(app, ui.KinematicViscosity, NumericValue(ui.ViscosityText), kViscosityLocation,
              "VISCOSITY TOO LARGE");
  StoreFinite(app, m.LiquidViscosity, m.LiquidDensity * ui.KinematicViscosity / WaterDensity60F,
              kViscosityLocation, "VISCOSITY TOO LARGE");
  m.LiquidEntered = 1;
}

}  // namespace vorta
