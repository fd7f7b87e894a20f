// Where the labels of a map go: each label is tried right of its point, then left, above and
// below, and placed at the first of these where it covers no label placed before it and no
// point of the map; where none is free it is left out. Labels are placed in the order given, so
// the ones that matter most (the worst pressures) are given first and keep theirs. A grid of
// cells the size of a label finds the neighbours, so thousands of labels take milliseconds.
#pragma once

#include <optional>
#include <vector>

namespace vorta {

// A box in picture units, y downwards.
struct LabelBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Overlaps(const LabelBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

struct LabelWanted {
  double x = 0, y = 0;           // the labelled point
  double width = 0, height = 0;  // of the label's text
  int point = -1;                // the index of the labelled point's own box in `points`, or -1
};

// `points`: the map's points as boxes (every marker, labelled or not), which no label may cover
// but its own; `area` is where labels may go. Output: one box per label, or nothing where it
// gave way.
std::vector<std::optional<LabelBox>> PlaceLabels(const std::vector<LabelWanted>& labels,
                                                 const std::vector<LabelBox>& points, double gap,
                                                 const LabelBox& area);

}  // namespace vorta
