/*
 * Draws a network as an SVG picture and prepares the layout it needs. Each node and each link
 * becomes a box holding its symbol and its label, nodes first and links after them, and every
 * function here relies on that order. NetworkLayoutRequest makes the boxes, either a layout
 * program or PinsFromPositions with PlaceItems supplies their centres, and NetworkSvg draws from
 * those centres. Layout coordinates have y growing upwards and are turned over once, in Lay; from
 * there on y grows downwards. The box sizes are worked out again when drawing, so the centres must
 * belong to the same picture with the same label texts.
 */
#include "core/pictures/network_drawing.h"

#include <algorithm>
#include <cmath>

#include "core/pictures/pressure_scale.h"
#include "core/pictures/svg_text.h"
#include "core/printed_reports/reported_values.h"

namespace vorta {
namespace {

constexpr double LineHeight = 12;  // px between label lines
constexpr double BoxPadding = 2;   // px around a label
// Counted into the box size and again where the text is written, so both stay in step through this
// one constant.
constexpr double NodeZone = 14;    // px left of a node label for its point
constexpr double ItemZone = 24;    // px left of an item label for its symbol
constexpr double NodeRadius = 5;
constexpr double PumpRadius = 8;
constexpr double Margin = 24;
constexpr double IoReach = 64;                   // px from a node out to its inlet/outlet's square
constexpr double LabelSpacing = 180;             // px between neighbouring nodes of a layout file
constexpr double LargestLayout = 4000;           // px across the nodes of a layout file at most
// The line width runs between these two in proportion to the flow, so widths compare links within
// one picture and not across pictures.
constexpr double ThinLine = 1.5, ThickLine = 6;  // px, no flow and the largest flow
constexpr const char* LineColour = "#333333";
constexpr const char* FaultColour = "#d62728";
constexpr const char* NoteColour = "#b00000";

struct Label {
  std::vector<std::string> lines;
};

std::string PressureText(double pressure, const std::string& symbol) {
  return Fixed1(RoundedDownToTenth(pressure)) + " " + symbol;
}
// The sign is left out because the arrow on the line shows the direction.
std::string FlowText(double flow, const std::string& symbol) {
  return Fixed1(std::fabs(RoundedDownToTenth(flow))) + " " + symbol;
}

// A link's flow from its upstream end to its downstream end; an inlet/outlet's flow counts
// leaving the network, its downstream end is its node.
std::optional<double> FlowDownstream(const PictureLink& link) {
  // No flow is kept apart from a flow of zero: the first means there is no result, the second is a
  // result without a direction.
  if (!link.flow) return std::nullopt;
  // For example, an inlet feeding 5 into the network holds a flow of -5; negated it gives 5
  // towards its node, which is the downstream end.
  return link.type == TypeInOut ? -*link.flow : *link.flow;
}

// The label has one line without a result and two with one, so solving a model changes the size of
// its boxes and with it the layout.
Label NodeLabel(const NetworkPicture& picture, const PictureNode& node) {
  Label l{{node.name}};
  if (node.pressure) l.lines.push_back(PressureText(*node.pressure, picture.pressureSymbol));
  return l;
}

Label LinkLabel(const NetworkPicture& picture, const PictureLink& link) {
  Label l{{link.name}};
  if (link.flow) l.lines.push_back(FlowText(*link.flow, picture.flowSymbol));
  return l;
}

// Counts at least one character, so that an item with an empty name still gets a box with some
// width.
double LabelWidth(const Label& label) {
  int chars = 1;
  for (const std::string& line : label.lines) chars = std::max(chars, TextLength(line));
  return chars * LabelCharWidth + 2 * BoxPadding;
}

// Two lines give 2 * 12 + 2 * 2 = 28 px, and a label without lines is treated as having one.
double LabelHeight(const Label& label) {
  return static_cast<double>(std::max<std::size_t>(label.lines.size(), 1)) * LineHeight +
         2 * BoxPadding;
}

LayoutBox NodeBox(const NetworkPicture& picture, const PictureNode& node) {
  const Label l = NodeLabel(picture, node);
  return {NodeZone + LabelWidth(l), std::max(LabelHeight(l), 2 * NodeRadius + 4), std::nullopt};
}

// The height is at least that of the pump symbol with a little room: a single line would need 16
// px, but the box gets 2 * 8 + 4 = 20.
LayoutBox LinkBox(const NetworkPicture& picture, const PictureLink& link) {
  const Label l = LinkLabel(picture, link);
  return {ItemZone + LabelWidth(l), std::max(LabelHeight(l), 2 * PumpRadius + 4), std::nullopt};
}

// Where in its box a node's point and an item's symbol sit: at the left, centred in height.
double NodePointOffset(const LayoutBox& box) { return box.width / 2 - NodeZone / 2; }
// The distance from the point to the centre of the box, which lies to its right. In a box 100 wide
// the offset is 50 - 12 = 38, so the symbol sits 12 px from the left edge. Add it to get from the
// point to the centre, subtract it for the way back.
double ItemPointOffset(const LayoutBox& box) { return box.width / 2 - ItemZone / 2; }

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Scale(Point a, double s) { return {a.x * s, a.y * s}; }
double Length(Point a) { return std::hypot(a.x, a.y); }
// Two points that practically coincide have no direction, and dividing by their distance would
// blow up, so the caller names the direction to use instead.
Point UnitVector(Point a, Point fallback) {
  const double n = Length(a);
  return n > 1e-9 ? Scale(a, 1 / n) : fallback;
}

std::string Pt(Point p) { return Fixed1(p.x) + "," + Fixed1(p.y); }

// A filled triangle with its middle at `m`, pointing along `d` (a unit vector).
std::string Arrow(Point m, Point d, double size, const char* colour) {
  // The vector across the arrow, a quarter turn from `d`. An arrow of size 10 has its tip 5 ahead
  // of `m` and its two back corners 5 behind it, 4 to either side.
  const Point n{-d.y, d.x};
  const Point tip = Add(m, Scale(d, size / 2));
  const Point back = Sub(m, Scale(d, size / 2));
  const Point a = Add(back, Scale(n, size * 0.4));
  const Point b = Sub(back, Scale(n, size * 0.4));
  return "<polygon class=\"arrow\" points=\"" + Pt(tip) + " " + Pt(a) + " " + Pt(b) + "\" fill=\"" +
         colour + "\"/>\n";
}

// The laid-out picture in SVG coordinates (y downwards).
struct Geometry {
  // Boxes and centres are indexed by node and then by node count plus link, while nodePoints is
  // indexed by node alone and itemPoints by link alone.
  std::vector<LayoutBox> boxes;
  std::vector<Point> centres;  // SVG coordinates
  std::vector<Point> nodePoints;
  std::vector<Point> itemPoints;
  double width = 0, height = 0;
};

struct Header {
  double height = 0;
  double width = 0;
};

}  // namespace

// One single pressure or flow is enough. The drawing then shows the legend and marks nodes without
// a pressure as having no result.
bool HasResults(const NetworkPicture& picture) {
  for (const PictureNode& n : picture.nodes)
    if (n.pressure) return true;
  for (const PictureLink& l : picture.links)
    if (l.flow) return true;
  return false;
}

// Makes the boxes and joins them for a layout. A link is not a line between two nodes but a box of
// its own between them, so that its symbol and label get room as well.
LayoutRequest NetworkLayoutRequest(const NetworkPicture& picture,
                                   const std::vector<std::optional<Point>>& pins) {
  LayoutRequest request;
  for (std::size_t i = 0; i < picture.nodes.size(); ++i) {
    LayoutBox box = NodeBox(picture, picture.nodes[i]);
    // A pin says where the node's point should be, whereas the layout works with box centres,
    // hence the shift. `pins` may be shorter than the list of nodes; the nodes beyond it stay
    // free.
    if (i < pins.size() && pins[i])
      box.pinned = Point{pins[i]->x + NodePointOffset(box), pins[i]->y};
    request.boxes.push_back(box);
  }
  const int nodeCount = static_cast<int>(picture.nodes.size());
  for (std::size_t j = 0; j < picture.links.size(); ++j) {
    const PictureLink& link = picture.links[j];
    request.boxes.push_back(LinkBox(picture, link));
    // With three nodes, link 1 gets box 4. If it runs from node 0 to node 2 the layout is told to
    // join 0 with 4 and 4 with 2. A missing end, given as a negative index, adds no join.
    const int box = nodeCount + static_cast<int>(j);
    if (link.from >= 0) request.links.emplace_back(link.from, box);
    if (link.to >= 0) request.links.emplace_back(box, link.to);
  }
  return request;
}

// Fixes the items whose nodes are all pinned: an item between two nodes goes halfway between them,
// an item with one node becomes a stub pointing away from the network. The request must have its
// boxes in the order NetworkLayoutRequest gives them.
void PinItemsOfPinnedNodes(const NetworkPicture& picture, LayoutRequest& request) {
  const std::size_t nodeCount = picture.nodes.size();
  std::vector<std::optional<Point>> points(nodeCount);
  // Goes back from box centres to the points of the nodes, because lines and distances run between
  // the points and not between the boxes.
  for (std::size_t i = 0; i < nodeCount; ++i)
    if (const std::optional<Point>& c = request.boxes[i].pinned)
      points[i] = Point{c->x - NodePointOffset(request.boxes[i]), c->y};
  auto pinned = [&points](int k) { return k >= 0 && points[static_cast<std::size_t>(k)]; };
  auto at = [&points](int k) { return *points[static_cast<std::size_t>(k)]; };
  // Which way is "out" from a node: away from the nodes its other items reach.
  std::vector<Point> pull(nodeCount);
  // Each link between two pinned nodes adds a vector of length 1 at both of its ends, so a distant
  // neighbour counts no more than a close one.
  for (const PictureLink& link : picture.links) {
    if (!pinned(link.from) || !pinned(link.to)) continue;
    const auto a = static_cast<std::size_t>(link.from), b = static_cast<std::size_t>(link.to);
    pull[a] = Add(pull[a], UnitVector(Sub(at(link.to), at(link.from)), {}));
    pull[b] = Add(pull[b], UnitVector(Sub(at(link.from), at(link.to)), {}));
  }
  // How many stubs each node has received so far, which turns each further one away from those
  // before it.
  std::vector<int> stubs(nodeCount, 0);
  for (std::size_t j = 0; j < picture.links.size(); ++j) {
    const PictureLink& link = picture.links[j];
    LayoutBox& box = request.boxes[nodeCount + j];
    // An item with a free node cannot be placed yet and is left to the layout. One without any
    // node has nothing to be placed by and is left to PlaceItems.
    if ((link.from >= 0 && !pinned(link.from)) || (link.to >= 0 && !pinned(link.to)) ||
        (link.from < 0 && link.to < 0))
      continue;
    Point p;
    if (link.from >= 0 && link.to >= 0) {
      p = Scale(Add(at(link.from), at(link.to)), 0.5);
    } else {
      const int end = link.to >= 0 ? link.to : link.from;
      const auto k = static_cast<std::size_t>(end);
      // The opposite of the pull leads away from the neighbours. Where there are none, or where
      // their pulls cancel out, the stub goes straight up, as y still grows upwards here.
      Point out = UnitVector(Scale(pull[k], -1), {0, 1});
      // A second stub on the same node turns a little further round.
      const double turn = 0.7 * stubs[k]++;
      // Turns the direction by 0.7 radians, about 40 degrees, for each earlier stub: the first
      // keeps its direction, the second turns by 0.7 and the third by 1.4.
      out = {out.x * std::cos(turn) - out.y * std::sin(turn),
             out.x * std::sin(turn) + out.y * std::cos(turn)};
      // Out far enough that the inlet/outlet's box (its symbol and label) clears its node's box:
      // a label reaching back over the node's label would cover it.
      const LayoutBox& nodeBox = request.boxes[k];
      // Two boxes are apart once their centres differ by half the sum of their widths, or by half
      // the sum of their heights. The node's pin can be read without a test, since items with an
      // unpinned node were skipped above.
      const auto clear = [&](Point point) {
        const Point centre{point.x + ItemPointOffset(box), point.y};
        return std::fabs(centre.x - nodeBox.pinned->x) >= (box.width + nodeBox.width) / 2 ||
               std::fabs(centre.y - nodeBox.pinned->y) >= (box.height + nodeBox.height) / 2;
      };
      double reach = IoReach;
      // Moves outwards from 64 px in steps of 8 px. The limit of 64 steps ends the search at 576
      // px, so the loop finishes whatever the sizes are.
      for (int step = 0; step < 64 && !clear(Add(at(end), Scale(out, reach))); ++step)
        reach += IoReach / 8;
      p = Add(at(end), Scale(out, reach));
    }
    box.pinned = Point{p.x + ItemPointOffset(box), p.y};
  }
}

// Gives every box a centre without a layout program. It works on a copy, so the caller's request
// keeps its free boxes free.
std::vector<Point> PlaceItems(const NetworkPicture& picture, const LayoutRequest& request) {
  LayoutRequest placed = request;
  PinItemsOfPinnedNodes(picture, placed);
  std::vector<Point> centres;
  // Taken a full box height below each centre, so it lies half a height under the lower edge. It
  // starts at 0, so the loose boxes end up below 0 even if everything pinned lies higher.
  double lowest = 0;
  for (const LayoutBox& box : placed.boxes)
    if (box.pinned) lowest = std::min(lowest, box.pinned->y - box.height);
  // An item with no node at all goes below the rest.
  int loose = 0;
  // Each box still without a pin, a node as much as an item, gets a row of its own, 64 px below
  // the one before and with its left edge at x 0. The order of the boxes is kept, as the centres
  // are matched by index.
  for (const LayoutBox& box : placed.boxes)
    centres.push_back(box.pinned.value_or(Point{box.width / 2, lowest - IoReach * ++loose}));
  return centres;
}

// Turns positions given by name into pins in picture units. Nodes without a position get an empty
// entry, so the result still has one entry per node.
std::vector<std::optional<Point>> PinsFromPositions(const NetworkPicture& picture,
                                                    const std::map<std::string, Point>& positions) {
  std::vector<std::optional<Point>> pins(picture.nodes.size());
  std::vector<Point> given;
  for (std::size_t i = 0; i < picture.nodes.size(); ++i) {
    const auto it = positions.find(picture.nodes[i].name);
    if (it == positions.end()) continue;
    pins[i] = it->second;
    given.push_back(it->second);
  }
  // The positions are taken from the lowest given x and y, at half size so that no difference
  // of two finite numbers overflows (halving is exact; the scale makes up for it).
  double minX = INFINITY, minY = INFINITY;
  for (const Point& p : given) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
  }
  // After this the lowest x and the lowest y are both 0, so scaling spreads the picture from that
  // corner without moving the corner itself.
  for (Point& p : given) p = {p.x / 2 - minX / 2, p.y / 2 - minY / 2};
  // The two nearest nodes stand LabelSpacing apart, unless that would make the picture larger
  // than LargestLayout; then the median distance from a node to its nearest neighbour does, as
  // long as the picture stays within LargestLayout. Positions far apart are drawn smaller
  // rather than beyond the bounds; positions that all coincide stay one point.
  std::vector<double> nearest;
  // The larger of the spreads in x and y, not the diagonal, as each side of the picture is held to
  // the limit separately.
  double extent = 0;
  // Compares every position with every other, so the time grows with the square of their number.
  for (std::size_t i = 0; i < given.size(); ++i) {
    double best = INFINITY;
    for (std::size_t j = 0; j < given.size(); ++j) {
      if (j == i) continue;
      best = std::min(best, Length(Sub(given[i], given[j])));
      extent = std::max(
          {extent, std::fabs(given[i].x - given[j].x), std::fabs(given[i].y - given[j].y)});
    }
    // Nodes on the same spot have a distance of 0, which would give an infinite scale, and a
    // single node has no neighbour at all; neither says anything about spacing.
    if (std::isfinite(best) && best > 0) nearest.push_back(best);
  }
  // Stays in force if no two positions differ. They all lie at 0 by then, so the factor makes no
  // difference.
  double scale = 1;
  if (!nearest.empty()) {
    std::sort(nearest.begin(), nearest.end());
    scale = LabelSpacing / nearest.front();
    if (extent * scale > LargestLayout)
      scale = std::max(LargestLayout / extent, LabelSpacing / nearest[nearest.size() / 2]);
  }
  // The condition is written as a negation so that a product which is not a number also leads to
  // the limit. A spread of 500 gives 4000 / 500 = 8, which fills the limit exactly.
  if (extent > 0 && !(extent * scale <= LargestLayout)) scale = LargestLayout / extent;
  // Runs only over the nodes that have a position. `given` was filled in the same node order, so
  // the two lists stay matched.
  std::size_t k = 0;
  for (std::optional<Point>& p : pins)
    if (p) p = Scale(given[k++], scale);
  return pins;
}

