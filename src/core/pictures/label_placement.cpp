/*
 * Places labels greedily, one after the other, and does not move a label once it has a place.
 * PlaceLabels files the markers and the labels already placed in two grids and tests each
 * candidate box against both. A grid only narrows down which boxes to compare; the exact overlap
 * test decides.
 */
#include "core/pictures/label_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace vorta {
namespace {

// Boxes filed by the grid cells they touch.
class BoxGrid {
 public:
  explicit BoxGrid(double cell) : cell_(cell) {}
  // A box is stored once and its index is filed under every cell it touches, so any box
  // overlapping it shares at least one cell with it.
  void Add(const LabelBox& b, int id) {
    boxes_.push_back({b, id});
    const int k = static_cast<int>(boxes_.size()) - 1;
    ForCells(b, [&](std::int64_t key) { cells_[key].push_back(k); });
  }
  // Whether `b` overlaps a box other than the one of id `self`.
  bool Hits(const LabelBox& b, int self) const {
    // ForCells has no early exit, so once a hit is found the remaining cells return at once.
    bool hit = false;
    ForCells(b, [&](std::int64_t key) {
      if (hit) return;
      auto it = cells_.find(key);
      if (it == cells_.end()) return;
      for (int k : it->second)
        if (boxes_[k].id != self && boxes_[k].box.Overlaps(b)) {
          hit = true;
          return;
        }
    });
    return hit;
  }

 private:
  struct Entry {
    LabelBox box;
    int id;
  };
  template <typename F>
  void ForCells(const LabelBox& b, F f) const {
    const auto cx0 = static_cast<std::int64_t>(std::floor(b.x0 / cell_));
    const auto cx1 = static_cast<std::int64_t>(std::floor(b.x1 / cell_));
    const auto cy0 = static_cast<std::int64_t>(std::floor(b.y0 / cell_));
    const auto cy1 = static_cast<std::int64_t>(std::floor(b.y1 / cell_));
    // Two cells far apart may get the same key. That only adds boxes to compare, since Hits still
    // checks the real overlap.
    for (std::int64_t cx = cx0; cx <= cx1; ++cx)
      for (std::int64_t cy = cy0; cy <= cy1; ++cy) f(cx * 4'000'003 + cy);
  }
  double cell_;
  std::vector<Entry> boxes_;
  std::unordered_map<std::int64_t, std::vector<int>> cells_;
};

}  // namespace

std::vector<std::optional<LabelBox>> PlaceLabels(const std::vector<LabelWanted>& labels,
                                                 const std::vector<LabelBox>& points, double gap,
                                                 const LabelBox& area) {
  // With a cell at least as large as the largest label, a label touches at most four cells.
  double cell = 16;
  for (const LabelWanted& l : labels) cell = std::max({cell, l.width, l.height});
  // The ids in the two grids mean different things, label indices here and point indices in
  // `markers`, so they cannot share one grid.
  BoxGrid placed(cell);
  BoxGrid markers(cell);
  for (std::size_t i = 0; i < points.size(); ++i) markers.Add(points[i], static_cast<int>(i));

  std::vector<std::optional<LabelBox>> result(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const LabelWanted& l = labels[i];
    const double w = l.width, h = l.height;
    // For a point at (100, 50), a label of 40 by 12 and a gap of 6, the box on the right runs from
    // x 106 to 146 and from y 44 to 56.
    const LabelBox tries[] = {
        {l.x + gap, l.y - h / 2, l.x + gap + w, l.y + h / 2},  // right
        {l.x - gap - w, l.y - h / 2, l.x - gap, l.y + h / 2},  // left
        {l.x - w / 2, l.y - gap - h, l.x + w / 2, l.y - gap},  // above
        {l.x - w / 2, l.y + gap, l.x + w / 2, l.y + gap + h},  // below
    };
    for (const LabelBox& b : tries) {
      if (b.x0 < area.x0 || b.y0 < area.y0 || b.x1 > area.x1 || b.y1 > area.y1) continue;
      // Label ids start at 0, so -1 exempts none of the placed labels, while l.point exempts the
      // label's own marker.
      if (placed.Hits(b, -1) || markers.Hits(b, l.point)) continue;
      placed.Add(b, static_cast<int>(i));
      result[i] = b;
      break;
    }
  }
  return result;
}

}  // namespace vorta
