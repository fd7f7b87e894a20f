// Network edits by name: one value of an EPANET network named as `NAME.FIELD`, so that a study
// or `--set` can change a diameter, a pump's speed or a demand without editing the file. Values
// are in the file's units (ft or m, in or mm, its flow unit, psi or m).
//
//   pipe       diameter, length, roughness, minorloss, status (open, closed, cv; 1 open, 0 closed)
//   pump       speed, status (open, closed; 1, 0)
//   valve      setting, status (open, closed, active; 1, 0)
//   junction   demand (its first demand's base), demandfactor (every demand's base scaled by the
//              factor), extrademand (a demand added to the junction's own at a constant
//              multiplier of 1, as a fire flow is: 0 adds none), elevation
//   reservoir  head
//   tank       level (its initial level, between its minimum and maximum)
//   options    demandmultiplier, accuracy          ("options.accuracy")
//
// Nodes and links have names of their own in EPANET: NAME is looked up as a link for a link's
// field and as a node for a node's. Names match exactly, fields in any letter case.
//
// Use:
//   std::string reason;
//   std::optional<NetworkEditTarget> t = FindNetworkEditTarget(net, "P1.diameter", reason);
//   if (!t || !ApplyNetworkEdit(net, *t, 8, reason)) ... reason says why ("no pipe P9")
// A target holds the element's id, so it edits any copy of the same network, and
// RestoreNetworkEdit puts back what an edit changed from the network it was copied from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/network/network.h"

namespace vorta {

enum class NetworkField {
  PipeDiameter,
  PipeLength,
  PipeRoughness,
  PipeMinorLoss,
  PipeStatus,
  PumpSpeed,
  PumpStatus,
  ValveSetting,
  ValveStatus,
  JunctionDemand,
  JunctionDemandFactor,
  JunctionExtraDemand,
  JunctionElevation,
  ReservoirHead,
  TankLevel,
  DemandMultiplier,
  Accuracy,
};

struct NetworkEditTarget {
  NetworkField field = NetworkField::PipeDiameter;
  ElementId id = kNone;  // the link or node; kNone for the options
};

// The target WHERE names in `net`, or nothing with `reason`: "no link P9", "P1 is a pipe: its
// fields are diameter, length, roughness, minorloss, status", "no field colour (the fields are
// ...)".
std::optional<NetworkEditTarget> FindNetworkEditTarget(const Network& net, std::string_view where,
                                                       std::string& reason);

// The unit of a field's value in the network's units ("in", "ft", "gpm"), empty for none.
std::string_view NetworkEditUnit(const Network& net, NetworkField field);

// A value as typed: a number, or for a status a word (open, closed, cv, active in any case)
// given as the number of the status (1 open, 0 closed, 2 active, 3 cv). Nothing when neither.
std::optional<double> ParseNetworkValue(NetworkField field, std::string_view text);

// Stores `value` at `target`. Refused with `reason`, the network unchanged, when the value is
// outside what the field can hold ("a pipe's diameter must be more than 0").
bool ApplyNetworkEdit(Network& net, const NetworkEditTarget& target, double value,
                      std::string& reason);

// The pattern an extra demand follows: every multiplier 1, whatever the default pattern says.
inline constexpr std::string_view ExtraDemandPattern = "vorta-constant";

// Puts back in `net` the element (or option) `target` edits as `base` has it (an extra demand's
// constant pattern stays: nothing else uses it).
void RestoreNetworkEdit(Network& net, const Network& base, const NetworkEditTarget& target);

// One setting "WHERE=VALUE": found, read and stored. On failure the network is unchanged and
// `reason` is the whole message: "P9.diameter=8: no pipe P9", "P1.diameter=abc: 'abc' is not a
// number".
bool ApplyNetworkSetting(Network& net, std::string_view setting, std::string& reason);

}  // namespace vorta
