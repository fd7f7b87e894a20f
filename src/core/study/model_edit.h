// Model edits by name: one value of a loaded model named the way an engineer reads it, so that a
// study can change a diameter, a pump curve point or a demand without the data-entry forms.
//
//   WHERE is ITEM.FIELD, NODE.FIELD or liquid.FIELD:
//     pipe          diameter [in], length [ft], roughness [ft, absolute]
//     valve         cv
//     pump          shutoff (also block-pressure, p0), p50, p100, p150 [psia], rated-flow [gpm]
//     inlet/outlet  pressure [psig]
//     node          elevation [ft], netflow [gpm]
//     liquid        density [lb/ft^3], viscosity [cs, kinematic]
//
// A value is stored as the forms store what is typed: a pipe's new diameter keeps its absolute
// roughness (the stored relative roughness D3 follows); a roughness is absolute and becomes D3 =
// roughness / diameter; a viscosity is kinematic, as typed on the liquid form, and becomes the
// absolute viscosity the model holds; a new density keeps the kinematic viscosity, as leaving the
// liquid form with only the density retyped does. A liquid edit marks the liquid data entered.
//
// Names are matched as stored; a name that matches nothing is tried again in upper case, as the
// forms would have stored it. Field names are matched without regard to case.
//
// Use:
//   std::string reason;
//   std::optional<EditTarget> t = FindEditTarget(model, "P1.diameter", reason);
//   if (!t || !ApplyEdit(model, *t, 8, reason)) ... reason says why ("no item P9")
// A target holds the slot it was found in, so it edits any copy of the same model as loaded
// (before a compile reorders the tables).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/network_model.h"

namespace vorta {

enum class EditField {
  PipeDiameter,
  PipeLength,
  PipeRoughness,
  ValveCv,
  PumpShutoff,
  PumpP50,
  PumpP100,
  PumpP150,
  PumpRatedFlow,
  InOutPressure,
  NodeElevation,
  NodeNetFlow,
  LiquidDensity,
  LiquidViscosity,
};

struct EditTarget {
  EditField field = EditField::PipeDiameter;
  int slot = 0;  // equipment slot, node slot, or 0 for the liquid
};

// The target WHERE names in `model`, or nothing with `reason` saying why: "no item P9", "no node
// N9", "P1 is a pipe: its fields are diameter, length, roughness", "no field colour".
std::optional<EditTarget> FindEditTarget(const NetworkModel& model, std::string_view where,
                                         std::string& reason);

// Slot of the item (node) named `name` as stored, or else in upper case; 0 when there is none.
int FindItemByName(const NetworkModel& model, std::string_view name);
int FindNodeByName(const NetworkModel& model, std::string_view name);

// The unit of a field's value as the forms show it ("in", "ft", "psia"), empty for a Cv.
std::string_view EditUnit(EditField field);

// A value text: the whole text one finite decimal number ("8", "-2.5", "1.5e-4"), or nothing.
std::optional<double> ParseEditValue(std::string_view text);

// Stores `value` at `target`. Refused, with `reason`, and the model unchanged: a pipe diameter of
// 0 or less (the relative roughness divides by it) and a value whose stored form is not a finite
// number (a roughness of 1e300 over a diameter of 1e-300).
bool ApplyEdit(NetworkModel& model, const EditTarget& target, double value, std::string& reason);

// One setting "WHERE=VALUE": found, read and stored. On failure the model is unchanged and
// `reason` is the whole message: "P9.diameter: no item P9", "P1.diameter: 'abc' is not a number".
// A value that puts its item, node or liquid outside the range a solve accepts (where it was
// inside before) is refused naming the setting as typed and the figure it gives:
// "P1.roughness=-1: out of the range a solve accepts: it gives REL. ROUGHNESS = -0.166667, ...".
bool ApplySetting(NetworkModel& model, std::string_view setting, std::string& reason);

}  // namespace vorta
