// The layout file's reading: quoted names keep their blanks and commas, any line end is one.
#include "core/pictures/node_positions.h"

#include <gtest/gtest.h>

namespace vorta {
namespace {

TEST(ParseNodePositions, QuotedNamesAndLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::string node;  // the one node the file gives
  };
  const Case cases[] = {
      {"plain", "name,x,y\nA,1,2\n", "A"},
      {"blanks around", "name,x,y\n  A  , 1 , 2 \n", "A"},
      {"quoted leading blank", "name,x,y\n\" A\",1,2\n", " A"},
      {"quoted comma and quote", "name,x,y\n\"A,\"\"B\",1,2\n", "A,\"B"},
      {"CR-only", "name,x,y\rA,1,2\r", "A"},
      {"CR LF", "name,x,y\r\nA,1,2\r\n", "A"},
      {"byte-order mark", "\xEF\xBB\xBFname,x,y\nA,1,2", "A"},
  };
  for (const Case& c : cases) {
    std::map<std::string, Point> positions;
    std::string error;
    ASSERT_TRUE(ParseNodePositions(c.text, positions, error)) << c.name << ": " << error;
    ASSERT_EQ(positions.size(), 1u) << c.name;
    EXPECT_EQ(positions.begin()->first, c.node) << c.name;
    EXPECT_EQ(positions.begin()->second.x, 1);
    EXPECT_EQ(positions.begin()->second.y, 2);
  }
}

}  // namespace
}  // namespace vorta
