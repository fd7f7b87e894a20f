#include "batch/graphviz/spring_layout.h"

#include <graphviz/gvc.h>

#include <charconv>
#include <memory>

namespace vorta {
namespace {

// The fixed start of the spring model: the same model gives the same picture, byte for byte.
constexpr const char* LayoutSeed = "7";
// Graphviz sizes are in inches, positions in points.
constexpr double PointsPerInch = 72;

std::string Number(double value) {
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// Graphviz takes char* for names it only reads.
char* Text(const char* s) { return const_cast<char*>(s); }

struct ContextDeleter {
  void operator()(GVC_t* c) const { gvFreeContext(c); }
};
struct GraphDeleter {
  void operator()(Agraph_t* g) const { agclose(g); }
};

}  // namespace

std::optional<std::vector<Point>> SpringLayout(const LayoutRequest& request, std::string& error) {
  std::unique_ptr<GVC_t, ContextDeleter> context(gvContext());
  if (!context) {
    error = "Graphviz cannot start";
    return std::nullopt;
  }
  std::unique_ptr<Agraph_t, GraphDeleter> graph(agopen(Text("network"), Agundirected, nullptr));
  Agraph_t* g = graph.get();
  // The boxes' own sizes with 8 points between them; no box may overlap another. Removing
  // overlaps moves every box, so with pinned boxes the springs alone place the others.
  bool pinned = false;
  for (const LayoutBox& box : request.boxes) pinned = pinned || box.pinned.has_value();
  // The multilevel model leaves the labels to the picture and lets boxes overlap: removing the
  // overlaps of ten thousand boxes takes longer than the layout itself.
  agattr(g, AGRAPH, Text("overlap"), Text(pinned || request.multilevel ? "true" : "false"));
  agattr(g, AGRAPH, Text("sep"), Text("+8"));
  agattr(g, AGRAPH, Text("start"), Text(LayoutSeed));
  agattr(g, AGRAPH, Text("notranslate"), Text("true"));
  agattr(g, AGRAPH, Text("inputscale"), Text("72"));  // pinned positions are in points
  agattr(g, AGNODE, Text("shape"), Text("box"));
  agattr(g, AGNODE, Text("fixedsize"), Text("true"));
  agattr(g, AGNODE, Text("label"), Text(""));
  agattr(g, AGNODE, Text("width"), Text("1"));
  agattr(g, AGNODE, Text("height"), Text("1"));
  agattr(g, AGNODE, Text("pos"), Text(""));
  agattr(g, AGNODE, Text("pin"), Text("false"));
  agattr(g, AGEDGE, Text("len"), Text("1.3"));

  std::vector<Agnode_t*> nodes;
  nodes.reserve(request.boxes.size());
  for (std::size_t i = 0; i < request.boxes.size(); ++i) {
    const LayoutBox& box = request.boxes[i];
    Agnode_t* n = agnode(g, Text(("b" + std::to_string(i)).c_str()), 1);
    agsafeset(n, Text("width"), Text(Number(box.width / PointsPerInch).c_str()), Text(""));
    agsafeset(n, Text("height"), Text(Number(box.height / PointsPerInch).c_str()), Text(""));
    if (box.pinned) {
      const std::string pos = Number(box.pinned->x) + "," + Number(box.pinned->y) + "!";
      agsafeset(n, Text("pos"), Text(pos.c_str()), Text(""));
      agsafeset(n, Text("pin"), Text("true"), Text(""));
    }
    nodes.push_back(n);
  }
  for (const auto& [from, to] : request.links)
    agedge(g, nodes[static_cast<std::size_t>(from)], nodes[static_cast<std::size_t>(to)], nullptr,
           1);

  if (gvLayout(context.get(), g, request.multilevel ? "sfdp" : "neato") != 0) {
    error = "Graphviz could not lay out the network";
    return std::nullopt;
  }
  std::vector<Point> centres;
  centres.reserve(nodes.size());
  for (Agnode_t* n : nodes) centres.push_back({ND_coord(n).x, ND_coord(n).y});
  gvFreeLayout(context.get(), g);
  // Graphviz moves the whole layout as it likes; the pinned boxes say where it belongs.
  for (std::size_t i = 0; i < centres.size(); ++i) {
    if (!request.boxes[i].pinned) continue;
    const Point shift{request.boxes[i].pinned->x - centres[i].x,
                      request.boxes[i].pinned->y - centres[i].y};
    for (Point& c : centres) c = {c.x + shift.x, c.y + shift.y};
    break;
  }
  return centres;
}

}  // namespace vorta
