// The layout request and answer texts between vorta and vorta-layout, and the layout file.
#include <gtest/gtest.h>

#include <cmath>

#include "core/pictures/layout_request.h"
#include "core/pictures/node_positions.h"

namespace vorta {
namespace {

// The values are picked to break a lossy format: 0.1 + 0.2 is 0.30000000000000004 and needs 17
// significant digits, so a text of 16 would read back as 0.3 and fail the == below. Boxes come
// with and without a pinned position, and the link {2, 2} joins a box to itself, which the format
// must carry too.
TEST(LayoutRequest, RoundTripsExactly) {
  LayoutRequest r;
  r.boxes = {{80.3, 28, std::nullopt}, {0.1 + 0.2, 16, Point{-12.5, 1e-7}}, {1, 2, std::nullopt}};
  r.links = {{0, 1}, {1, 2}, {2, 2}};
  LayoutRequest back;
  std::string error;
  ASSERT_TRUE(ParseLayoutRequest(LayoutRequestText(r), back, error)) << error;
  EXPECT_EQ(back, r);

  std::vector<Point> centres = {{1.0 / 3, -2}, {1e300, 0}};
  std::vector<Point> read;
  ASSERT_TRUE(ParseLayoutAnswer(LayoutAnswerText(centres), 2, read, error)) << error;
  EXPECT_EQ(read, centres);
}

TEST(LayoutRequest, RefusesWhatIsNotARequest) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty layout request"},
      {"box 1 1\n", "line 1: not a layout request"},
      {"vorta-layout 1\nbox 0 1\n", "line 2: a box needs a positive width"},
      {"vorta-layout 1\nbox 1 nan\n", "line 2: a box needs a positive width"},
      {"vorta-layout 1\nbox 1 1 5\n", "line 2: expected"},
      {"vorta-layout 1\nbox 1 1 5 x\n", "line 2: a pinned box needs two numbers"},
      {"vorta-layout 1\nbox 1 1\nlink 0 1\n", "line 3: a link joins two boxes given before it"},
      {"vorta-layout 1\nbox 1 1\nlink 0 -1\n", "line 3: a link joins"},
      {"vorta-layout 1\nnode 1 1\n", "line 2: expected"},
  };
  for (const Case& c : cases) {
    LayoutRequest r;
    std::string error;
    EXPECT_FALSE(ParseLayoutRequest(c.text, r, error)) << c.text;
    // rfind with position 0 can match only at the start, so this is a prefix test: a table entry
    // may give just the opening words of the message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
  }
}

// A wrong number of positions is reported with both counts, a bad line with its number. "inf"
// spells a floating-point value but is still refused, as a position must be finite.
TEST(LayoutRequest, AnswerMustHoldOnePositionPerBox) {
  std::vector<Point> read;
  std::string error;
  EXPECT_FALSE(ParseLayoutAnswer("1 2\n", 2, read, error));
  EXPECT_EQ(error, "the layout answered 1 positions for 2 boxes");
  EXPECT_FALSE(ParseLayoutAnswer("1 2\n3 inf\n", 2, read, error));
  EXPECT_EQ(error, "layout answer line 2 is not a position");
}

TEST(NodePositions, ReadsNamesAndNumbers) {
  std::map<std::string, Point> p;
  std::string error;
  // One text covers the tolerated variations: a UTF-8 byte order mark before the header, CRLF and
  // bare LF line ends, an empty line, a quoted name holding a comma, blanks around fields, a plus
  // sign and an exponent.
  ASSERT_TRUE(ParseNodePositions("\xEF\xBB\xBFname,x,y\r\nJ1,1.5,-2\r\n\r\n\"A, B\" , +3 , 4e2\n",
                                 p, error))
      << error;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p["J1"], (Point{1.5, -2}));
  EXPECT_EQ(p["A, B"], (Point{3, 400}));
}

TEST(NodePositions, RefusesAFileThatIsNotALayout) {
  struct Case {
    const char* text;
    const char* error;
  };
  // An empty text has no line to blame, so its message carries no line number. 1e999 is well
  // formed but overflows a double, and it is refused like a word in place of a number. A repeated
  // name is an error rather than a silent overwrite in the map.
  const Case cases[] = {
      {"", "a layout file starts with the header line name,x,y"},
      {"J1,1,2\n", "line 1: a layout file starts with the header line name,x,y"},
      {"name,x,y\nJ1,1\n", "line 2: expected a node name and two numbers: name,x,y"},
      {"name,x,y\nJ1,1,two\n", "line 2: expected"},
      {"name,x,y\n,1,2\n", "line 2: expected"},
      {"name,x,y\nJ1,1,1e999\n", "line 2: expected"},
      {"name,x,y\nJ1,1,2\nJ1,3,4\n", "line 3: node J1 is given twice"},
  };
  for (const Case& c : cases) {
    std::map<std::string, Point> p;
    std::string error;
    EXPECT_FALSE(ParseNodePositions(c.text, p, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
  }
}

}  // namespace
}  // namespace vorta
