// What an automatic layout is asked and what it answers, as plain data and as the text that
// passes between `vorta` and the layout program `vorta-layout` (which links Graphviz, so that
// the engine and the statically linked program need not).
//
// A request is a list of boxes (the size a drawn node or item takes with its label, in points,
// optionally pinned at a position) and the links between them; the answer is the centre of
// every box, in points with y growing upwards, boxes not overlapping.
//
//   vorta-layout 1          first line
//   box W H                 a box placed by the layout
//   box W H X Y             a box pinned at X Y
//   link I J                boxes I and J (0-based, in box order) are joined
//   method multilevel       (optional, before the boxes) a layout for thousands of boxes:
//                           Graphviz's multilevel spring model (sfdp), overlaps allowed,
//                           pins taken as starting points only
//
// The answer is one line "X Y" per box in box order. Numbers are written in their shortest form
// that reads back as the same double, so the text carries them exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorta {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct LayoutBox {
  double width = 0;   // points
  double height = 0;  // points
  std::optional<Point> pinned;
  bool operator==(const LayoutBox&) const = default;
};

struct LayoutRequest {
  bool multilevel = false;  // sfdp, for networks of thousands of nodes
  std::vector<LayoutBox> boxes;
  std::vector<std::pair<int, int>> links;
  bool operator==(const LayoutRequest&) const = default;
};

std::string LayoutRequestText(const LayoutRequest& request);
// False with `error` naming the line when the text is not a request (a link to a box that does
// not exist, a size that is not a positive number, a missing first line).
bool ParseLayoutRequest(std::string_view text, LayoutRequest& request, std::string& error);

std::string LayoutAnswerText(const std::vector<Point>& centres);
// False with `error` set unless the text holds exactly `count` finite positions.
bool ParseLayoutAnswer(std::string_view text, std::size_t count, std::vector<Point>& centres,
                       std::string& error);

}  // namespace vorta
