#include "screens/liquid_form.h"

#include <gtest/gtest.h>

#include "support/screen_keys.h"

namespace vorta {
namespace {

using test::KeyList;
using test::RecordedApp;
using test::RowText;

TEST(LiquidForm, WaterIsStoredAsTyped) {
  RecordedApp run(KeyList().Type("water").Enter().Type("62.37").Enter().Type("1.12").Esc().keys);
  LiquidForm(run.app);
  const NetworkModel& m = run.app.model;
  EXPECT_EQ(m.LiquidName, "WATER");
  EXPECT_EQ(m.LiquidDensity, 62.37);
  EXPECT_DOUBLE_EQ(m.LiquidViscosity, 1.12);
  EXPECT_EQ(m.LiquidEntered, 1);
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
}

TEST(LiquidForm, CentistokesBecomeCentipoiseAndComeBackCutToFiveCharacters) {
  RecordedApp run(KeyList().Enter().Type("52.83").Enter().Type("17.8").Esc().Enter(2).Esc().keys);
  LiquidForm(run.app);
  EXPECT_DOUBLE_EQ(run.app.model.LiquidViscosity, 52.83 * 17.8 / 62.37);
  EXPECT_DOUBLE_EQ(run.app.ui.KinematicViscosity, 17.8);
  LiquidForm(run.app);  // the second visit: down to the viscosity field and out
  const Screen& second = run.console.seen.back();
  EXPECT_EQ(RowText(second, 7, 28, 10), " 52.83    ");
  EXPECT_EQ(RowText(second, 8, 28, 10), " 17.8     ");
  EXPECT_EQ(run.app.ui.ViscosityText, " 17.8");
}

TEST(LiquidForm, LeavingAtOnceAtStartUpMarksTheLiquidEntered) {
  RecordedApp run(KeyList().Esc().keys);
  LiquidForm(run.app);
  EXPECT_EQ(run.app.model.LiquidEntered, 1);
  EXPECT_EQ(run.app.model.LiquidDensity, 0);
  EXPECT_EQ(run.app.model.LiquidViscosity, 0);
}

TEST(LiquidForm, HomeEndsTheScreenLikeEsc) {
  RecordedApp run(KeyList().Enter().Type("50").Home().keys);
  LiquidForm(run.app);
  EXPECT_EQ(run.app.model.LiquidDensity, 50);
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
}

TEST(LiquidForm, ALoadedModelShowsItsDensityAndTheViscosityInCentistokes) {
  RecordedApp run(KeyList().Enter(2).Esc().keys);
  run.app.model.LiquidDensity = 51.14;
  run.app.model.LiquidViscosity = 51.14 * 4 / 62.37;
  run.app.ui.DensityText = "1";
  run.app.ui.ViscosityText = "2";
  LiquidForm(run.app);
  const Screen& s = run.console.seen.back();
  EXPECT_EQ(RowText(s, 7, 28, 10), " 51.14    ");
  EXPECT_EQ(RowText(s, 8, 28, 10), " 4        ");
  EXPECT_EQ(RowText(s, 17, 2, 78),
            " Liquid           Density [60F]  Density [130F]  Visc [cs 60F]  Visc [cs 130F]");
}

TEST(LiquidForm, TheNameRefusesADoubleQuote) {
  RecordedApp run(KeyList().Type("OIL\"").Esc().keys);
  LiquidForm(run.app);
  EXPECT_EQ(run.app.model.LiquidName, "OIL");
  EXPECT_EQ(run.console.beeps, 1);
}

// A number too large for a double is an overflow: the program error window shows it and the
// value it would have replaced stays as it was; the steps after it run as usual.
struct TooLarge {
  const char* name;
  const char* density;
  const char* viscosity;
  const char* reason;
  int errors;
  double storedDensity;
  double storedKinematic;
  double storedViscosity;
};

void PrintTo(const TooLarge& c, std::ostream* os) { *os << c.name; }

class LiquidFormTooLarge : public testing::TestWithParam<TooLarge> {};

TEST_P(LiquidFormTooLarge, IsAnOverflowAndKeepsTheValueItWouldReplace) {
  const TooLarge& c = GetParam();
  // A loaded water: the texts show 62.37 and 1.12; both are typed over, and each error window
  // takes one key.
  const std::vector<Key> keys = KeyList()
                                    .Enter()
                                    .Backspace(10)
                                    .Type(c.density)
                                    .Enter()
                                    .Backspace(10)
                                    .Type(c.viscosity)
                                    .Esc()
                                    .Enter(c.errors)
                                    .keys;
  RecordedApp run(keys);
  run.app.model.LiquidDensity = 62.37;
  run.app.model.LiquidViscosity = 1.12;
  run.app.ui.KinematicViscosity = 1.12;
  LiquidForm(run.app);
  const NetworkModel& m = run.app.model;
  EXPECT_EQ(m.LiquidDensity, c.storedDensity);
  EXPECT_DOUBLE_EQ(run.app.ui.KinematicViscosity, c.storedKinematic);
  EXPECT_DOUBLE_EQ(m.LiquidViscosity, c.storedViscosity);
  EXPECT_EQ(m.LiquidEntered, 1);
  const Screen& s = run.console.seen.back();
  EXPECT_EQ(RowText(s, 6, 12, 19), "An Error of Type  6");
  std::string reason = c.reason;
  reason.resize(20, ' ');
  EXPECT_EQ(RowText(s, 8, 12, 20), reason);
  EXPECT_EQ(run.console.KeysRead(), keys.size());  // one key for each error window
  EXPECT_EQ(run.app.windows.WindowDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiquidFormTooLarge,
    testing::Values(
        TooLarge{"Density", "1E999", "1.12", "DENSITY TOO LARGE", 1, 62.37, 1.12, 1.12},
        TooLarge{"Viscosity", "62.37", "1E999", "VISCOSITY TOO LARGE", 1, 62.37, 1.12, 1.12},
        // Each value fits, their product does not: the centipoise keep their old value.
        TooLarge{"ViscosityProduct", "1E300", "1E300", "VISCOSITY TOO LARGE", 1, 1E300, 1E300,
                 1.12},
        TooLarge{"Both", "1E999", "1E999", "VISCOSITY TOO LARGE", 2, 62.37, 1.12, 1.12}),
    [](const testing::TestParamInfo<TooLarge>& tested) { return tested.param.name; });

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// The form shows the viscosity cut to five characters and converted that text back when it was
// left, so only visiting the screen changed the model (0.0400834 cP at 62.37 lb/ft^3 shows
// " .040" and came back as 0.04): a field not typed in keeps the stored value exactly, and a new
// density keeps its centistokes.
TEST(LiquidForm, LeavingWithoutTypingKeepsTheStoredViscosity) {
  struct Case {
    const char* what;
    double density, centipoise;
    test::KeyList keys;
    double expectedDensity, expectedCentipoise;
  };
  const Case cases[] = {
      {"LeftAtOnce", 62.37, 0.0400834, KeyList().Esc(), 62.37, 0.0400834},
      {"ThroughEveryField", 52.83, 52.83 * 17.8123456 / 62.37, KeyList().Enter(3).Home(), 52.83,
       52.83 * 17.8123456 / 62.37},
      {"NewDensity", 51.14, 0.0400834, KeyList().Enter().Backspace(10).Type("60").Esc(), 60,
       60 * (0.0400834 * 62.37 / 51.14) / 62.37},
      {"ViscosityTyped", 62.37, 0.0400834, KeyList().Enter(2).Backspace(10).Type("2").Esc(), 62.37,
       62.37 * 2 / 62.37},
  };
  for (const Case& c : cases) {
    RecordedApp run(c.keys.keys);
    run.app.model.LiquidDensity = c.density;
    run.app.model.LiquidViscosity = c.centipoise;
    LiquidForm(run.app);
    EXPECT_EQ(run.app.model.LiquidDensity, c.expectedDensity) << c.what;
    EXPECT_EQ(run.app.model.LiquidViscosity, c.expectedCentipoise) << c.what;
  }
}

}  // namespace
}  // namespace vorta
