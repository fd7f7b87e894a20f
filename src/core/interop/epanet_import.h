// An EPANET input file (.inp) as a VORTA model of the same network.
//
//   EPANET                      VORTA
//   junction                    node: elevation [ft], net flow = demand x the pattern's first
//                               multiplier x DEMAND MULTIPLIER [gpm]
//   reservoir (head H)          node at elevation H with an inlet/outlet at 0 psig (or what a
//                               ;VORTA INOUT note of vorta export says, when it agrees with H)
//   tank                        as a reservoir at its initial level, with a warning
//   pipe (D-W)                  pipe: diameter [in], length [ft], roughness ratio
//   pump (HEAD curve)           pump whose cubic is the least-squares fit of the curve
//   TCV, GPV                    valve with the Cv of the same quadratic loss
// The file is read by the program's one .inp reader (ReadInpText, core/network/inp_reader.h), as
// EPANET reads it; the Network it gives is then converted. Flows are converted from any EPANET
// flow unit to gpm, and lengths from metres where the flow unit is an SI one. What VORTA cannot
// represent is refused with the reason and what to do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/network_model.h"
#include "core/status.h"

namespace vorta::epanet {

// What stops an import: a NotImportable status with the line (0 when it is about the whole
// file) and the reason.
Status ImportRefusal(long line, std::string text);

struct ImportSettings {
  bool rename = false;  // shorten IDs longer than 10 characters instead of refusing them
  // With HEADLOSS H-W or C-M: give each pipe the absolute roughness whose Darcy-Weisbach loss
  // (Swamee-Jain) equals the file's formula at RoughnessMatchVelocity, instead of refusing.
  bool convertRoughness = false;
};

inline constexpr double RoughnessMatchVelocity = 3;  // ft/s

// Input: "H-W" with a Hazen-Williams C, or "C-M" with a Manning n; the diameter [ft]; the
// kinematic viscosity [ft^2/s]. Output: the absolute roughness [ft] of the same head loss at
// RoughnessMatchVelocity (0 for a pipe smoother than a smooth pipe at that flow), or a negative
// number when the coefficient is not above 0.
double RoughnessOfSameLoss(const std::string& formula, double coefficient, double diameter,
                           double viscosity);

struct LayoutPoint {
  std::string name;  // the VORTA node name
  std::string x, y;  // the coordinates as the shortest decimals of the file's values
};

struct ImportedNetwork {
  NetworkModel model;
  std::vector<std::string> warnings;
  std::vector<std::pair<std::string, std::string>> renamed;  // file ID, VORTA name
  std::vector<LayoutPoint> layout;                           // from [COORDINATES], nodes VORTA has
  // The file's line of each record, so that a value no model file can hold is named by its
  // line: equipmentLines[s - 1] for item slot s, nodeLines[s - 1] for node slot s, and the line
  // of the liquid's note (0 when the file has none).
  std::vector<int> equipmentLines, nodeLines;
  int liquidLine = 0;
};

// Input: the file's text, one byte per character (names as they go into the model). Output:
// the network and an ok status, or the problem that stops the import (`line` 0 when it is about
// the whole file).
Status ImportEpanet(std::string_view text, const ImportSettings& settings,
                    ImportedNetwork& network);

// As ImportEpanet, with every reason the file cannot become a model, in one run: the network's
// size first (when it is too large), then the elements VORTA cannot represent, in file order,
// then a fault that stopped the reading, if one did. Empty when `network` was filled.
std::vector<Status> ImportEpanetProblems(std::string_view text, const ImportSettings& settings,
                                         ImportedNetwork& network);

}  // namespace vorta::epanet
