// What the screens remember for the whole run (until the F10 restart): the shared menu
// selection, the help context, the listings' scroll position and the values and texts that
// carry over from one form to the next.
#pragma once

#include <array>
#include <string>

#include "ui/menu.h"

namespace vorta {

// The help page F1 shows, as UiState::HelpContext names it.
inline constexpr int HelpEntryFields = 0;    // moving between entry fields
inline constexpr int HelpMainMenu = 1;       // the main menu's items
inline constexpr int HelpDataEntryMenu = 2;  // no page of its own

struct UiState : MenuSelection {
  int HelpContext = HelpEntryFields;

  // Equipment and node listings.
  int ListTop = 1;
  int CurrentEquipment = 0;
  int CurrentNode = 0;
  int DeleteRequested = 0;

  // Element forms: the roughness text and the five pump values carry over.
  std::string RoughnessText;
  std::array<double, 5> PumpValues{};

  // Node form: elevation and net flow carry over.
  double NodeElevValue = 0;
  double NetFlowValue = 0;

  // Liquid form.
  std::string DensityText;
  std::string ViscosityText;
  double KinematicViscosity = 0;

  // 1 while a solve run is open: the results display returns to its end-of-run screen.
  int SolveActive = 0;

  // Solver tolerance entry.
  std::string ToleranceText;

  // Output-device answer of the results prompt.
  std::string DeviceAnswer;
};

}  // namespace vorta
