// The liquid data screen: the liquid's name, density [lb/ft^3] and kinematic viscosity [cs],
// with a window of typical values below. Density and viscosity are typed as texts; leaving the
// screen stores the density and the absolute viscosity [cP] derived from them and marks the
// liquid data as entered.
#pragma once

namespace vorta {

struct App;

// Density of water at 60 F [lb/ft^3]: centipoise = density x centistokes / this.
inline constexpr double WaterDensity60F = 62.37;

void LiquidForm(App& app);

}  // namespace vorta
