// The network picture drawn as SVG. Every node is a point with its label beside it, every item
// a line through its own point between its nodes with its symbol there (a pipe a plain line, a
// valve the two-triangle valve sign, a pump a circle with its direction, an inlet/outlet a
// short line from an open square, the world outside, to its node). With results nodes take
// their pressure's colour on the scale shown in the legend, items an arrow in the direction of
// flow and a width growing with the flow, and the labels give pressure and flow.
//
// The layout works on boxes, one per node and one per item, each the size of its point or
// symbol with its label, so that a layout that keeps the boxes apart keeps every label off the
// other nodes and items. Box i < nodes.size() is node i, box nodes.size() + j is link j.
//
// Use:
//   LayoutRequest request = NetworkLayoutRequest(picture, pins);   // pins: none, some or all
//   std::vector<Point> centres = <a layout of request>, or PlaceItems(picture, request) when
//                                every node is pinned
//   std::string svg = NetworkSvg(picture, centres);
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/pictures/layout_request.h"
#include "core/pictures/network_picture.h"

namespace vorta {

// Text of the labels: 10 px, in a monospaced face so that a label's width is known here.
inline constexpr double LabelFontSize = 10;
inline constexpr double LabelCharWidth = 6.1;  // DejaVu Sans Mono is 6.02 px wide at 10 px

// Whether the picture carries results (any pressure or flow).
bool HasResults(const NetworkPicture& picture);

// The boxes and links for a layout. `pins` gives node points (picture order, y upwards) that
// the layout keeps; it may be shorter than the node list or empty.
LayoutRequest NetworkLayoutRequest(const NetworkPicture& picture,
                                   const std::vector<std::optional<Point>>& pins = {});

// Pins the box of every item whose nodes are all pinned: halfway between its nodes, an
// inlet/outlet a short way out from its node, away from the node's other items.
void PinItemsOfPinnedNodes(const NetworkPicture& picture, LayoutRequest& request);

// The box centres when every node box is pinned: the items as PinItemsOfPinnedNodes puts them,
// an item without nodes below the rest.
std::vector<Point> PlaceItems(const NetworkPicture& picture, const LayoutRequest& request);

// Node positions read from a layout file (name -> x, y in any unit, y upwards) as node points
// for NetworkLayoutRequest, scaled so that the two nearest nodes stand apart far enough for
// their labels (within a largest size of picture). Nodes the file does not give have no pin.
std::vector<std::optional<Point>> PinsFromPositions(const NetworkPicture& picture,
                                                    const std::map<std::string, Point>& positions);

// The SVG document (UTF-8). `centres` holds one centre per box of NetworkLayoutRequest.
std::string NetworkSvg(const NetworkPicture& picture, const std::vector<Point>& centres);

}  // namespace vorta
