// A compiled VORTA model as an EPANET 2.2 input file (.inp) of the same network.
//
//   VORTA                         EPANET
//   node                          junction: elevation [ft], demand = net flow [gpm]
//   inlet/outlet on node N        N is a reservoir at head = elevation + pressure x 144 / density
//   pipe                          pipe: diameter [in], length [ft], D-W roughness [millifeet]
//   valve (Cv)                    TCV of 12 in with the loss coefficient of the same law
//   pump (cubic)                  pump with a multi-point head curve sampled from the cubic
//   liquid                        SPECIFIC GRAVITY and VISCOSITY that keep pressures and
//                                 Reynolds numbers the same (epanet_units.h)
#pragma once

#include <string>
#include <vector>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/status.h"

namespace vorta::epanet {

// Diameter [in] of every exported valve; its loss coefficient is chosen for it.
inline constexpr double ValveDiameter = 12;
// EPANET's stopping rule: ACCURACY (sum of flow changes over sum of flows; EPANET takes no
// less than 1E-5), and with it HEADERROR [ft] and FLOWCHANGE [gpm], all far below the figures
// the two programs' answers are compared at, so that EPANET's stopping is never the limit.
inline constexpr double ExportAccuracy = 1E-5;
inline constexpr double ExportHeadError = 1E-5;
inline constexpr double ExportFlowChange = 1E-4;

struct ExportedFile {
  std::string text;                   // the .inp file, lines ending in CR LF, names as stored
  std::vector<std::string> warnings;  // e.g. a pump curve that rises with flow
};

// Input: a model that compiled and may be solved (CheckSolveReady and UndefinedQuotient find
// nothing) and its compiled network. Output: the file and its warnings with an ok status, or a
// NotExportable status with the reason the model cannot be written for EPANET (a name EPANET
// cannot hold, a node without its record).
Status ExportEpanet(const NetworkModel& model, const CompiledNetwork& net, ExportedFile& file);

// A number as EPANET reads it back to the same double: the shortest exact decimal.
std::string InpNumber(double value);

}  // namespace vorta::epanet
