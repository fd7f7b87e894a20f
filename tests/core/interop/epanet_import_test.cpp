// The importer on damaged input: whatever a file holds, it either names the problem or gives a
// network that fits VORTA's tables and that a model file holds and reads back.
#include "core/interop/epanet_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/files/model_file.h"

namespace vorta::epanet {
namespace {

std::string Fixture(const char* name) {
  std::ifstream in(std::string(VORTA_SOURCE_DIR) + "/tests/batch/inp/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(EpanetImport, DamagedFilesGiveAProblemOrAModelThatReadsBack) {
  const std::string pieces = " \t\n;[]\"0123456789.-eE";
  int refused = 0, imported = 0;
  for (const char* name : {"USNET.inp", "SINET.inp"}) {
    const std::string original = Fixture(name);
    ASSERT_FALSE(original.empty());
    std::mt19937 random(20261224);
    for (int round = 0; round < 1500; ++round) {
      std::string text = original;
      const int edits = 1 + static_cast<int>(random() % 6);
      for (int k = 0; k < edits && !text.empty(); ++k) {
        const std::size_t at = random() % text.size();
        switch (random() % 4) {
          case 0: text.erase(at, 1 + random() % 12); break;
          case 1: text.insert(at, 1, pieces[random() % pieces.size()]); break;
          case 2: text[at] = static_cast<char>(random() % 256); break;
          default: text.insert(at, text.substr(random() % text.size(), 1 + random() % 40)); break;
        }
      }
      ImportedNetwork net;
      if (std::optional<InpProblem> p = ImportEpanet(text, {}, net)) {
        EXPECT_FALSE(p->text.empty());
        ++refused;
        continue;
      }
      ++imported;
      const NetworkModel& m = net.model;
      ASSERT_LE(m.EquipmentCount, MaxEquipment);
      ASSERT_LE(m.NodeCount, MaxNodes);
      EXPECT_EQ(m.PipeCount + m.ValveCount + m.PumpCount + m.InOutCount, m.EquipmentCount);
      NetworkModel back;
      ModelFileError e;
      ASSERT_TRUE(ParseModelText(ModelFileText(m), back, e)) << e.reason << "\n" << text;
      for (int s = 1; s <= m.EquipmentCount; ++s)
        EXPECT_LE(m.EquipmentTable[s].EName.size(), static_cast<std::size_t>(MaxNameLength));
    }
  }
  // Both outcomes were met, so the damage reached past the first line.
  EXPECT_GT(refused, 100);
  EXPECT_GT(imported, 100);
}

}  // namespace
}  // namespace vorta::epanet
