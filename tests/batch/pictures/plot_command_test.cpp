// `vorta plot`: the pump's curve, its given points and its operating point, which lies on the
// curve at the solved flow.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "batch/common/batch_commands.h"
#include "batch/pictures/picture_commands.h"
#include "core/files/model_file.h"
#include "core/solver/element_equations.h"
#include "support/picture_checks.h"

namespace vorta {
namespace {

using namespace vorta::testing;

struct PlotRun {
  int status = -1;
  std::string out, err;
};

PlotRun Plot(const std::string& model, const std::string& pump) {
  BatchOptions batch;
  batch.model = model;
  PictureOptions options;
  options.pump = pump;
  std::ostringstream out, err;
  PlotRun r;
  r.status = RunPlotCommand(batch, options, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Reads numbers parted by white space and stops at the first thing that is not one: "0 150" gives
// {0, 150}, and an empty text gives an empty vector.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (double d; in >> d;) v.push_back(d);
  return v;
}

// Pixel <-> value of the plot's axes, as the plot states them.
struct Axes {
  // q0 to q1 is the flow range and p0 to p1 the pressure rise range; x0, x1, y0 and y1 are the
  // pixels where those ends lie. AxesOf fills them by position, so their order must stay the same.
  double q0, q1, p0, p1, x0, x1, y0, y1;
  // Linear between the two ends: with flows 0 to 200 on pixels 60 to 460, a flow of 50 lies at 60
  // + 0.25 * 400 = 160.
  double X(double q) const { return x0 + (q - q0) / (q1 - q0) * (x1 - x0); }
  double Y(double p) const { return y0 + (p - p0) / (p1 - p0) * (y1 - y0); }
};

// Takes the scale from the data attributes of the axes group, so the tests can place a value
// without knowing how the plot chose its ranges. If the group is missing, the expectation fails
// and at() then throws on the empty vector instead of reading past its end.
Axes AxesOf(const std::string& svg) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(svg, m,
                                std::regex("<g class=\"axes\" data-flow=\"([^\"]+)\" "
                                           "data-rise=\"([^\"]+)\" data-box=\"([^\"]+)\"")));
  const std::vector<double> q = Numbers(m[1]), p = Numbers(m[2]), b = Numbers(m[3]);
  return {q.at(0), q.at(1), p.at(0), p.at(1), b.at(0), b.at(1), b.at(2), b.at(3)};
}

// Reads the record from the model file itself, independently of the plot. The name must be in the
// model, as the index found is used directly.
Equipment PumpRecord(const std::string& model, const std::string& name) {
  NetworkModel m;
  EXPECT_TRUE(ReadModelFile(model, m).ok());
  return m.EquipmentTable[static_cast<std::size_t>(FindEquipment(m, name))];
}

TEST(PlotCommand, OperatingPointLiesOnTheCurveAtTheSolvedFlow) {
  struct Case {
    std::string model, pump;
  };
  const Case cases[] = {{ExampleFile("TRANSFER"), "PUMP1"},
                        {ModelFile("BENCH100.DAT"), "PU1"},
                        {ModelFile("BENCH100.DAT"), "PU2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " " + c.pump);
    const PlotRun r = Plot(c.model, c.pump);
    ASSERT_EQ(r.status, 0) << r.err;
    // A second run must give the same bytes, so nothing in the plot may vary from run to run.
    EXPECT_EQ(Plot(c.model, c.pump).out, r.out);
    // Without xmllint only the XML check is left out; the geometry below is still tested.
    if (HaveProgram("xmllint")) {
      ScratchDir dir;
      WriteWhole(dir / "p.svg", r.out);
      EXPECT_EQ(XmlProblems(dir / "p.svg"), "");
    }
    EXPECT_NE(r.out.find("Flow [gpm]"), std::string::npos);
    EXPECT_NE(r.out.find("Pressure rise [psi]"), std::string::npos);
    const Equipment pump = PumpRecord(c.model, c.pump);
    const Axes a = AxesOf(r.out);
    EXPECT_LE(a.q0, 0);
    // The last given point lies at 1.5 times D5, so the flow axis must reach at least that far to
    // show it.
    EXPECT_GE(a.q1, 1.5 * pump.D5);

    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m,
        std::regex("class=\"operating\" d=\"M([-0-9.]+),([-0-9.]+) [^\"]*\" fill=\"[^\"]+\" "
                   "data-flow=\"([^\"]+)\" data-rise=\"([^\"]+)\"")));
    const double q = std::stod(m[3]), rise = std::stod(m[4]);
    // The solver's own curve at the solved flow.
    const double onCurve = PumpPressure(pump.D1, PumpCurveOf(pump), q);
    // The tolerance is relative, a thousandth of the rise: 0.08 for a rise of 80.
    EXPECT_NEAR(rise, onCurve, 0.001 * std::fabs(onCurve));
    // 0.06 pixel leaves room for a coordinate rounded to a tenth, which is off by at most 0.05.
    EXPECT_NEAR(std::stod(m[1]), a.X(q), 0.06);
    // The marker's path starts 7 pixels above its point, and y grows downwards in SVG, so 7 is
    // added to get back to the point.
    EXPECT_NEAR(std::stod(m[2]) + 7, a.Y(rise), 0.06);

    // The four given points where the pump's record puts them.
    const std::regex given("<circle class=\"given\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
    std::vector<std::pair<double, double>> points;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), given);
         it != std::sregex_iterator(); ++it)
      points.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    // Must hold before the loop below, which indexes four points without checking.
    ASSERT_EQ(points.size(), 4u);
    const double d[4] = {pump.D1, pump.D2, pump.D3, pump.D4};
    for (int i = 0; i < 4; ++i) {
      // The points are spaced by half of D5, from no flow up: with D5 = 100 they lie at 0, 50, 100
      // and 150, and carry D1, D2, D3 and D4 in that order.
      EXPECT_NEAR(points[i].first, a.X(0.5 * i * pump.D5), 0.06);
      EXPECT_NEAR(points[i].second, a.Y(d[i]), 0.06);
    }
  }
}

TEST(PlotCommand, RefusesWhatIsNoPump) {
  // Two different refusals share status 2: a name the model does not have, and an item that exists
  // but is a pipe.
  const PlotRun none = Plot(ExampleFile("TRANSFER"), "NOPUMP");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("has no item NOPUMP"), std::string::npos) << none.err;
  EXPECT_EQ(none.out, "");
  const PlotRun pipe = Plot(ExampleFile("LOOPMAIN"), "MAIN");
  EXPECT_EQ(pipe.status, 2);
  EXPECT_EQ(pipe.err, "vorta: MAIN is not a pump\n");
}

}  // namespace
}  // namespace vorta
