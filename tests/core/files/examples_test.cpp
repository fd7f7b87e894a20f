// The shipped example models read without complaint and are exactly what the program itself
// would write for them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/files/model_file.h"

namespace vorta {
namespace {

class ExampleModel : public testing::TestWithParam<const char*> {};

TEST_P(ExampleModel, LoadsAndSavesToTheSameBytes) {
  const std::string path = std::string(VORTA_SOURCE_DIR) + "/examples/" + GetParam();
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  NetworkModel m;
  Status err;
  ASSERT_TRUE((err = ReadModelFile(path, m)).ok()) << err.text;
  EXPECT_GT(m.EquipmentCount, 0);
  EXPECT_GT(m.InOutCount, 0);
  EXPECT_EQ(m.LiquidEntered, 1);
  EXPECT_EQ(ModelFileText(m), bytes);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleModel, testing::Values("LOOPMAIN", "TRANSFER", "VALVES"));

}  // namespace
}  // namespace vorta
