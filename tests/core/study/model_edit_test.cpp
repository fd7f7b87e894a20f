// Model edits by name: every field set by name against the same value typed into the model file,
// and the refusals with their messages.
#include "core/study/model_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/files/model_file.h"
#include "core/model/number_text.h"

namespace vorta {
namespace {

// Applies settings such as P1.diameter=10 to a model parsed from LOOP.DAT and compares the outcome
// with what the model file parser itself gives. LoopText supplies the file's bytes, Parsed turns
// them into a NetworkModel, and Difference describes the values in which two models disagree. The
// refusal tests keep a copy of the model from before the edit, so that equality shows that nothing
// was stored. ApplySetting takes the whole text of a setting; FindEditTarget and ApplyEdit do the
// same work in two stages, name first and value second.
std::string LoopText() {
  std::ifstream in(std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A parse failure is recorded but does not end the test, so the caller still gets a model. The
// assignment sits inside the check so that the message can print the error's text.
NetworkModel Parsed(const std::string& text) {
  NetworkModel m;
  Status error;
  EXPECT_TRUE((error = ParseModelText(text, m)).ok()) << error.text;
  return m;
}

// The first value in which two models differ by more than rounding (a value derived on one side
// and typed as number text on the other may differ in its last digit), or empty.
std::string Difference(const NetworkModel& a, const NetworkModel& b) {
  // The tolerance is relative to the second value: 10 allows 1e-14, while 0 allows no difference
  // at all. A NaN on either side fails the comparison and so counts as a difference.
  auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-15 * std::fabs(y); };
  std::ostringstream out;
  out.precision(17);
  if (!near(a.LiquidDensity, b.LiquidDensity)) out << "density " << a.LiquidDensity;
  if (!near(a.LiquidViscosity, b.LiquidViscosity)) out << "viscosity " << a.LiquidViscosity;
  if (a.LiquidEntered != b.LiquidEntered) out << "LiquidEntered " << a.LiquidEntered;
  // The tables count from 1, and the loop runs over their whole capacity rather than the items in
  // use, so an edit that wrote into an unused slot would show up as well.
  for (int s = 1; s <= MaxEquipment; ++s) {
    const Equipment& x = a.EquipmentTable[s];
    const Equipment& y = b.EquipmentTable[s];
    const double xs[] = {x.D1, x.D2, x.D3, x.D4, x.D5}, ys[] = {y.D1, y.D2, y.D3, y.D4, y.D5};
    for (int d = 0; d < 5; ++d)
      if (!near(xs[d], ys[d])) out << x.EName << " D" << d + 1 << " " << xs[d] << " vs " << ys[d];
    if (x.EName != y.EName || x.EType != y.EType) out << "item " << s;
  }
  for (int k = 1; k <= MaxNodes; ++k) {
    const Node& x = a.NodeTable[k];
    const Node& y = b.NodeTable[k];
    if (!near(x.NodeElev, y.NodeElev) || !near(x.NetFlow, y.NetFlow) || x.NodeName != y.NodeName)
      out << "node " << x.NodeName << " " << x.NodeElev << " " << x.NetFlow;
  }
  return out.str();
}

// Pairs a setting with the text replacement in LOOP.DAT that must have the same effect. The
// replacement is a std::string because one case builds its text at run time, and a pointer to that
// temporary would dangle.
struct TypedCase {
  const char* setting;
  const char* fileText;   // a part of LOOP.DAT ...
  std::string typedText;  // ... as it reads with the value typed in
};

TEST(ModelEdit, EveryFieldAsIfTypedIntoTheModelFile) {
  // Roughness is given as an absolute figure but stored relative to the diameter, as the
  // P1.roughness case shows: 0.0004 / 8 = 5e-05. Several names may reach one field: shutoff,
  // block-pressure and p0 all change the pump's 90.
  const TypedCase cases[] = {
      // A new diameter keeps the absolute roughness 8 x 1.875e-05 = 1.5e-4 ft.
      {"P1.diameter=10", "\"P1\",\"B\",\"C\",8,1200,1.875e-05",
       "\"P1\",\"B\",\"C\",10,1200,1.5e-05"},
      {"P1.length=1500", "\"P1\",\"B\",\"C\",8,1200,", "\"P1\",\"B\",\"C\",8,1500,"},
      {"P1.roughness=0.0004", "\"P1\",\"B\",\"C\",8,1200,1.875e-05",
       "\"P1\",\"B\",\"C\",8,1200,5e-05"},
      {"V2.cv=90", "\"V2\",\"H\",\"Z\",70,", "\"V2\",\"H\",\"Z\",90,"},
      {"PU1.shutoff=95", "\"PU1\",\"S1\",\"B\",90,", "\"PU1\",\"S1\",\"B\",95,"},
      {"PU1.block-pressure=95", "\"PU1\",\"S1\",\"B\",90,", "\"PU1\",\"S1\",\"B\",95,"},
      {"PU1.p0=95", "\"PU1\",\"S1\",\"B\",90,", "\"PU1\",\"S1\",\"B\",95,"},
      {"PU1.p50=88", "90,85,72,50,800", "90,88,72,50,800"},
      {"PU1.p100=75", "90,85,72,50,800", "90,85,75,50,800"},
      {"PU1.p150=55", "90,85,72,50,800", "90,85,72,55,800"},
      {"PU1.rated-flow=850.5", "90,85,72,50,800", "90,85,72,50,850.5"},
      {"T1.pressure=-2.5", "\"T1\",\"\",\"S1\",5,", "\"T1\",\"\",\"S1\",-2.5,"},
      {"C.elevation=31", "\"C\",25,120", "\"C\",31,120"},
      {"C.netflow=150", "\"C\",25,120", "\"C\",25,150"},
      {"C.net-flow=1.5e2", "\"C\",25,120", "\"C\",25,150"},
      // The viscosity is typed in cs and held in cP: 62.37 x 2 / 62.37.
      {"liquid.viscosity=2", "62.37,1.1,", "62.37,2,"},
      // A new density keeps the kinematic viscosity 1.1 cs.
      {"liquid.density=50", "62.37,1.1,", "50," + PlainNumberText(50 * 1.1 / 62.37) + ","},
      // Names as the forms store them, field names in any case.
      {"p1.LENGTH=1500", "\"P1\",\"B\",\"C\",8,1200,", "\"P1\",\"B\",\"C\",8,1500,"},
      {"Liquid.Viscosity=+2", "62.37,1.1,", "62.37,2,"},
  };
  const std::string base = LoopText();
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.setting);
    std::string typed = base;
    // Only the first occurrence is replaced, so each fragment must be long enough to hit the
    // intended line. The assertion stops a case whose fragment is not in the file before replace
    // is called with npos, which would throw.
    const std::size_t at = typed.find(c.fileText);
    ASSERT_NE(at, std::string::npos);
    typed.replace(at, std::string(c.fileText).size(), c.typedText);

    // The model is parsed afresh for each case, so no edit carries over into the next.
    NetworkModel edited = Parsed(base);
    std::string reason;
    ASSERT_TRUE(ApplySetting(edited, c.setting, reason)) << reason;
    const NetworkModel expected = Parsed(typed);
    EXPECT_EQ(Difference(edited, expected), "");
    // Without this check a case whose typed value equals the loaded one would pass even if the
    // edit did nothing.
    EXPECT_NE(Difference(Parsed(base), expected), "") << "the case changes nothing";
  }
}

// The messages are compared in full, so a change of wording in the edit code must be made here
// too. An unknown name is reported by what its field suggests: P9.diameter misses an item,
// N9.elevation a node, and X9.colour, whose field belongs to neither, an item or node.
TEST(ModelEdit, RefusalsNameWhatIsWrongAndLeaveTheModel) {
  const struct {
    const char* setting;
    const char* message;
  } cases[] = {
      {"P9.diameter=8", "P9.diameter: no item P9"},
      {"N9.elevation=8", "N9.elevation: no node N9"},
      {"P1.colour=8", "P1.colour: P1 is a pipe: its fields are diameter, length, roughness"},
      {"V1.diameter=8", "V1.diameter: V1 is a valve: its fields are cv"},
      {"PU1.cv=8", "PU1.cv: PU1 is a pump: its fields are shutoff, p50, p100, p150, rated-flow"},
      {"T1.flow=8",
       "T1.flow: an inlet/outlet holds a boundary pressure; its flow follows from "
       "the node net flows (NODE.netflow)"},
      {"C.colour=8", "C.colour: a node has no field colour (its fields are elevation, netflow)"},
      {"X9.colour=8", "X9.colour: no item or node X9"},
      {"liquid.colour=8",
       "liquid.colour: the liquid has no field colour (its fields are density, viscosity)"},
      {"P1.density=8", "P1.density: density is a field of the liquid: liquid.density"},
      {"P1.diameter=abc", "P1.diameter: 'abc' is not a number"},
      {"P1.diameter=8in", "P1.diameter: '8in' is not a number"},
      {"P1.diameter=", "P1.diameter: '' is not a number"},
      {"P1.diameter=1e999", "P1.diameter: '1e999' is not a number"},
      {"P1.diameter=nan", "P1.diameter: 'nan' is not a number"},
      {"P1.diameter=0", "P1.diameter: a pipe's diameter must be more than 0"},
      {"P1.diameter=-6", "P1.diameter: a pipe's diameter must be more than 0"},
      {"P1.diameter", "P1.diameter: a setting is WHERE=VALUE, for example P1.diameter=8"},
      {"P1=8", "P1: a setting names ITEM.FIELD, NODE.FIELD or liquid.FIELD"},
      {".diameter=8", ".diameter: a setting names ITEM.FIELD, NODE.FIELD or liquid.FIELD"},
  };
  const NetworkModel base = Parsed(LoopText());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    NetworkModel m = base;
    std::string reason;
    EXPECT_FALSE(ApplySetting(m, c.setting, reason));
    EXPECT_EQ(reason, c.message);
    EXPECT_EQ(m, base);
  }
}

