// What a drawing of the network shows: its nodes and items with their names, and, once solved,
// each node's pressure and each item's flow; faults found in the model marked on the items and
// nodes they are about. Built from the model tables alone, so that a model that does not
// compile is drawn as far as its tables go.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/network_model.h"
#include "core/units/output_units.h"

namespace vorta {

struct PictureNode {
  std::string name;
  std::optional<double> pressure;  // psig, once solved
  bool fault = false;
};

// An item between two picture nodes. An inlet/outlet has only its network end (`to`, its
// downstream node); `from` is then -1, as it is for an end whose node name is blank.
struct PictureLink {
  std::string name;
  int type = TypeNone;
  int from = -1;  // index into NetworkPicture::nodes of the upstream node, or -1
  int to = -1;    // downstream node, or -1
  // gpm, + from the upstream end to the downstream end (an inlet/outlet: + into the network).
  std::optional<double> flow;
  bool fault = false;
};

struct NetworkPicture {
  std::string title;               // what the picture is of (the model file's name)
  std::vector<PictureNode> nodes;  // node records in table order, then names only items give
  std::vector<PictureLink> links;  // equipment in table order
  std::vector<std::string> notes;  // lines shown above the drawing: why results are missing, faults
  // The units of the pressures and flows (psig and gpm as the engine gives them).
  std::string pressureSymbol = "psig";
  std::string flowSymbol = "gpm";
};

// Input: the model tables. Output: the topology, without results. Every name an item gives is a
// node of the picture, except an inlet/outlet's upstream name (the world outside the network).
NetworkPicture NetworkPictureOf(const NetworkModel& model);

// The pressures and flows of `picture` expressed in `units` (a pressure in m of liquid needs the
// liquid's psi per ft).
void ExpressInUnits(NetworkPicture& picture, const OutputUnits& units, double psiPerFoot);

// Index of the picture node named `name`, or -1.
int PictureNodeIndex(const NetworkPicture& picture, const std::string& name);
// Index of the picture link named `name`, or -1.
int PictureLinkIndex(const NetworkPicture& picture, const std::string& name);

}  // namespace vorta
