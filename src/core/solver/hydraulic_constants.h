// The unit factors of the element laws, each with its derivation. Units throughout: flow Q gpm,
// pressure psi, pipe diameter d in, length ft, density rho lb/ft^3, viscosity mu cP.
#pragma once

namespace vorta {

inline constexpr double InchesPerFoot = 12;
inline constexpr double SquareInchesPerSquareFoot = 144;  // psi = (lb/ft^2) / 144

// Start flow of a pipe: about 10 ft/s. The mean velocity is v [ft/s] = 0.4085 Q / d^2
// (0.4085 = 144 / (448.83 x pi / 4), with 448.83 gpm per ft^3/s), so Q = 24.48 d^2 gives 10 ft/s;
// kept as 24.4.
inline constexpr double StartFlowPerSquareInch = 24.4;

// Reynolds number Re = 4 rho Q / (pi D mu) in these units: Re = 50.6 Q rho / (d mu), since
// 4 x 12 / (pi x 448.83 x 0.000671969) = 50.66 (0.000671969 lb/(ft s) per cP); Crane's 50.6.
inline constexpr double ReynoldsPerGpm = 50.6;

// The flow at Re = 5000, the lower bound of Swamee-Jain: Q = 98.8 d mu / rho, with
// 98.8 = 5000 / 50.6 = 98.81 rounded.
inline constexpr double FloorReynoldsFlowFactor = 98.8;

// Darcy-Weisbach in these units (Crane): dp [psi] = 0.000216 f L rho Q^2 / d^5. With the
// Swamee-Jain factor written f = 0.25 / log10(x)^2 = 0.25 (ln 10)^2 / ln(x)^2, the constant that
// remains is 0.000216 x 0.25 x (ln 10)^2 = 0.000286.
inline constexpr double DarcyPressureFactor = 0.000286;

// Valve: Q = Cv sqrt(dp / SG) with the specific gravity SG = rho / 62.4, 62.4 lb/ft^3 being
// water at 60 F; so Q^2 = (62.4 Cv^2 / rho) dp.
inline constexpr double WaterDensity = 62.4;

// A pump is linearised at no less than a tenth of its rated flow.
inline constexpr double PumpFloorFraction = 0.1;

}  // namespace vorta
