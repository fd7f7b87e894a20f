/*
 * Stores the unit options as typed, then turns them into one UnitChoice. The system is set first
 * and the single flow and pressure units replace parts of it, so --units si with --flow-unit gpm
 * keeps SI for the rest.
 */
#include "batch/common/unit_options.h"

#include <CLI/CLI.hpp>
#include <cctype>

namespace vorta {

void AddUnitOptions(CLI::App& command, BatchOptions& options) {
  command.add_option("--units", options.units,
                     "Units of the JSON, CSV and messages: us (default) or si");
  command.add_option("--flow-unit", options.flowUnit,
                     "Flow unit of the outputs: gpm, L/s, m3/h, L/min");
  command.add_option("--pressure-unit", options.pressureUnit,
                     "Pressure unit of the outputs: psi, kPa, bar, m (of liquid)");
}

std::optional<std::string> ResolveUnits(const BatchOptions& options, UnitChoice& choice) {
  choice = UnitChoice{};
  std::string system = options.units;
  // tolower is undefined for a negative char, hence the cast to unsigned char.
  for (char& c : system) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (system == "si") {
    choice.units = SiUnits();
  } else if (!system.empty() && system != "us") {
    return "--units must be us or si";
  }
  if (!options.flowUnit.empty()) {
    std::optional<Unit> flow = FlowUnitNamed(options.flowUnit);
    if (!flow) return "--flow-unit must be one of gpm, L/s, m3/h, L/min";
    choice.units.flow = *flow;
  }
  if (!options.pressureUnit.empty()) {
    std::optional<Unit> pressure = PressureUnitNamed(options.pressureUnit);
    if (!pressure) return "--pressure-unit must be one of psi, kPa, bar, m";
    choice.units.pressure = *pressure;
  }
  // Set last, so a refused choice leaves it false; --units us sets it although the units stay the
  // default.
  choice.asked =
      !options.units.empty() || !options.flowUnit.empty() || !options.pressureUnit.empty();
  return std::nullopt;
}

}  // namespace vorta
