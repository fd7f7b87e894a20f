/*
 * Writes a network map as one SVG document and finds room for its node labels. FrameOf fits the
 * map to a pixel area, then NetworkMapSvg appends links, pump and valve symbols, nodes, labels and
 * legend in that order, so later parts paint over earlier ones. The svg element is put in front at
 * the very end, because the page size depends on how far labels and legend reach. The pixel places
 * and link middles worked out on the way are indexed like the map's nodes and links.
 */
#include "core/pictures/network_map_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "core/pictures/pressure_classes.h"
#include "core/pictures/svg_text.h"

namespace vorta {
namespace {

constexpr double Margin = 24;
constexpr double LegendWidth = 210;
constexpr double NoteLine = 16;
constexpr double SmallestMap = 480, LargestMap = 2400;
constexpr double LabelGap = 2;
// Of a label box: the baseline is this far below its top, the text this far right of its left.
constexpr double BaselineDrop = 9.5, TextInset = 1;

// The buffer holds exactly the hash, six digits and the closing null, so each component must lie
// within 0 to 255. Components 255, 0 and 16 give #ff0010.
std::string Hex(const Rgb& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// Converts map units with y upwards to pixels with y downwards, so maxY lands on the top edge.
// With scale 2, minX 10, maxY 50 and left 24, the point 15, 40 goes to x = 34 and y = top + 20.
struct Frame {
  double scale = 1, minX = 0, maxY = 0, left = Margin, top = Margin;
  double mapWidth = SmallestMap, mapHeight = SmallestMap;
  Point Px(const Point& p) const {
    return {left + (p.x - minX) * scale, top + (maxY - p.y) * scale};
  }
};

Frame FrameOf(const NetworkMap& map, double top) {
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  auto take = [&](const Point& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  for (const MapNode& n : map.nodes)
    if (n.at) take(*n.at);
  // Vertices count towards the extent too, since a link may bend out beyond all the nodes.
  for (const MapLink& l : map.links)
    for (const Point& v : l.vertices) take(v);
  Frame f;
  f.top = top;
  // Nothing has a place, so the limits are still infinite; the default frame keeps them out of the
  // arithmetic below.
  if (!std::isfinite(minX)) return f;
  // The longer side grows with the square root of the node count, which keeps the density about
  // even: 400 nodes give 600 px, up to 256 stay at 480, and from 6400 on it is 2400.
  const double side =
      std::clamp(30 * std::sqrt(static_cast<double>(map.nodes.size())), SmallestMap, LargestMap);
  // One scale serves both axes, so proportions are kept. The tiny floor avoids a division by zero
  // when all points coincide, and the scale that would then be enormous is set to 1 below.
  const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
  f.scale = side / std::max(w, h);
  if (maxX - minX <= 0 && maxY - minY <= 0) f.scale = 1;
  f.minX = minX;
  f.maxY = maxY;
  // Points on one straight horizontal or vertical line have no extent across it; the size is kept
  // at 1 px or more.
  f.mapWidth = std::max((maxX - minX) * f.scale, 1.0);
  f.mapHeight = std::max((maxY - minY) * f.scale, 1.0);
  return f;
}

void AppendXY(std::string& out, const Point& p) {
  out += Fixed1(p.x);
  out += ' ';
  out += Fixed1(p.y);
}

// Junctions first the lowest pressure, then the highest, then the second lowest, ...; reservoirs
// and tanks before them all; without pressures in node order.
std::vector<int> LabelOrder(const NetworkMap& map) {
  // Despite its name, sources also takes junctions with a fault, so their labels come first in the
  // order as well.
  std::vector<int> sources, solved, others;
  for (int i = 0; i < static_cast<int>(map.nodes.size()); ++i) {
    const MapNode& n = map.nodes[i];
    if (n.kind != NodeKind::Junction || n.fault)
      sources.push_back(i);
    else if (n.pressure)
      solved.push_back(i);
    else
      others.push_back(i);
  }
  // Stable, so junctions of equal pressure keep their node order.
  std::stable_sort(solved.begin(), solved.end(),
                   [&](int a, int b) { return *map.nodes[a].pressure < *map.nodes[b].pressure; });
  std::vector<int> order = sources;
  // Takes from both ends in turn: 20, 30, 40, 50 become 20, 50, 30, 40. The second test of lo
  // against hi keeps the middle one of an odd count from being added twice.
  for (std::size_t lo = 0, hi = solved.size(); lo < hi;) {
    order.push_back(solved[lo++]);
    if (lo < hi) order.push_back(solved[--hi]);
  }
  order.insert(order.end(), others.begin(), others.end());
  return order;
}

std::string LabelText(const MapNode& n) {
  return n.pressure ? n.name + " " + ShortNumber(*n.pressure, 1) : n.name;
}

}  // namespace

// Here x and y are where the text starts on its baseline, not a corner of the box. Text at 100, 50
// gets a box whose top left is 99, 40.5; NetworkMapSvg adds the same two offsets to get back from
// box to text.
LabelBox MapLabelBoxAt(double x, double y, int characters) {
  const double x0 = x - TextInset, y0 = y - BaselineDrop;
  return {x0, y0, x0 + characters * MapLabelCharWidth + 2 * TextInset, y0 + MapLabelHeight};
}

std::string NetworkMapSvg(const NetworkMap& map) {
  std::vector<double> pressures;
  for (const MapNode& n : map.nodes)
    if (n.kind == NodeKind::Junction && n.pressure) pressures.push_back(*n.pressure);
  const PressureClasses classes = PressureClassesFor(pressures);

  // The extra line is for the title: two notes take 3 * 16 = 48 px, which puts the map's top at
  // 72.
  const double notesHeight = NoteLine * static_cast<double>(1 + map.notes.size());
  const Frame f = FrameOf(map, Margin + notesHeight);
  const double count = std::max<double>(1, static_cast<double>(map.nodes.size()));
  // Dots shrink as nodes crowd: 40000 nodes on 2400 px give 0.2 * 2400 / 200 = 2.4. The count is
  // at least 1, so an empty map does not divide by zero.
  const double radius =
      std::clamp(0.2 * std::max(f.mapWidth, f.mapHeight) / std::sqrt(count), 1.5, 4.0);

  std::vector<Point> px(map.nodes.size());
  // A node without a place falls back to the map's top left corner, and its links are drawn to
  // there.
  for (std::size_t i = 0; i < map.nodes.size(); ++i)
    px[i] = map.nodes[i].at ? f.Px(*map.nodes[i].at) : Point{f.left, f.top};

  std::string out;
  out.reserve(160 * map.nodes.size() + 4096);
  out +=
      "<style>text{font-family:'DejaVu Sans Mono',monospace;font-size:10px;fill:#222}"
      ".t{font-size:12px;font-weight:bold}.f{fill:#c00}</style>\n";
  // Sized in percent because the page's width and height are not known yet.
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  out += "<text class=\"t\" x=\"" + Fixed1(Margin) + "\" y=\"" + Fixed1(Margin) + "\">" +
         XmlText(map.title) + "</text>\n";
  for (std::size_t k = 0; k < map.notes.size(); ++k)
    out += "<text class=\"f\" x=\"" + Fixed1(Margin) + "\" y=\"" +
           Fixed1(Margin + NoteLine * static_cast<double>(k + 1)) + "\">" + XmlText(map.notes[k]) +
           "</text>\n";

  // Links: open ones in one path, closed ones dashed in another, faults in red.
  std::string open, closed, faulty;
  // Entries of links missing an end are not filled in; the symbol loop skips the same links and so
  // does not read them.
  std::vector<Point> middles(map.links.size());
  for (std::size_t j = 0; j < map.links.size(); ++j) {
    const MapLink& l = map.links[j];
    if (l.from < 0 || l.to < 0) continue;
    std::vector<Point> points{px[l.from]};
    for (const Point& v : l.vertices) points.push_back(f.Px(v));
    points.push_back(px[l.to]);
    // A fault wins over closed, so a closed link with a fault is drawn in the fault style and not
    // dashed.
    std::string& path = l.fault ? faulty : l.closed ? closed : open;
    path += 'M';
    AppendXY(path, points[0]);
    for (std::size_t k = 1; k < points.size(); ++k) {
      path += 'L';
      AppendXY(path, points[k]);
    }
    // The middle of the polyline, by its length.
    double total = 0;
    for (std::size_t k = 1; k < points.size(); ++k)
      total += std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
    double walked = 0;
    // The first point stands if the whole link has no length, because no segment then passes the
    // test for d > 0, which also guards the division.
    middles[j] = points[0];
    for (std::size_t k = 1; k < points.size(); ++k) {
      const double d = std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
      // The half-way point lies in this segment, and t is how far along it. With segments of 20
      // and 80 the half is 50: the first ends at 20, so t = (50 - 20) / 80 = 0.375 of the second.
      if (walked + d >= total / 2 && d > 0) {
        const double t = (total / 2 - walked) / d;
        middles[j] = {points[k - 1].x + t * (points[k].x - points[k - 1].x),
                      points[k - 1].y + t * (points[k].y - points[k - 1].y)};
        break;
      }
      walked += d;
    }
  }
  out += "<g fill=\"none\" stroke-width=\"1\">\n";
  if (!open.empty()) out += "<path id=\"links\" stroke=\"#8a8a8a\" d=\"" + open + "\"/>\n";
  if (!closed.empty())
    out += "<path id=\"closed-links\" stroke=\"#8a8a8a\" stroke-dasharray=\"3 2\" d=\"" + closed +
           "\"/>\n";
  if (!faulty.empty())
    out += "<path id=\"fault-links\" stroke=\"#c00\" stroke-width=\"2\" d=\"" + faulty + "\"/>\n";
  out += "</g>\n";

  // Pumps and valves at the middle of their link.
  const double s = std::max(radius + 1, 3.0);
  // Symbols reach s from their middle, which is always more than a junction's radius: a radius of
  // 1.5 gives 3, a radius of 4 gives 5.
  std::string pumps, valves;
  for (std::size_t j = 0; j < map.links.size(); ++j) {
    const MapLink& l = map.links[j];
    if (l.from < 0 || l.to < 0) continue;
    const Point m = middles[j];
    if (l.kind == LinkKind::Pump)
      pumps += "<circle cx=\"" + Fixed1(m.x) + "\" cy=\"" + Fixed1(m.y) + "\" r=\"" + Fixed1(s) +
               "\"><title>" + XmlText("pump " + l.name) + "</title></circle>\n";
    // One closed path makes both triangles: top left to bottom right, up to top right, across to
    // bottom left and back, crossing at the link's middle.
    if (l.kind == LinkKind::Valve)
      valves += "<path d=\"M" + Fixed1(m.x - s) + " " + Fixed1(m.y - s) + "L" + Fixed1(m.x + s) +
                " " + Fixed1(m.y + s) + "V" + Fixed1(m.y - s) + "L" + Fixed1(m.x - s) + " " +
                Fixed1(m.y + s) + "Z\"><title>" + XmlText("valve " + l.name) + "</title></path>\n";
  }
  if (!pumps.empty())
    out +=
        "<g id=\"pumps\" fill=\"#fff\" stroke=\"#222\" stroke-width=\"1.2\">\n" + pumps + "</g>\n";
  if (!valves.empty())
    out += "<g id=\"valves\" fill=\"#222\" stroke=\"#222\">\n" + valves + "</g>\n";

  // Junctions by class; reservoirs and tanks by their symbols.
  const int classCount = static_cast<int>(classes.classes.size());
  // Collecting the dots per class lets the fill be written once on a group instead of on each
  // circle.
  std::vector<std::string> dots(classCount + 1);  // the last: no pressure
  std::string sources, faults;
  for (std::size_t i = 0; i < map.nodes.size(); ++i) {
    const MapNode& n = map.nodes[i];
    const Point p = px[i];
    if (n.kind != NodeKind::Junction) {
      // Width alone tells the two apart: with s = 5 a tank is 12 by 8 and a reservoir 8 by 8.
      const double w = n.kind == NodeKind::Tank ? 2.4 * s : 1.6 * s, h = 1.6 * s;
      sources += "<rect x=\"" + Fixed1(p.x - w / 2) + "\" y=\"" + Fixed1(p.y - h / 2) +
                 "\" width=\"" + Fixed1(w) + "\" height=\"" + Fixed1(h) + "\"><title>" +
                 XmlText((n.kind == NodeKind::Tank ? "tank " : "reservoir ") + n.name) +
                 "</title></rect>\n";
      continue;
    }
    const int c = n.pressure ? PressureClassOf(classes, *n.pressure) : -1;
    std::string& into = dots[c < 0 ? classCount : c];
    into += "<circle cx=\"" + Fixed1(p.x) + "\" cy=\"" + Fixed1(p.y) + "\" r=\"" + Fixed1(radius) +
            "\"/>\n";
    // The ring is added to the dot, which keeps its pressure colour. Rings go out after all dots,
    // so a neighbour's dot cannot cover them.
    if (n.fault)
      faults += "<circle cx=\"" + Fixed1(p.x) + "\" cy=\"" + Fixed1(p.y) + "\" r=\"" +
                Fixed1(radius + 2) + "\"/>\n";
  }
  out += "<g id=\"junctions\">\n";
  for (int c = 0; c <= classCount; ++c)
    if (!dots[c].empty())
      out += "<g fill=\"" + Hex(c < classCount ? classes.classes[c].colour : NoPressureColour) +
             "\">\n" + dots[c] + "</g>\n";
  out += "</g>\n";
  if (!sources.empty())
    out += "<g id=\"sources\" fill=\"#4a4a4a\" stroke=\"#222\">\n" + sources + "</g>\n";
  if (!faults.empty())
    out += "<g id=\"faults\" fill=\"none\" stroke=\"#c00\" stroke-width=\"1.5\">\n" + faults +
           "</g>\n";

  // Labels where they fit.
  std::vector<LabelBox> markers;
  markers.reserve(map.nodes.size());
  for (std::size_t i = 0; i < map.nodes.size(); ++i) {
    // Half a tank's width, 2.4 * s / 2; reservoirs get the same, slightly roomy square. Markers
    // stay in node order, while the wanted labels follow LabelOrder and therefore carry their node
    // index.
    const double r = map.nodes[i].kind == NodeKind::Junction ? radius : 1.2 * s;
    markers.push_back({px[i].x - r, px[i].y - r, px[i].x + r, px[i].y + r});
  }
  const std::vector<int> order = LabelOrder(map);
  std::vector<LabelWanted> wanted;
  std::vector<std::string> texts;
  // texts and wanted are filled in step, and placed is read with the same index further down, so
  // the three must keep one order.
  for (int i : order) {
    texts.push_back(LabelText(map.nodes[i]));
    wanted.push_back({px[i].x, px[i].y,
                      TextLength(texts.back()) * MapLabelCharWidth + 2 * TextInset, MapLabelHeight,
                      i});
  }
  // Labels may start half a margin above the map but not reach into the notes. Right and bottom
  // are open, as the page grows to fit what was placed.
  const LabelBox area{0, f.top - Margin / 2, INFINITY, INFINITY};
  const std::vector<std::optional<LabelBox>> placed =
      PlaceLabels(wanted, markers, LabelGap + radius, area);
  double right = f.left + f.mapWidth, bottom = f.top + f.mapHeight;
  for (const std::optional<LabelBox>& b : placed)
    if (b) {
      right = std::max(right, b->x1);
      bottom = std::max(bottom, b->y1);
    }
  out += "<g id=\"labels\">\n";
  for (std::size_t k = 0; k < placed.size(); ++k) {
    // A label that found no room is left out, while k still counts it so that texts[k] stays the
    // matching text.
    if (!placed[k]) continue;
    out += "<text x=\"" + Fixed1(placed[k]->x0 + TextInset) + "\" y=\"" +
           Fixed1(placed[k]->y0 + BaselineDrop) + "\">" + XmlText(texts[k]) + "</text>\n";
  }
  out += "</g>\n";

  // The legend.
  double x = right + Margin, y = f.top + 12;
  out += "<g id=\"legend\">\n";
  if (!classes.classes.empty()) {
    out += "<text class=\"t\" x=\"" + Fixed1(x) + "\" y=\"" + Fixed1(y) + "\">pressure [" +
           XmlText(map.pressureUnit) + "]</text>\n";
    y += 6;
    if (classes.quantiles) {
      y += 14;
      out += "<text x=\"" + Fixed1(x) + "\" y=\"" + Fixed1(y) +
             "\">quantile steps (junctions)</text>\n";
    }
    const std::vector<std::string> bounds = PressureClassBounds(classes);
    // Counts down so that the highest pressures stand at the top of the legend.
    for (int c = classCount - 1; c >= 0; --c) {
      y += 20;
      out += "<rect class=\"swatch\" x=\"" + Fixed1(x) + "\" y=\"" + Fixed1(y - 12) +
             "\" width=\"16\" height=\"16\" fill=\"" + Hex(classes.classes[c].colour) + "\"/>\n";
      // A class holding a single value shows just that value. Otherwise the upper end comes from
      // the next bound, so a last class that spans a range needs one bound more than there are
      // classes.
      out +=
          "<text x=\"" + Fixed1(x + 24) + "\" y=\"" + Fixed1(y) + "\">" +
          (classes.classes[c].low == classes.classes[c].high ? bounds[c]
                                                             : bounds[c] + " to " + bounds[c + 1]) +
          " (" + std::to_string(classes.classes[c].count) + ")</text>\n";
    }
  }
  // The shape passed in is built before the call, so it still uses the y of the entry above, while
  // the text uses the y raised here. With y at 100 a circle centred on y + 16 sits at 116, beside
  // text on the baseline 120; the callers' offsets depend on this step of 20.
  auto symbol = [&](const std::string& shape, const std::string& text) {
    y += 20;
    out +=
        shape + "<text x=\"" + Fixed1(x + 24) + "\" y=\"" + Fixed1(y) + "\">" + text + "</text>\n";
  };
  // The last group has dots only if some junction lacks a pressure class, so the entry is not
  // shown when each one is coloured.
  const bool noResult = !dots[classCount].empty();
  if (noResult)
    symbol("<circle cx=\"" + Fixed1(x + 8) + "\" cy=\"" + Fixed1(y + 16) + "\" r=\"5\" fill=\"" +
               Hex(NoPressureColour) + "\"/>",
           "junction, no result");
  symbol("<rect x=\"" + Fixed1(x + 3) + "\" y=\"" + Fixed1(y + 11) +
             "\" width=\"10\" height=\"10\" fill=\"#4a4a4a\" stroke=\"#222\"/>",
         "reservoir");
  symbol("<rect x=\"" + Fixed1(x) + "\" y=\"" + Fixed1(y + 11) +
             "\" width=\"16\" height=\"10\" fill=\"#4a4a4a\" stroke=\"#222\"/>",
         "tank");
  symbol("<circle cx=\"" + Fixed1(x + 8) + "\" cy=\"" + Fixed1(y + 16) +
             "\" r=\"5\" fill=\"#fff\" stroke=\"#222\" stroke-width=\"1.2\"/>",
         "pump");
  symbol("<path d=\"M" + Fixed1(x + 3) + " " + Fixed1(y + 11) + "L" + Fixed1(x + 13) + " " +
             Fixed1(y + 21) + "V" + Fixed1(y + 11) + "L" + Fixed1(x + 3) + " " + Fixed1(y + 21) +
             "Z\" fill=\"#222\"/>",
         "valve");
  symbol("<path d=\"M" + Fixed1(x) + " " + Fixed1(y + 16) + "H" + Fixed1(x + 16) +
             "\" stroke=\"#8a8a8a\" stroke-dasharray=\"3 2\"/>",
         "closed link");
  out += "</g>\n</svg>\n";

  // The legend's text is not measured; a fixed width is set aside from its left edge. The height
  // follows whichever ends lower, the map with its labels or the legend.
  const double width = std::ceil(x + LegendWidth);
  const double height = std::ceil(std::max(bottom, y + 12) + Margin);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         Fixed1(width) + "\" height=\"" + Fixed1(height) + "\" viewBox=\"0 0 " + Fixed1(width) +
         " " + Fixed1(height) + "\">\n" + out;
}

}  // namespace vorta