TEST(ModelEdit, AStoredValueThatWouldNotBeFiniteIsRefused) {
  NetworkModel m = Parsed(LoopText());
  std::string reason;
  ASSERT_TRUE(ApplySetting(m, "P1.diameter=0.01", reason)) << reason;
  const NetworkModel before = m;
  // With the diameter at 0.01 the stored ratio would be 1e308 / 0.01 = 1e310, beyond the largest
  // double of about 1.8e308, although the typed value itself is finite.
  EXPECT_FALSE(ApplySetting(m, "P1.roughness=1e308", reason));
  EXPECT_EQ(reason, "P1.roughness: the relative roughness would not be a finite number");
  // A value the solve refuses, stored by the edit itself (a setting would refuse it).
  const std::optional<EditTarget> roughness = FindEditTarget(m, "P1.roughness", reason);
  // 1e300 / 0.01 = 1e302 still fits a double, so ApplyEdit stores it and sets up the next refusal.
  ASSERT_TRUE(roughness && ApplyEdit(m, *roughness, 1e300, reason)) << reason;
  const NetworkModel rough = m;
  // A new diameter keeps the absolute roughness, so the ratio would become 1e300 / 1e-10 = 1e310
  // and overflow again, this time through the diameter.
  EXPECT_FALSE(ApplySetting(m, "P1.diameter=1e-10", reason));
  EXPECT_EQ(reason, "P1.diameter: the relative roughness would not be a finite number");
  EXPECT_EQ(m, rough);
  EXPECT_NE(m, before);
}

