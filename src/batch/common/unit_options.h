// `--units us|si`, `--flow-unit gpm|L/s|m3/h|L/min` and `--pressure-unit psi|kPa|bar|m` on a
// batch command that writes results: the units of its JSON, CSV and messages. A command adds
// the options with AddUnitOptions and reads the choice with ResolveUnits before it starts work;
// a refused choice is a usage error (status 2). Input stays in the model file's US units.
#pragma once

#include <optional>
#include <string>

#include "batch/common/batch_commands.h"
#include "core/units/output_units.h"

namespace CLI {
class App;
}

namespace vorta {

// Adds the three options, filling options.units, options.flowUnit and options.pressureUnit.
void AddUnitOptions(CLI::App& command, BatchOptions& options);

// What the unit options ask for. `asked` is false when none was given: the outputs are then
// exactly those of a command without unit options (US units, JSON schema 1).
struct UnitChoice {
  bool asked = false;
  OutputUnits units;
};

// Input: the option texts (names in any letter case). Output: the choice, or the message that
// refuses it ("--flow-unit must be one of gpm, L/s, m3/h, L/min").
std::optional<std::string> ResolveUnits(const BatchOptions& options, UnitChoice& choice);

}  // namespace vorta
