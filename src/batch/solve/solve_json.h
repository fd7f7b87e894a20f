// The JSON document of `vorta solve --json`: the solution, or the reason there is none.
// Numbers are written in the shortest form that reads back as the same double; names (code
// page 437 in the model) are written as UTF-8.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "core/compiler/compiled_network.h"
#include "core/results/derived_figures.h"
#include "core/units/output_units.h"
#include "core/model/network_model.h"
#include "core/solver/solver_state.h"

namespace vorta {

// Input: a solved model (node records in compiled order). Output: one document with
// "converged", "iterations", "max_imbalance", "max_imbalance_node", "tolerance", "psi_per_foot",
// "datum_elevation", "items" (every equipment slot in table order) and "nodes" (the compiled
// nodes in compiled order).
// `method`, when given, is written as "method" after "iterations".
void WriteSolveJson(const NetworkModel& model, const CompiledNetwork& net,
                    const SolverState& solver, bool converged, std::ostream& out,
                    const char* method = nullptr);

// Schema 2, written when a unit option was given: "schema": 2, "units" (the symbol of each
// quantity: flow, pressure, length, diameter, velocity, density, viscosity), the keys of the
// document above in those units ("psi_per_foot" in pressure per length), "liquid" (name,
// density, viscosity) and per item and node every column of batch/solve/result_columns.h, null where a
// figure does not apply. `figures` are already in `units` (FiguresInUnits).
void WriteSolveJsonInUnits(const DerivedFigures& figures, const OutputUnits& units,
                           std::ostream& out, const char* method = nullptr);

// Output: {"error": TEXT}, with `key`: NAME added when `key` is not empty (for example "node").
void WriteSolveJsonError(const std::string& text, const std::string& key, const std::string& name,
                         std::ostream& out);

// The JSON form of a double: shortest round-trip text; null for NaN and infinities.
std::string JsonNumber(double value);
// The JSON form of a UTF-8 text: quoted, with quotes, backslashes and control characters
// escaped.
std::string JsonUtf8Text(std::string_view utf8);
// The JSON form of a code page 437 text: its UTF-8 as JsonUtf8Text gives it.
std::string JsonText(const std::string& cp437);

}  // namespace vorta
