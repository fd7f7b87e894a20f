// Each named accessor reads the field of the record that the model file and the forms fill for
// that type.
#include "core/model/equipment_data.h"

#include <gtest/gtest.h>

#include <utility>

namespace vorta {
namespace {

TEST(EquipmentData, EachNameReadsItsField) {
  Equipment e{"E1", TypePipe, "A", "B", 1, 2, 3, 4, 5};
  struct Case {
    const char* name;
    double value;
    double field;
  };
  for (const Case& c :
       {Case{"PipeDiameter", PipeDiameter(e), 1}, Case{"PipeLength", PipeLength(e), 2},
        Case{"PipeRoughnessRatio", PipeRoughnessRatio(e), 3},
        Case{"PipeFrictionScale", PipeFrictionScale(std::as_const(e)), 4},
        Case{"PipeFloorFlow", PipeFloorFlow(std::as_const(e)), 5}, Case{"ValveCv", ValveCv(e), 1},
        Case{"PumpBlockPressure", PumpBlockPressure(e), 1},
        Case{"PumpPressureAtHalfFlow", PumpPressureAtHalfFlow(e), 2},
        Case{"PumpPressureAtRatedFlow", PumpPressureAtRatedFlow(e), 3},
        Case{"PumpPressureAtOneAndHalfFlow", PumpPressureAtOneAndHalfFlow(e), 4},
        Case{"PumpRatedFlow", PumpRatedFlow(e), 5},
        Case{"BoundaryPressure", BoundaryPressure(e), 1}})
    EXPECT_EQ(c.value, c.field) << c.name;
}

TEST(EquipmentData, TheSolveWritesThePipeConstantsIntoD4AndD5) {
  Equipment e{"P1", TypePipe, "A", "B", 6, 100, 0.0001, 0, 0};
  PipeFrictionScale(e) = 7.5;
  PipeFloorFlow(e) = 12.25;
  EXPECT_EQ(e.D4, 7.5);
  EXPECT_EQ(e.D5, 12.25);
  EXPECT_EQ(e.D1, 6);
}

}  // namespace
}  // namespace vorta