TEST(ModelEdit, ATargetEditsAnyCopyOfTheModelAsLoaded) {
  const NetworkModel base = Parsed(LoopText());
  std::string reason;
  const std::optional<EditTarget> t = FindEditTarget(base, "P3.length", reason);
  ASSERT_TRUE(t) << reason;
  EXPECT_EQ(EditUnit(t->field), "ft");
  for (double length : {100.0, 2500.0}) {
    NetworkModel copy = base;
    ASSERT_TRUE(ApplyEdit(copy, *t, length, reason));
    // The item is looked up again by name in the copy, so the check does not depend on the target
    // being tested. D2 holds a pipe's length, and it must equal the given number exactly.
    EXPECT_EQ(copy.EquipmentTable[FindEquipment(copy, "P3")].D2, length);
  }
}

TEST(ModelEdit, ALiquidEditMarksTheLiquidEntered) {
  NetworkModel m;
  // The density has to be set first, because the viscosity typed in cs is turned into cP with it.
  // The comparison below is exact, so the expected value repeats the multiplication and division
  // instead of stating 1.12.
  m.LiquidDensity = 62.37;
  std::string reason;
  ASSERT_TRUE(ApplySetting(m, "liquid.viscosity=1.12", reason)) << reason;
  EXPECT_EQ(m.LiquidEntered, 1);
  EXPECT_EQ(m.LiquidViscosity, 62.37 * 1.12 / 62.37);
}

TEST(ModelEdit, ValueTexts) {
  EXPECT_EQ(ParseEditValue("8"), 8);
  EXPECT_EQ(ParseEditValue("-2.5"), -2.5);
  EXPECT_EQ(ParseEditValue("+.5"), 0.5);
  EXPECT_EQ(ParseEditValue("1.5e-4"), 1.5e-4);
  // The whole text must be one plain decimal number: blanks at either end, a decimal comma,
  // hexadecimal and a sign without digits are refused.
  for (const char* bad : {"", " 8", "8 ", "1,5", "inf", "0x10", "--1", "+"})
    EXPECT_FALSE(ParseEditValue(bad)) << bad;
}

}  // namespace
}  // namespace vorta
