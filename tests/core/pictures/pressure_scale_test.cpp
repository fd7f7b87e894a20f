// The pressure colour scale and the texts pictures write.
#include <gtest/gtest.h>

#include <cmath>

#include "core/pictures/pressure_scale.h"
#include "core/pictures/svg_text.h"

namespace vorta {
namespace {

// Stops lie a quarter of the range apart, as the next test shows, so 45 to 55 has steps of 2.5 and
// 0 to 120 steps of 30. Equal pressures widen by 1 either way, no pressures give 0 to 100, and NaN
// and infinity are passed over.
TEST(PressureScale, RoundStopsTakeInEveryPressure) {
  struct Case {
    std::vector<double> pressures;
    double low, high;
  };
  const Case cases[] = {
      {{45.2, 54.3, 47.6}, 45, 55},
      {{10, 100.1}, 0, 120},
      {{-3.2, 7.9}, -4, 12},
      {{20, 20}, 19, 21},
      {{}, 0, 100},
      {{NAN, 12, INFINITY, 13}, 12, 13},
      {{0.001, 0.0042}, 0.001, 0.005},
  };
  for (const Case& c : cases) {
    const PressureScale s = PressureScaleFor(c.pressures);
    EXPECT_NEAR(s.low, c.low, 1e-12) << c.pressures.size();
    EXPECT_NEAR(s.high, c.high, 1e-12) << c.pressures.size();
    // No tolerance here: a bound rounded past a pressure by the last bit would leave that pressure
    // off the scale.
    for (double p : c.pressures)
      if (std::isfinite(p)) { EXPECT_TRUE(s.low <= p && p <= s.high) << p; }
  }
}

// Between stops each channel is interpolated and a half rounds up: at 12.5 red is (68 + 59) / 2 =
// 63.5, which becomes 64, or 0x40.
TEST(PressureScale, ColoursAtStopsBetweenAndBeyond) {
  const PressureScale s{0, 100};
  for (int i = 0; i < ScaleStops; ++i) {
    EXPECT_EQ(ScaleStopPressure(s, i), 25.0 * i);
    EXPECT_EQ(PressureColour(s, 25.0 * i), ScaleColours[static_cast<std::size_t>(i)]);
  }
  // Halfway between #440154 and #3b528b.
  EXPECT_EQ(PressureColour(s, 12.5), (Rgb{0x40, 0x2a, 0x70}));
  EXPECT_EQ(PressureColour(s, -5), ScaleColours.front());
  EXPECT_EQ(PressureColour(s, 1e9), ScaleColours.back());
  EXPECT_EQ(PressureColour(s, NAN), NoPressureColour);
  EXPECT_EQ(HexColour({0x44, 0x01, 0x54}), "#440154");
}

TEST(SvgText, EscapesEveryMarkupCharacter) {
  EXPECT_EQ(XmlText("<B&\"'>"), "&lt;B&amp;&quot;&#39;&gt;");
  // The literal is split because the b would otherwise be read as a third hex digit of \x1a. The
  // length of 6 counts both control characters, which are dropped while the tab stays.
  EXPECT_EQ(XmlText(std::string("a\x01\x1a"
                                "b\tc",
                                6)),
            "ab\tc");
  EXPECT_EQ(XmlText("\xc3\x84"), "\xc3\x84");
  // Characters count, not bytes: three bytes of UTF-8 make a length of 2.
  EXPECT_EQ(TextLength("\xc3\x84x"), 2);
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(Fixed1(-0.04), "0.0");
  EXPECT_EQ(Fixed1(12.25), "12.2");
  EXPECT_EQ(ShortNumber(42.5), "42.5");
  EXPECT_EQ(ShortNumber(40), "40");
  EXPECT_EQ(ShortNumber(-0.0001), "0");
}

}  // namespace
}  // namespace vorta

#include "core/pictures/network_drawing.h"

namespace vorta {
namespace {

TEST(LayoutFilePins, NearestNodesStandFarEnoughApart) {
  NetworkPicture picture;
  for (const char* name : {"A", "B", "C", "D"}) {
    PictureNode n;
    n.name = name;
    picture.nodes.push_back(n);
  }
  // A and B are the nearest pair; D is not in the file.
  const std::vector<std::optional<Point>> pins =
      PinsFromPositions(picture, {{"A", {0, 20}}, {"B", {10, 20}}, {"C", {30, 20}}});
  ASSERT_EQ(pins.size(), 4u);
  ASSERT_TRUE(pins[0] && pins[1] && pins[2]);
  EXPECT_FALSE(pins[3]);
  // The nearest pair, 10 apart, is stretched to 180, a factor of 18, so the gap of 20 becomes 360.
  EXPECT_DOUBLE_EQ(pins[1]->x - pins[0]->x, 180);
  EXPECT_DOUBLE_EQ(pins[2]->x - pins[1]->x, 360);
  // One pair far nearer than the rest would make the picture huge: the median spacing rules.
  const std::vector<std::optional<Point>> far = PinsFromPositions(
      picture, {{"A", {0, 0}}, {"B", {0.001, 0}}, {"C", {100, 0}}, {"D", {200, 0}}});
  // Stretching the pair 0.001 apart to 180 would make the picture 36,000,000 wide. The two bounds
  // allow a factor from 1.8 to 20.
  EXPECT_LE(far[3]->x - far[0]->x, 4000.0 + 1e-9);
  EXPECT_GE(far[3]->x - far[2]->x, 180.0 - 1e-9);
}

}  // namespace
}  // namespace vorta
