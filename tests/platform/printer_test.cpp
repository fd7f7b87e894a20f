#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vorta {
namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = ::testing::TempDir() + "printerXXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
};

TEST_F(PrinterTest, ReportsToAFileStackUp) {
  const std::string file = Path("OUT.PRN");
  for (const char* report : {"FIRST\r\n\f\r\n", "SECOND\r\n\f\r\n"}) {
    PrinterJob job(file);
    EXPECT_TRUE(job.Write(report).ok());
    EXPECT_TRUE(job.Close().ok());
  }
  EXPECT_EQ(Contents(file), "FIRST\r\n\f\r\nSECOND\r\n\f\r\n");
}

TEST_F(PrinterTest, NothingWrittenCreatesNoFile) {
  const std::string file = Path("UNUSED.PRN");
  {
    PrinterJob job(file);
  }
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

TEST_F(PrinterTest, AFileThatCannotBeOpenedIsNotReadyOnEveryLine) {
  const std::string file = Path("missing/OUT.PRN");
  PrinterJob job(file);
  for (int line = 0; line < 2; ++line) {
    PrinterStatus s = job.Write("LINE\r\n");
    EXPECT_EQ(s.fault, PrinterFault::NotReady);
    EXPECT_EQ(s.reason, "PRINTER NOT READY: NO SUCH FILE OR DIRECTORY");
  }
  EXPECT_TRUE(job.Close().ok());
}

TEST_F(PrinterTest, APrinterThatComesBackTakesTheRestOfTheReport) {
  const std::string sub = Path("later");
  PrinterJob job(sub + "/OUT.PRN");
  EXPECT_EQ(job.Write("LOST\r\n").fault, PrinterFault::NotReady);
  ASSERT_EQ(::mkdir(sub.c_str(), 0777), 0);
  EXPECT_TRUE(job.Write("KEPT\r\n").ok());
  EXPECT_TRUE(job.Close().ok());
  EXPECT_EQ(Contents(sub + "/OUT.PRN"), "KEPT\r\n");
}

TEST_F(PrinterTest, AFullDeviceFailsTheWrite) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  PrinterJob job("/dev/full");
  EXPECT_EQ(job.Write("LINE\r\n").fault, PrinterFault::WriteFailed);
}

TEST_F(PrinterTest, ACommandReceivesTheReportAsOneJob) {
  const std::string file = Path("piped.txt");
  PrinterJob job("|cat > '" + file + "'");
  EXPECT_TRUE(job.Write("ONE\r\n").ok());
  EXPECT_TRUE(job.Write("TWO\r\n").ok());
  EXPECT_TRUE(job.Close().ok());
  EXPECT_EQ(Contents(file), "ONE\r\nTWO\r\n");
}

TEST_F(PrinterTest, ACommandThatFailsIsReportedAtTheEnd) {
  PrinterJob job("|cat > /dev/null; exit 3");
  EXPECT_TRUE(job.Write("ONE\r\n").ok());
  PrinterStatus s = job.Close();
  EXPECT_EQ(s.fault, PrinterFault::WriteFailed);
}

TEST_F(PrinterTest, TheCommandsOwnOutputIsDiscarded) {
  // The command writes to its standard output; none of it may reach ours (the screen).
  testing::internal::CaptureStdout();
  {
    PrinterJob job("|cat");
    EXPECT_TRUE(job.Write("SHOULD NOT APPEAR\r\n").ok());
    EXPECT_TRUE(job.Close().ok());
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace vorta
