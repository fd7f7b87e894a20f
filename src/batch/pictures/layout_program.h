// Automatic layout through the program vorta-layout, which sits beside the vorta program and
// links Graphviz (batch/graphviz): `vorta` itself stays free of Graphviz and can be linked
// statically. The environment variable VORTA_LAYOUT_PROGRAM names another program to start.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/pictures/layout_request.h"

namespace vorta {

// Input: the boxes and links to lay out. Output: each box's centre, or nothing with `error`
// saying what went wrong (the program is missing, failed, or answered nonsense).
std::optional<std::vector<Point>> RunLayoutProgram(const LayoutRequest& request,
                                                   std::string& error);

}  // namespace vorta
