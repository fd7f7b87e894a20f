// Node positions for a picture, as a layout file holds them: comma-separated text with the
// header line `name,x,y` and one line per node, its name (quoted or not) and two numbers in any
// unit, y upwards (as map coordinates are). A quoted name keeps its blanks and commas ("" is a
// quote); lines end in LF, CR LF or CR. `vorta import` of an EPANET file writes one.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/pictures/layout_request.h"

namespace vorta {

// False with `error` naming the line when the text is not such a file: no header, a line
// without a name and two finite numbers, or a name given twice. Blank lines are ignored.
bool ParseNodePositions(std::string_view text, std::map<std::string, Point>& positions,
                        std::string& error);

}  // namespace vorta
