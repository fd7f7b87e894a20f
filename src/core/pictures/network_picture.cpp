/*
 * Builds a picture's nodes and links from the model tables, each link holding its ends as indices
 * into the node list. NodeFor finds or appends a name and never reorders, so indices already
 * stored in links stay good while later items add nodes.
 */
#include "core/pictures/network_picture.h"

namespace vorta {
namespace {

int NodeFor(NetworkPicture& picture, const std::string& name) {
  if (name.empty()) return -1;
  const int found = PictureNodeIndex(picture, name);
  if (found >= 0) return found;
  PictureNode node;
  node.name = name;
  picture.nodes.push_back(node);
  return static_cast<int>(picture.nodes.size()) - 1;
}

}  // namespace

NetworkPicture NetworkPictureOf(const NetworkModel& model) {
  NetworkPicture picture;
  const int nodeCount = std::min(std::max(model.NodeCount, 0), MaxNodes);
  // Node records go in before the items so that they keep table order. Blank and repeated names
  // add no node, so a picture index need not be the table index less one.
  for (int k = 1; k <= nodeCount; ++k) NodeFor(picture, model.NodeTable[k].NodeName);
  const int itemCount = std::min(std::max(model.EquipmentCount, 0), MaxEquipment);
  for (int s = 1; s <= itemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    PictureLink link;
    link.name = e.EName;
    link.type = e.EType;
    link.from = e.EType == TypeInOut ? -1 : NodeFor(picture, e.UpNode);
    link.to = NodeFor(picture, e.DnNode);
    picture.links.push_back(link);
  }
  return picture;
}

// Converts in place from US units, so a second call on the same picture would convert figures
// already converted. Nodes and links without a result stay empty.
void ExpressInUnits(NetworkPicture& picture, const OutputUnits& units, double psiPerFoot) {
  for (PictureNode& n : picture.nodes)
    if (n.pressure) n.pressure = FromUs(*n.pressure, units.pressure, psiPerFoot);
  for (PictureLink& l : picture.links)
    if (l.flow) l.flow = FromUs(*l.flow, units.flow);
  picture.pressureSymbol = GaugeSymbol(units.pressure);
  picture.flowSymbol = std::string(InfoOf(units.flow).symbol);
}

int PictureNodeIndex(const NetworkPicture& picture, const std::string& name) {
  for (std::size_t i = 0; i < picture.nodes.size(); ++i)
    if (picture.nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

int PictureLinkIndex(const NetworkPicture& picture, const std::string& name) {
  for (std::size_t i = 0; i < picture.links.size(); ++i)
    if (picture.links[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace vorta