namespace {

// Converts centres into drawing coordinates and leaves `top` px free above for the title, the
// legend and the notes.
Geometry Lay(const NetworkPicture& picture, const std::vector<Point>& centres, double top) {
  Geometry g;
  g.boxes = NetworkLayoutRequest(picture).boxes;
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  // The bounds are those of the whole boxes, not only of the points, so labels at the edge stay
  // inside the picture.
  for (std::size_t i = 0; i < g.boxes.size() && i < centres.size(); ++i) {
    minX = std::min(minX, centres[i].x - g.boxes[i].width / 2);
    maxX = std::max(maxX, centres[i].x + g.boxes[i].width / 2);
    minY = std::min(minY, centres[i].y - g.boxes[i].height / 2);
    maxY = std::max(maxY, centres[i].y + g.boxes[i].height / 2);
  }
  // Without any centre the bounds are still infinite and would put unusable numbers into the size
  // of the picture. With zeros an empty network gives a valid, small one.
  if (!std::isfinite(minX)) minX = maxX = minY = maxY = 0;
  for (std::size_t i = 0; i < g.boxes.size(); ++i) {
    const Point c = i < centres.size() ? centres[i] : Point{};
    // The left edge of the leftmost box lands on the margin and the upper edge of the highest box
    // on `top`. Subtracting y from maxY is what turns the picture over.
    g.centres.push_back({Margin + c.x - minX, top + maxY - c.y});
  }
  const std::size_t n = picture.nodes.size();
  for (std::size_t i = 0; i < n; ++i)
    g.nodePoints.push_back({g.centres[i].x - NodePointOffset(g.boxes[i]), g.centres[i].y});
  for (std::size_t j = 0; j < picture.links.size(); ++j)
    g.itemPoints.push_back(
        {g.centres[n + j].x - ItemPointOffset(g.boxes[n + j]), g.centres[n + j].y});
  g.width = maxX - minX + 2 * Margin;
  g.height = top + maxY - minY + Margin;
  return g;
}

// In SVG y is the baseline of a text, so 3.5 px are added to make the lines look centred on
// centreY. Two lines around 100 get the baselines 97.5 and 109.5.
void WriteLabel(std::string& out, const Label& label, double x, double centreY, const char* cls) {
  const double first =
      centreY - (static_cast<double>(label.lines.size()) - 1) * LineHeight / 2 + 3.5;
  for (std::size_t i = 0; i < label.lines.size(); ++i)
    out += "<text class=\"" + std::string(cls) + "\" x=\"" + Fixed1(x) + "\" y=\"" +
           Fixed1(first + static_cast<double>(i) * LineHeight) + "\">" + XmlText(label.lines[i]) +
           "</text>\n";
}

}  // namespace

