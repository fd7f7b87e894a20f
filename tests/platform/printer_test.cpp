/*
 * Runs PrinterJob against real files, FIFOs, a device and shell commands, and checks both the
 * returned statuses and the bytes that arrive. A destination that begins with | is a command fed
 * with the report; anything else is a path. A fault is reported by the call in which it shows:
 * Write when the destination cannot be opened or takes no data, Close when a command fails or does
 * not end. Every test works in a temporary directory of its own, which is removed afterwards.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorta {
namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs the six X at the end and replaces them in place, so it is given the string's
    // own writable buffer.
    std::string templ = ::testing::TempDir() + "printerXXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
  // proves that the file exists.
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
    // Each report gets a job of its own, so the second must append to the file; truncating it
    // would leave only SECOND.
    PrinterJob job(file);
    EXPECT_TRUE(job.Write(report).ok());
    EXPECT_TRUE(job.Close().ok());
  }
  EXPECT_EQ(Contents(file), "FIRST\r\n\f\r\nSECOND\r\n\f\r\n");
}

// The file is created by the first Write, not by the constructor, so a job that prints nothing
// leaves no trace.
TEST_F(PrinterTest, NothingWrittenCreatesNoFile) {
  const std::string file = Path("UNUSED.PRN");
  { PrinterJob job(file); }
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
  // The fault was already reported by each Write, and with nothing open Close has none to add.
  EXPECT_TRUE(job.Close().ok());
}

// A failed open is not final: the next Write tries again. The line that failed is not kept for
// later, so only the second one reaches the file.
TEST_F(PrinterTest, APrinterThatComesBackTakesTheRestOfTheReport) {
  const std::string sub = Path("later");
  PrinterJob job(sub + "/OUT.PRN");
  EXPECT_EQ(job.Write("LOST\r\n").fault, PrinterFault::NotReady);
  ASSERT_EQ(::mkdir(sub.c_str(), 0777), 0);
  EXPECT_TRUE(job.Write("KEPT\r\n").ok());
  EXPECT_TRUE(job.Close().ok());
  EXPECT_EQ(Contents(sub + "/OUT.PRN"), "KEPT\r\n");
}

// /dev/full can be opened but refuses all data for lack of space. The fault must come from Write
// itself, so the data may not sit in a buffer until Close.
TEST_F(PrinterTest, AFullDeviceFailsTheWrite) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  PrinterJob job("/dev/full");
  EXPECT_EQ(job.Write("LINE\r\n").fault, PrinterFault::WriteFailed);
}

// Both writes must reach the same process: a command started for each would truncate the file
// again and leave only TWO. Close has to wait for the command, or the file could be read before it
// is complete.
TEST_F(PrinterTest, ACommandReceivesTheReportAsOneJob) {
  const std::string file = Path("piped.txt");
  PrinterJob job("|cat > '" + file + "'");
  EXPECT_TRUE(job.Write("ONE\r\n").ok());
  EXPECT_TRUE(job.Write("TWO\r\n").ok());
  EXPECT_TRUE(job.Close().ok());
  EXPECT_EQ(Contents(file), "ONE\r\nTWO\r\n");
}

TEST_F(PrinterTest, ACommandThatFailsIsReportedAtTheEnd) {
  // cat reads the whole report before the exit, so Write succeeds and the exit code 3 can show
  // only in Close.
  PrinterJob job("|cat > /dev/null; exit 3");
  EXPECT_TRUE(job.Write("ONE\r\n").ok());
  PrinterStatus s = job.Close();
  EXPECT_EQ(s.fault, PrinterFault::WriteFailed);
}

TEST_F(PrinterTest, TheCommandsOwnOutputIsDiscarded) {
  // The command writes to its standard output; none of it may reach ours (the screen).
  testing::internal::CaptureStdout();
  {
    // The inner block ends the job, and with it the command, before the captured output is read.
    PrinterJob job("|cat");
    EXPECT_TRUE(job.Write("SHOULD NOT APPEAR\r\n").ok());
    EXPECT_TRUE(job.Close().ok());
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// Destinations that froze the program for good: a FIFO nobody reads (open() waited for a
// reader), a reader that takes nothing (write() waited), a print command that never ends
// (waitpid() waited), and "|" alone, which sent the report nowhere. Each now ends within the
// wait limit with its own status.
TEST_F(PrinterTest, NoDestinationFreezesTheProgram) {
  using std::chrono::milliseconds;
  constexpr milliseconds kLimit{300};
  ASSERT_EQ(::mkfifo(Path("FIFO").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Path("SLOW").c_str(), 0600), 0);
  // A reader that holds SLOW open and never reads from it.
  const int slowReader = ::open(Path("SLOW").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(slowReader, 0);
  const std::string big(1 << 20, 'X');  // more than any pipe holds
  // After a failed write, closing a path reports nothing more, but closing a command can add
  // Unfinished, because its process is still running.
  struct Case {
    const char* what;
    std::string destination;
    std::string report;
    PrinterFault writeFault;
    PrinterFault closeFault;
    const char* reason;  // of the first fault
  };
  const Case cases[] = {
      {"FifoWithoutReader", Path("FIFO"), "LINE\r\n", PrinterFault::NotReady, PrinterFault::None,
       "PRINTER NOT READY: NOTHING READS FROM IT"},
      {"FifoNotRead", Path("SLOW"), big, PrinterFault::WriteFailed, PrinterFault::None,
       "PRINTER FAULT: THE PRINTER TAKES NO DATA"},
      {"CommandNotReading", "|sleep 5", big, PrinterFault::WriteFailed, PrinterFault::Unfinished,
       "PRINTER FAULT: THE PRINTER TAKES NO DATA"},
      {"CommandNeverEnds", "|cat >/dev/null; sleep 5", "LINE\r\n", PrinterFault::None,
       PrinterFault::Unfinished, "PRINT COMMAND NOT FINISHED: IT GOES ON RUNNING"},
      {"BarAlone", "|", "LINE\r\n", PrinterFault::NotReady, PrinterFault::None,
       "BAD PRINTER DESTINATION: NO COMMAND AFTER |"},
      {"BarAndBlanks", "|   ", "LINE\r\n", PrinterFault::NotReady, PrinterFault::None,
       "BAD PRINTER DESTINATION: NO COMMAND AFTER |"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    PrinterJob job(c.destination, kLimit);
    const PrinterStatus written = job.Write(c.report);
    EXPECT_EQ(written.fault, c.writeFault) << c.what;
    // A stalled job fails the rest of the report at once.
    if (c.writeFault == PrinterFault::WriteFailed) {
      EXPECT_EQ(job.Write("MORE\r\n").fault, c.writeFault) << c.what;
    }
    const PrinterStatus closed = job.Close();
    EXPECT_EQ(closed.fault, c.closeFault) << c.what;
    // The reason comes from Close only when Write succeeded, as with CommandNeverEnds, which takes
    // the line and then sleeps.
    EXPECT_EQ(written.ok() ? closed.reason : written.reason, c.reason) << c.what;
    // The bound is 4 * 300 + 1000 = 2200 ms: room for several waits on a slow machine, yet well
    // below the 5 seconds a job would take if it waited for the sleep to end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4 * kLimit + milliseconds(1000)) << c.what;
  }
  ::close(slowReader);
  // The same text as in the BarAlone status, here obtained without a job.
  EXPECT_EQ(PrinterDestinationProblem("|"), "BAD PRINTER DESTINATION: NO COMMAND AFTER |");
  EXPECT_EQ(PrinterDestinationProblem("|lp"), "");
  EXPECT_EQ(PrinterDestinationProblem("VORTA.PRN"), "");
}

// A FIFO with a reader gets the report as a file would.
TEST_F(PrinterTest, AFifoWithAReaderGetsTheReport) {
  ASSERT_EQ(::mkfifo(Path("FIFO").c_str(), 0600), 0);
  // O_NONBLOCK lets the read end open without a writer. It must be open before the job writes, or
  // the FIFO would count as not ready, as in FifoWithoutReader.
  const int reader = ::open(Path("FIFO").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrinterJob job(Path("FIFO"));
  EXPECT_TRUE(job.Write("ONE\r\n").ok());
  EXPECT_TRUE(job.Close().ok());
  char buf[16] = {};
  // The five bytes are O, N, E, CR and LF; they stay in the FIFO after the job has closed its end
  // because the reader is still open.
  EXPECT_EQ(::read(reader, buf, sizeof buf), 5);
  EXPECT_EQ(std::string(buf, 5), "ONE\r\n");
  ::close(reader);
}

}  // namespace
}  // namespace vorta
