// EPANET's unit conversion constants (its types.h), shared by the engine and the model items'
// laws. The engine's own units are ft and ft^3/s.
#pragma once

namespace vorta::hydraulics {

inline constexpr double kGpmPerCfs = 448.831;
inline constexpr double kAfdPerCfs = 1.9837;
inline constexpr double kMgdPerCfs = 0.64632;
inline constexpr double kImgdPerCfs = 0.5382;
inline constexpr double kLpsPerCfs = 28.317;
inline constexpr double kLpmPerCfs = 1699.0;
inline constexpr double kCmsPerCfs = 0.028317;
inline constexpr double kCmhPerCfs = 101.94;
inline constexpr double kCmdPerCfs = 2446.6;
inline constexpr double kMldPerCfs = 2.4466;
inline constexpr double kMetresPerFoot = 0.3048;
inline constexpr double kPsiPerFoot = 0.4333;  // of water at specific gravity 1
inline constexpr double kKwPerHp = 0.7457;
inline constexpr double kWaterViscosity = 1.1e-5;  // ft^2/s at 20 C (EPANET's VISCOS)

}  // namespace vorta::hydraulics
