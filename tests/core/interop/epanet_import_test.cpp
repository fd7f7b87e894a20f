// The importer on damaged input: whatever a file holds, it either names the problem or gives a
// network that fits VORTA's tables and that a model file holds and reads back.
#include "core/interop/epanet_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <vector>

#include "core/files/model_file.h"

namespace vorta::epanet {
namespace {

std::string Fixture(const char* name) {
  std::ifstream in(std::string(VORTA_SOURCE_DIR) + "/tests/batch/inp/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What vorta import writes is the model file of a network that passed FindUnwritableValue: every
// such model must read back, and every model that would not read back must be caught there.
// Damage of the kinds that once slipped through (quotes and control characters in names, huge
// numbers that overflow in the importer's arithmetic) is mixed in.
TEST(EpanetImport, DamagedFilesGiveAProblemOrAModelThatReadsBack) {
  const std::string pieces = " \t\n;[]\"0123456789.-eE";
  const std::vector<std::string> hostile = {
      "1e308",
      "e300",
      "\"",
      "\x01",
      "A\"B",
      " SPEED 1e200",
      "\nDEMAND MULTIPLIER 1e300\n",
      ";VORTA INOUT \"R\" FROM A\"B\"C ELEVATION 0 PRESSURE 0 NETFLOW 0",
      "\n;VORTA LIQUID OIL\x02\"\n"};
  int refused = 0, imported = 0, unwritable = 0;
  for (const char* name : {"USNET.inp", "SINET.inp"}) {
    const std::string original = Fixture(name);
    ASSERT_FALSE(original.empty());
    std::mt19937 random(20261224);
    for (int round = 0; round < 1500; ++round) {
      std::string text = original;
      const int edits = 1 + static_cast<int>(random() % 6);
      for (int k = 0; k < edits && !text.empty(); ++k) {
        const std::size_t at = random() % text.size();
        switch (random() % 5) {
          case 0: text.erase(at, 1 + random() % 12); break;
          case 1: text.insert(at, 1, pieces[random() % pieces.size()]); break;
          case 2: text[at] = static_cast<char>(random() % 256); break;
          case 3: text.insert(at, hostile[random() % hostile.size()]); break;
          default: text.insert(at, text.substr(random() % text.size(), 1 + random() % 40)); break;
        }
      }
      ImportedNetwork net;
      if (const Status p = ImportEpanet(text, {}, net); !p) {
        EXPECT_FALSE(p.text.empty());
        ++refused;
        continue;
      }
      ++imported;
      const NetworkModel& m = net.model;
      ASSERT_LE(m.EquipmentCount, MaxEquipment);
      ASSERT_LE(m.NodeCount, MaxNodes);
      EXPECT_EQ(m.PipeCount + m.ValveCount + m.PumpCount + m.InOutCount, m.EquipmentCount);
      const std::optional<UnwritableValue> bad = FindUnwritableValue(m);
      NetworkModel back;
      Status e;
      const bool readsBack = (e = ParseModelText(ModelFileText(m), back)).ok();
      if (bad) {
        ++unwritable;
        EXPECT_FALSE(UnwritableValueText(m, *bad).empty());
        continue;  // refused by vorta import, nothing written
      }
      ASSERT_TRUE(readsBack) << e.text << "\n" << text;
      EXPECT_EQ(ModelFileText(back), ModelFileText(m)) << text;
      for (int s = 1; s <= m.EquipmentCount; ++s)
        EXPECT_LE(m.EquipmentTable[s].EName.size(), static_cast<std::size_t>(MaxNameLength));
    }
  }
  // A value that overflows in the conversion (metres to feet) is read by the .inp reader, which
  // refuses most random damage as EPANET does; it must be caught before anything is written.
  {
    std::string text = Fixture("SINET.inp");
    text.replace(text.find(" A\t10\t5"), 7, " A\t1e308\t5");
    ImportedNetwork net;
    ASSERT_TRUE(ImportEpanet(text, {}, net));
    const std::optional<UnwritableValue> bad = FindUnwritableValue(net.model);
    ASSERT_TRUE(bad);
    EXPECT_NE(UnwritableValueText(net.model, *bad).find("ELEVATION"), std::string::npos);
    ++unwritable;
  }
  // Every outcome was met, so the damage reached past the first line and into the values.
  EXPECT_GT(refused, 100);
  EXPECT_GT(imported, 100);
  EXPECT_GT(unwritable, 0);
}

}  // namespace
}  // namespace vorta::epanet

namespace vorta::epanet {
namespace {

// Darcy-Weisbach head loss per foot with the Swamee-Jain factor at velocity v [ft/s].
double DarcyLossPerFoot(double roughness, double d, double v, double nu) {
  const double re = v * d / nu;
  const double f = 0.25 / std::pow(std::log10(roughness / (3.7 * d) + 5.74 / std::pow(re, 0.9)), 2);
  return f * v * v / (2 * 32.2 * d);
}

TEST(RoughnessOfSameLoss, GivesTheFormulasLossAtTheMatchVelocity) {
  const double nu = 1.1E-5, v = RoughnessMatchVelocity;
  struct Case {
    const char* formula;
    double coefficient, d;
  } cases[] = {{"H-W", 130, 1},
               {"H-W", 100, 0.5},
               {"H-W", 140, 0.25},
               {"C-M", 0.012, 1},
               {"C-M", 0.015, 0.5}};
  for (const Case& c : cases) {
    const double e = RoughnessOfSameLoss(c.formula, c.coefficient, c.d, nu);
    ASSERT_GT(e, 0) << c.formula << " " << c.coefficient;
    const double q = v * std::numbers::pi * c.d * c.d / 4;
    const double expected =
        std::string(c.formula) == "H-W"
            ? 4.727 * std::pow(q, 1.852) / (std::pow(c.coefficient, 1.852) * std::pow(c.d, 4.871))
            : 4.66 * c.coefficient * c.coefficient * q * q / std::pow(c.d, 5.33);
    EXPECT_NEAR(DarcyLossPerFoot(e, c.d, v, nu), expected, 1E-9 * expected) << c.formula;
  }
  // Smoother than a smooth pipe: no roughness at all. A coefficient of 0 is refused.
  EXPECT_EQ(RoughnessOfSameLoss("H-W", 200, 1, nu), 0);
  EXPECT_LT(RoughnessOfSameLoss("H-W", 0, 1, nu), 0);
}

}  // namespace
}  // namespace vorta::epanet
