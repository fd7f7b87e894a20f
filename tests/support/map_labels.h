// Reading back the labels of a network map (core/pictures/network_map_svg.h) from its SVG text:
// each label's box as the picture's fixed font measures it, and the pairs that overlap.
#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "core/pictures/network_map_svg.h"
#include "core/pictures/svg_text.h"

namespace vorta::testing {

// Every label box of the map's labels group, with its text.
struct DrawnLabel {
  LabelBox box;
  std::string text;
};

inline std::vector<DrawnLabel> DrawnLabels(const std::string& svg) {
  std::vector<DrawnLabel> labels;
  const std::size_t from = svg.find("<g id=\"labels\">"), to = svg.find("</g>", from);
  const std::string group = svg.substr(from, to - from);
  const std::regex text("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\">([^<]*)</text>");
  for (auto it = std::sregex_iterator(group.begin(), group.end(), text);
       it != std::sregex_iterator(); ++it) {
    const std::string shown = (*it)[3];
    labels.push_back(
        {MapLabelBoxAt(std::stod((*it)[1]), std::stod((*it)[2]), TextLength(shown)), shown});
  }
  return labels;
}

// Pairs of labels that overlap (a plain sweep over x, so that 10,000 labels stay quick).
inline int Overlaps(std::vector<DrawnLabel> labels) {
  std::sort(labels.begin(), labels.end(),
            [](const DrawnLabel& a, const DrawnLabel& b) { return a.box.x0 < b.box.x0; });
  int n = 0;
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size() && labels[j].box.x0 < labels[i].box.x1; ++j)
      n += labels[i].box.Overlaps(labels[j].box);
  return n;
}

}  // namespace vorta::testing
