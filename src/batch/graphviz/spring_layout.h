// The automatic layout of a network picture by Graphviz's spring model (neato, stress
// majorisation), with the boxes kept apart so that no label covers another node or item.
// Only the program vorta-layout links Graphviz; `vorta` asks it through layout_program.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/pictures/layout_request.h"

namespace vorta {

// Input: boxes and links (see layout_request.h). Output: each box's centre in points, or
// nothing with `error` set when Graphviz fails. The same request gives the same answer.
std::optional<std::vector<Point>> SpringLayout(const LayoutRequest& request, std::string& error);

}  // namespace vorta
