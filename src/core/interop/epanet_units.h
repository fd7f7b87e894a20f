// How VORTA's quantities become EPANET's and back. EPANET computes in feet of liquid and cubic
// feet per second with its own constants; VORTA computes in psi and gpm with the constants of its
// element laws. Each conversion below is chosen so that the same network obeys the same law in
// both programs, not merely so that the units agree.
#pragma once

#include <cmath>
#include <numbers>

namespace vorta::epanet {

// EPANET's own constants (its types.h): a US gallon per minute per cubic foot per second, psi
// per foot of water, the kinematic viscosity of water at 20 C [ft^2/s] that its VISCOSITY
// option is relative to, and the factor of its minor-loss law hL = 0.02517 K q^2 / D^4 (q in
// ft^3/s, D in ft).
inline constexpr double GpmPerCfs = 448.831;
inline constexpr double PsiPerFootOfWater = 0.4333;
inline constexpr double WaterViscosity = 1.1E-5;
inline constexpr double MinorLossFactor = 0.02517;
inline constexpr double FeetPerMetre = 1 / 0.3048;
inline constexpr double InchesPerMillimetre = 1 / 25.4;

// The density [lb/ft^3] EPANET's pressures stand for at SPECIFIC GRAVITY 1: it reports
// pressure = head x 0.4333 x SG, and VORTA turns feet of liquid into psi by density / 144.
inline constexpr double DensityAtSpecificGravity1 = 144 * PsiPerFootOfWater;

inline double SpecificGravityOf(double density) { return density / DensityAtSpecificGravity1; }
inline double DensityOf(double specificGravity) {
  return specificGravity * DensityAtSpecificGravity1;
}

// psi per foot of liquid, as VORTA's solver uses it.
inline double PsiPerFoot(double density) { return density / 144; }

// VORTA's Reynolds number of a pipe is 50.6 Q rho / (d mu) (Q gpm, d in, mu cP); EPANET's is
// 4 q / (pi D nu) (q ft^3/s, D ft, nu ft^2/s). The kinematic viscosity that makes the two equal
// at every flow, so that both programs take the same friction factor:
//   nu = 48 mu / (50.6 x 448.831 x pi x rho).
inline constexpr double ReynoldsFactor = 50.6 * GpmPerCfs * std::numbers::pi / 48;
inline double RelativeViscosityOf(double density, double viscosity) {
  return viscosity / (ReynoldsFactor * density) / WaterViscosity;
}
inline double ViscosityOf(double density, double relativeViscosity) {
  return relativeViscosity * WaterViscosity * ReynoldsFactor * density;
}

// A valve passes Q = Cv sqrt(dp / SG) with SG = rho / 62.4, so it loses
// dp x 144 / rho = (144 / 62.4) Q^2 / Cv^2 feet of liquid, whatever the liquid. An EPANET
// throttle control valve of diameter D loses 0.02517 K q^2 / D^4 feet; the K of the same loss:
inline constexpr double ValveFeetPerGpm2 = 144 / 62.4;  // feet of liquid x Cv^2 / gpm^2
inline double ThrottleLossCoefficient(double cv, double diameterInches) {
  const double d = diameterInches / 12;
  return ValveFeetPerGpm2 * GpmPerCfs * GpmPerCfs * (d * d) * (d * d) / (MinorLossFactor * cv * cv);
}
inline double CvOfThrottle(double lossCoefficient, double diameterInches) {
  const double d = diameterInches / 12;
  return d * d * GpmPerCfs * std::sqrt(ValveFeetPerGpm2 / (MinorLossFactor * lossCoefficient));
}

}  // namespace vorta::epanet
