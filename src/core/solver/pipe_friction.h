// The pipe friction law: the Darcy friction factor of Swamee and Jain.
//
//   f = 0.25 / [log10(x)]^2,   x = eps / (3.7 D) + 5.74 / Re^0.9
//
//   f    Darcy friction factor [-]
//   eps  absolute roughness, D inside diameter (one length unit; eps / D is the relative
//        roughness [-])
//   Re   Reynolds number rho v D / mu [-]
//
// Valid for 5000 <= Re <= 1e8 and 1e-6 <= eps / D <= 1e-2, where it stays within about 1 % of
// the Colebrook-White equation it approximates. Below Re = 5000 the solver does not use it: a
// pipe is linearised at its Reynolds-5000 flow instead (see PipeFloorFlow).
//
// Source: P. K. Swamee and A. K. Jain, "Explicit equations for pipe-flow problems", Journal of
// the Hydraulics Division (ASCE) 102 (HY5), 657-664, 1976.
//
// The exponent of Re is 0.9000001, not 0.9, on purpose: results must be the same to the last bit
// wherever this model is solved. Its effect on f is below one part in a million.
#pragma once

namespace vorta {

inline constexpr double SwameeJainReynoldsExponent = 0.9000001;
inline constexpr double SwameeJainRoughnessDivisor = 3.7;
inline constexpr double SwameeJainViscousFactor = 5.74;

// Input: relative roughness eps / D [-] and Reynolds number [-]. Output: the Darcy friction
// factor f [-].
double SwameeJainFrictionFactor(double relativeRoughness, double reynolds);

// The argument x of the logarithm, as the solver evaluates it at a pipe's flow q [gpm] from the
// two terms it prepared once per solve: `roughnessTerm` = eps / (3.7 D) and `viscousTerm`, which
// divided by q^0.9000001 gives 5.74 / Re^0.9000001.
double SwameeJainArgument(double roughnessTerm, double viscousTerm, double q);

}  // namespace vorta