// Works out the height of the header first, because the drawing starts below it, and then writes
// the layers from back to front: lines and symbols, nodes, labels. In SVG later elements cover
// earlier ones, so this order matters.
std::string NetworkSvg(const NetworkPicture& picture, const std::vector<Point>& centres) {
  const bool results = HasResults(picture);
  std::vector<double> pressures;
  for (const PictureNode& n : picture.nodes)
    if (n.pressure) pressures.push_back(*n.pressure);
  const PressureScale scale = PressureScaleFor(pressures);

  // Above the drawing: the title, the legend, the notes.
  const double titleY = Margin;
  // With results and two notes, y goes from 32 to 84 for the legend and then to 84 + 28 + 12 =
  // 124, where the drawing begins. The legend and the notes start 14 px below the value y has at
  // their turn.
  double y = titleY + 8;
  const double legendY = y + 14;
  if (results) y += 52;
  const double notesY = y + 14;
  y += 14 * static_cast<double>(picture.notes.size()) + 12;
  Geometry g = Lay(picture, centres, y);
  double width = g.width;
  // A small network may be narrower than its title, its notes or its legend, so the page is
  // widened to the longest of them. The title gets 1.2 times the usual character width because it
  // is set in bold at its own size.
  width = std::max(width, 2 * Margin + LabelCharWidth * 1.2 * TextLength(picture.title));
  for (const std::string& note : picture.notes)
    width = std::max(width, 2 * Margin + LabelCharWidth * TextLength(note));
  if (results) width = std::max(width, 2 * Margin + 130 + ScaleStops * 52.0 + 70);

  std::string out;
  // This line is valid only at the start of a document; the HTML report cuts it off with InlineSvg
  // when it puts the picture into its page.
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed1(width) + "\" height=\"" +
         Fixed1(g.height) + "\" viewBox=\"0 0 " + Fixed1(width) + " " + Fixed1(g.height) +
         "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" + Fixed1(LabelFontSize) +
         "\">\n";
  out += "<title>" + XmlText(picture.title) + "</title>\n";
  out += "<rect x=\"0\" y=\"0\" width=\"" + Fixed1(width) + "\" height=\"" + Fixed1(g.height) +
         "\" fill=\"#ffffff\"/>\n";
  out += "<text class=\"title\" x=\"" + Fixed1(Margin) + "\" y=\"" + Fixed1(titleY) +
         "\" font-size=\"12\" font-weight=\"bold\">" + XmlText(picture.title) + "</text>\n";

  if (results) {
    out += "<g class=\"legend\">\n";
    out += "<text x=\"" + Fixed1(Margin) + "\" y=\"" + Fixed1(legendY + 11) + "\">Pressure [" +
           XmlText(picture.pressureSymbol) + "]</text>\n";
    // The swatches are 44 px wide and start 52 px apart, which leaves 8 px between them. The value
    // of each stop stands centred below its swatch.
    for (int i = 0; i < ScaleStops; ++i) {
      const double x = Margin + 120 + 52.0 * i;
      const std::string colour = HexColour(ScaleColours[static_cast<std::size_t>(i)]);
      out += "<rect class=\"swatch\" x=\"" + Fixed1(x) + "\" y=\"" + Fixed1(legendY) +
             "\" width=\"44\" height=\"16\" fill=\"" + colour + "\" data-pressure=\"" +
             ShortNumber(ScaleStopPressure(scale, i)) + "\"/>\n";
      out += "<text x=\"" + Fixed1(x + 22) + "\" y=\"" + Fixed1(legendY + 28) +
             "\" text-anchor=\"middle\">" + ShortNumber(ScaleStopPressure(scale, i)) + "</text>\n";
    }
    const double x = Margin + 120 + 52.0 * ScaleStops + 8;
    // Fewer pressures than nodes means that at least one node is drawn in the colour for no
    // result, and only then does the legend explain it.
    if (pressures.size() < picture.nodes.size())
      out += "<circle cx=\"" + Fixed1(x + 5) + "\" cy=\"" + Fixed1(legendY + 8) +
             "\" r=\"5\" fill=\"" + HexColour(NoPressureColour) + "\" stroke=\"" + LineColour +
             "\"/>\n";
    if (pressures.size() < picture.nodes.size())
      out += "<text x=\"" + Fixed1(x + 14) + "\" y=\"" + Fixed1(legendY + 11) +
             "\">no result</text>\n";
    out += "</g>\n";
  }
  for (std::size_t i = 0; i < picture.notes.size(); ++i)
    out += "<text class=\"note\" x=\"" + Fixed1(Margin) + "\" y=\"" +
           Fixed1(notesY + 14 * static_cast<double>(i)) + "\" fill=\"" + NoteColour + "\">" +
           XmlText(picture.notes[i]) + "</text>\n";

  // Infinite and undefined flows are kept out, since a single one would spoil the width of every
  // line. If all flows are zero, `largest` stays 0 and the lines stay thin.
  double largest = 0;
  for (const PictureLink& l : picture.links)
    if (l.flow && std::isfinite(*l.flow)) largest = std::max(largest, std::fabs(*l.flow));

  // Items: their lines, flow arrows and symbols.
  out += "<g class=\"items\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  for (std::size_t j = 0; j < picture.links.size(); ++j) {
    const PictureLink& link = picture.links[j];
    const Point p = g.itemPoints[j];
    const char* colour = link.fault ? FaultColour : LineColour;
    const std::optional<double> flow = FlowDownstream(link);
    // Half the largest flow gives 1.5 + 4.5 * 0.5 = 3.75 px.
    double lineWidth = ThinLine;
    if (flow && std::isfinite(*flow) && largest > 0)
      lineWidth += (ThickLine - ThinLine) * std::fabs(*flow) / largest;
    // The item's way from its upstream end to its downstream end, through its own point; an
    // end without a node starts (or stops) at the point itself.
    const std::optional<Point> up =
        link.from >= 0 ? std::optional<Point>(g.nodePoints[static_cast<std::size_t>(link.from)])
                       : std::nullopt;
    const std::optional<Point> down =
        link.to >= 0 ? std::optional<Point>(g.nodePoints[static_cast<std::size_t>(link.to)])
                     : std::nullopt;
    // An item with a missing end starts or stops at its own symbol, so that half of its line has
    // length zero.
    const Point start = up.value_or(p), end = down.value_or(p);
    const Point along = UnitVector(Sub(end, start), {1, 0});
    std::string title = link.name;
    if (link.flow) title += " " + FlowText(*link.flow, picture.flowSymbol);
    out += "<g class=\"item\" data-name=\"" + XmlText(link.name) + "\" data-type=\"" +
           std::to_string(link.type) + "\"";
    // This keeps the value with its sign as the link holds it, counted as leaving for an
    // inlet/outlet, while the title above shows it rounded and without a sign.
    if (link.flow) out += " data-flow=\"" + ShortNumber(*link.flow) + "\"";
    if (link.fault) out += " data-fault=\"1\"";
    out += "><title>" + XmlText(title) + "</title>\n";
    out += "<polyline points=\"" + Pt(start) + " " + Pt(p) + " " + Pt(end) + "\" stroke=\"" +
           colour + "\" stroke-width=\"" + Fixed1(lineWidth) + "\"" +
           (link.fault ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
    if (flow && std::isfinite(*flow) && *flow != 0) {
      const double size = 8 + lineWidth;
      // A negative flow runs from the downstream end to the upstream end, so both arrows are
      // turned round while the line itself stays as it is.
      const double sign = *flow > 0 ? 1 : -1;
      for (const auto& [a, b] : {std::pair{start, p}, std::pair{p, end}}) {
        // Half a line gets an arrow only if it is at least three arrows long, so the arrow does
        // not crowd the symbols. This also drops the half of length zero at a missing end.
        if (Length(Sub(b, a)) < 3 * size) continue;
        out +=
            Arrow(Scale(Add(a, b), 0.5), Scale(UnitVector(Sub(b, a), along), sign), size, colour);
      }
    } else if (!flow && link.type == TypeInOut && Length(Sub(end, start)) > 24) {
      // Without results an inlet/outlet points into the network, the way it is entered.
      out += Arrow(Scale(Add(start, end), 0.5), along, 10, colour);
    }
    if (link.type == TypeValve) {
      const Point n{-along.y, along.x};
      const Point a1 = Add(Sub(p, Scale(along, 8)), Scale(n, 5));
      const Point a2 = Sub(Sub(p, Scale(along, 8)), Scale(n, 5));
      const Point b1 = Add(Add(p, Scale(along, 8)), Scale(n, 5));
      const Point b2 = Sub(Add(p, Scale(along, 8)), Scale(n, 5));
      // The order of the corners makes the symbol: both on the upstream side, then both on the
      // downstream side starting again from the same flank. The outline therefore crosses itself
      // in the middle and gives two triangles tip to tip.
      out += "<polygon class=\"valve\" points=\"" + Pt(a1) + " " + Pt(a2) + " " + Pt(b1) + " " +
             Pt(b2) + "\" fill=\"#ffffff\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
    } else if (link.type == TypePump) {
      out += "<circle class=\"pump\" cx=\"" + Fixed1(p.x) + "\" cy=\"" + Fixed1(p.y) + "\" r=\"" +
             Fixed1(PumpRadius) + "\" fill=\"#ffffff\" stroke=\"" + colour +
             "\" stroke-width=\"1.5\"/>\n";
      // Points from suction to discharge even when the flow is reversed; the arrows on the line
      // show the actual flow.
      out += Arrow(p, along, 9, colour);
    } else if (link.type == TypeInOut || link.from < 0 || link.to < 0) {
      // Marks where the network meets the outside, and so also a pipe or an item without a type
      // that lacks a node at one end. A valve or pump keeps its own symbol in that case.
      out += "<rect class=\"outside\" x=\"" + Fixed1(p.x - 4) + "\" y=\"" + Fixed1(p.y - 4) +
             "\" width=\"8\" height=\"8\" fill=\"#ffffff\" stroke=\"" + colour +
             "\" stroke-width=\"1.5\"/>\n";
    }
    out += "</g>\n";
  }
  out += "</g>\n";

  // Nodes.
  out += "<g class=\"nodes\">\n";
  for (std::size_t i = 0; i < picture.nodes.size(); ++i) {
    const PictureNode& node = picture.nodes[i];
    const Point p = g.nodePoints[i];
    // In a picture with results a node without a pressure gets the colour for no result. In a
    // picture without any results all nodes are white, as there is nothing missing to point out.
    const Rgb fill = node.pressure ? PressureColour(scale, *node.pressure)
                                   : (results ? NoPressureColour : Rgb{0xff, 0xff, 0xff});
    std::string title = node.name;
    if (node.pressure) title += " " + PressureText(*node.pressure, picture.pressureSymbol);
    out += "<g class=\"node\" data-name=\"" + XmlText(node.name) + "\"";
    if (node.pressure) out += " data-pressure=\"" + ShortNumber(*node.pressure) + "\"";
    if (node.fault) out += " data-fault=\"1\"";
    out += "><title>" + XmlText(title) + "</title>";
    // A fault shows both in the colour of the edge and in its thickness, so the fill remains free
    // for the pressure.
    out += "<circle cx=\"" + Fixed1(p.x) + "\" cy=\"" + Fixed1(p.y) + "\" r=\"" +
           Fixed1(NodeRadius) + "\" fill=\"" + HexColour(fill) + "\" stroke=\"" +
           (node.fault ? FaultColour : LineColour) + "\" stroke-width=\"" +
           (node.fault ? "2.5" : "1") + "\"/></g>\n";
  }
  out += "</g>\n";

  // Labels last, with a white edge so that they read over a line.
  out +=
      "<g class=\"labels\" fill=\"#000000\" stroke=\"#ffffff\" stroke-width=\"3\" "
      "stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
  const std::size_t n = picture.nodes.size();
  // The text starts at the left edge of the box plus the zone kept for the symbol. NodeBox
  // reserved the width in the same way, so the label ends inside its box.
  for (std::size_t i = 0; i < n; ++i)
    WriteLabel(out, NodeLabel(picture, picture.nodes[i]),
               g.centres[i].x - g.boxes[i].width / 2 + NodeZone + BoxPadding, g.centres[i].y,
               "node-label");
  for (std::size_t j = 0; j < picture.links.size(); ++j)
    WriteLabel(out, LinkLabel(picture, picture.links[j]),
               g.centres[n + j].x - g.boxes[n + j].width / 2 + ItemZone + BoxPadding,
               g.centres[n + j].y, "item-label");
  out += "</g>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace vorta
