// Each named accessor reads the field of the record that the model file and the forms fill for
// that type.
#include "core/model/equipment_data.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/files/model_file.h"

namespace vorta {
namespace {

// The example models as the engineer wrote them (examples/TRANSFER: a diesel transfer line with a
// pump; examples/VALVES: a header with control valves): each name gives the figure of its record
// that the model file's column for it holds.
NetworkModel Example(const char* name) {
  NetworkModel m;
  Status error;
  EXPECT_TRUE((error = ReadModelFile(std::string(VORTA_SOURCE_DIR) + "/examples/" + name, m)).ok())
      << name << ": " << error.text;
  return m;
}

TEST(EquipmentData, EachNameReadsTheFigureTheFileGivesIt) {
  const NetworkModel transfer = Example("TRANSFER");
  const NetworkModel valves = Example("VALVES");
  auto item = [](const NetworkModel& m, const char* name) -> const Equipment& {
    return m.EquipmentTable[FindEquipment(m, name)];
  };
  // "LINE1","DISCH","HILL",6,2500,.000025: a 6 in line of 2500 ft, 0.00015 ft rough.
  const Equipment& line = item(transfer, "LINE1");
  EXPECT_EQ(PipeDiameter(line), 6);
  EXPECT_EQ(PipeLength(line), 2500);
  EXPECT_DOUBLE_EQ(PipeRoughnessRatio(line) * PipeDiameter(line), 0.00015);
  // "PUMP1","SUCT","DISCH",110,105,95,75,600: 110 psi shut off, 95 psi at its rated 600 gpm.
  const Equipment& pump = item(transfer, "PUMP1");
  EXPECT_EQ(PumpBlockPressure(pump), 110);
  EXPECT_EQ(PumpPressureAtHalfFlow(pump), 105);
  EXPECT_EQ(PumpPressureAtRatedFlow(pump), 95);
  EXPECT_EQ(PumpPressureAtOneAndHalfFlow(pump), 75);
  EXPECT_EQ(PumpRatedFlow(pump), 600);
  // "CV1","B1","O1",40: a valve of Cv 40; "FEED","PLANT","SRC",80: the supply held at 80 psig.
  EXPECT_EQ(ValveCv(item(valves, "CV1")), 40);
  EXPECT_EQ(BoundaryPressure(item(valves, "FEED")), 80);
}

TEST(EquipmentData, TheSolveWritesThePipeConstantsIntoD4AndD5) {
  Equipment e{"P1", TypePipe, "A", "B", 6, 100, 0.0001, 0, 0};
  PipeFrictionScale(e) = 7.5;
  PipeFloorFlow(e) = 12.25;
  EXPECT_EQ(e.D4, 7.5);
  EXPECT_EQ(e.D5, 12.25);
  // A neighbouring field is checked to show that writing through the returned references leaves
  // the typed diameter alone.
  EXPECT_EQ(e.D1, 6);
}

}  // namespace
}  // namespace vorta
