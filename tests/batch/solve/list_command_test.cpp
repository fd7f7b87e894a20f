/*
 * Runs the list command on a small model saved in a temporary folder and compares its output with
 * what WriteInputListing gives for the same model in memory. SaveModel fills the caller's model
 * and writes it before the test sets any title, so the titles in the command's output have to come
 * from its options. A missing file and the cutting of typed titles are tested apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

#include "batch/common/batch_commands.h"
#include "batch/common/batch_model.h"
#include "core/files/model_file.h"
#include "core/printed_reports/input_listing.h"

namespace vorta {
namespace {

class ListCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = ::testing::TempDir() + "listXXXXXX";
    // mkdtemp replaces the six X's in the string itself, so `templ` holds the real folder name
    // only after this call.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // A small model saved as a model file.
  std::string SaveModel(NetworkModel& m) {
    m.LiquidName = "WATER";
    m.LiquidDensity = 62.37;
    m.LiquidViscosity = 1.13;
    m.LiquidEntered = 1;
    AppendEquipment(m, Equipment{"P1", TypePipe, "A", "B", 4, 100, 0.0001, 0, 0});
    m.PipeCount = 1;
    AppendNode(m, Node{"A", 10, 0});
    AppendNode(m, Node{"B", 5, 25});
    std::string path = dir_ + "/MODEL.DAT";
    Status e;
    EXPECT_TRUE((e = WriteModelFile(path, m)).ok()) << e.text;
    return path;
  }

  std::string dir_;
};

TEST_F(ListCommandTest, WritesTheInputListingWithTheGivenTitles) {
  NetworkModel m;
  BatchOptions options;
  options.model = SaveModel(m);
  options.project = "pump upgrade";
  options.other = "a title longer than twenty characters";
  std::ostringstream out, err;
  EXPECT_EQ(RunListCommand(options, out, err), 0);
  EXPECT_EQ(err.str(), "");

  m.ProjectTitle = "PUMP UPGRADE";
  // The typed title in upper case, cut to 20 characters; the space after THAN is the twentieth and
  // stays.
  m.OtherTitle = "A TITLE LONGER THAN ";
  std::ostringstream expected;
  WriteInputListing(m, expected);
  EXPECT_EQ(out.str(), expected.str());
  EXPECT_NE(out.str().find("PROJECT TITLE:      PUMP UPGRADE\r\n"), std::string::npos);
}

TEST_F(ListCommandTest, AFileThatCannotBeReadIsStatus2) {
  BatchOptions options;
  options.model = dir_ + "/NOSUCH.DAT";
  std::ostringstream out, err;
  EXPECT_EQ(RunListCommand(options, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "vorta: " + options.model + ": FILE NOT FOUND\n");
}

TEST(BatchTitlesTest, TypedTitleIsUpperCaseAndCut) {
  EXPECT_EQ(TypedTitle("plant 4"), "PLANT 4");
  EXPECT_EQ(TypedTitle("abcdefghijklmnopqrstuvwxyz"), "ABCDEFGHIJKLMNOPQRST");
}

}  // namespace
}  // namespace vorta
