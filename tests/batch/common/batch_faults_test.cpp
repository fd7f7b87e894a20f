// The batch commands under bad option values, a standard output that cannot be written, and
// model texts that hold control characters: status 2 with one message, nothing raw reaching the
// terminal, UTF-8 text out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorta {
namespace {

namespace fs = std::filesystem;

std::string ModelPath(const std::string& name) {
  return std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/" + name;
}

class BatchProcess : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("vorta-batch-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `vorta ARGS` in the test's directory, standard output to `stdoutTo`; `timeout` ends
  // a run that waits for more than ten seconds (status 124).
  int Run(const std::string& args, const std::string& stdoutTo = "out.txt") {
    const std::string cmd = "cd '" + dir_.string() + "' && timeout 10 '" VORTA_BINARY "' " + args +
                            " >" + stdoutTo + " 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Slurp(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  fs::path dir_;
};

// Values the commands took although no run could use them (0 or a subnormal tolerance ran to
// the iteration limit, '' meant 0, an iteration limit above the int counter overflowed it), and
// options of the interactive program given to a batch command, which were ignored: all usage
// errors now, one message that says what is wanted.
TEST_F(BatchProcess, BadOptionValuesAreUsageErrors) {
  const std::string model = "'" + ModelPath("LOOP.DAT") + "'";
  struct Case {
    std::string args;
    std::string said;  // the message must contain it
  };
  const Case cases[] = {
      {"solve " + model + " --max-iterations 1e3",
       "must be a whole number from 1 to 2147483647, not '1e3'"},
      {"solve " + model + " --max-iterations 2147483648", "whole number from 1 to 2147483647"},
      {"solve " + model + " --max-iterations 9200000000000000000",
       "whole number from 1 to 2147483647"},
      {"solve " + model + " --max-iterations 0", "whole number from 1 to 2147483647"},
      {"solve " + model + " --max-iterations -3", "--max-iterations"},
      {"solve " + model + " --max-iterations 12.0", "whole number"},
      {"solve " + model + " --tolerance ''", "must be a positive number of gpm, not ''"},
      {"solve " + model + " --tolerance 0", "positive number"},
      {"solve " + model + " --tolerance -0.1", "positive number"},
      {"solve " + model + " --tolerance 4.9e-324", "positive number"},
      {"solve " + model + " --tolerance 1e-400", "positive number"},
      {"solve " + model + " --tolerance 1e999", "positive number"},
      {"solve " + model + " --tolerance inf", "positive number"},
      {"solve " + model + " --tolerance nan", "positive number"},
      {"solve " + model + " --tolerance 0x1p-3", "positive number"},
      {"sweep " + model + " --vary P1.D1=4:8:3 --tolerance 0", "must be a positive number of gpm"},
      {"sweep " + model + " --vary P1.D1=4:8:3 --max-iterations 1e3", "must be a whole number"},
      {"--keys K.keys solve " + model, "--keys is not an option of vorta solve"},
      {"--printer VORTA.PRN solve " + model, "--printer is not an option of vorta solve"},
      {"--snapshots S list " + model, "--snapshots is not an option of vorta list"},
      {"--attrs list " + model, "--attrs is not an option of vorta list"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.args;
    const std::string err = Slurp("err.txt");
    EXPECT_EQ(err.rfind("vorta: ", 0), 0u) << c.args << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args << ": " << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << c.args << ": " << err;
    EXPECT_EQ(Slurp("out.txt"), "") << c.args;
  }
  // The limits themselves are good values.
  EXPECT_EQ(Run("solve '" + ModelPath("EXACT.DAT") +
                "' --max-iterations 2147483647 --tolerance 2.3e-308"),
            0)
      << Slurp("err.txt");
  EXPECT_EQ(Run("solve " + model + " --max-iterations 1 --tolerance 1e300"), 0) << Slurp("err.txt");
}

// Values a model cannot hold loaded and then ended as SINGULAR SYSTEM or CALCULATION FAILED,
// blaming the network: the reader refuses what is not a finite number (the line and field
// named), the solve what lies outside any physical range (the item or node and the value named).
TEST_F(BatchProcess, BadValuesInAModelAreNamed) {
  const std::string header = "4,3,2,2,0,0,1,62.37,1.1,\"WATER\"\r\n";
  const std::string inlets = "\"R1\",\"\",\"A\",40,0,0,0,0,4\r\n\"R2\",\"\",\"C\",10,0,0,0,0,4\r\n";
  const std::string nodes = "\"A\",0,0\r\n\"B\",0,0\r\n\"C\",0,0\r\n";
  auto model = [&](const std::string& pipe, const std::string& nodeLines) {
    return header + inlets + "\"P1\",\"A\",\"B\"," + pipe + ",0,0,1\r\n" +
           "\"P2\",\"B\",\"C\",6,500,.000025,0,0,1\r\n" + nodeLines;
  };
  struct Case {
    const char* what;
    std::string text;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"OverflowingLength", model("6,1E+999,.000025", nodes), 2, "LINE 4: D2 NOT A FINITE NUMBER"},
      {"InfiniteDensity", "4,3,2,2,0,0,1,Inf,1.1,\"WATER\"\r\n" + inlets, 2,
       "LINE 1: DENSITY NOT A FINITE NUMBER"},
      {"SubnormalDiameter", model("4.9E-324,500,.000025", nodes), 1,
       "VALUE OUT OF RANGE IN ITEM P1: DIAMETER = 4.94066E-324 IN"},
      {"HugeNetFlow", model("6,500,.000025", "\"A\",0,0\r\n\"B\",0,1E+308\r\n\"C\",0,0\r\n"), 1,
       "VALUE OUT OF RANGE AT NODE B: NET FLOW = 1E+308 GPM"},
      {"LongName",
       model("6,500,.000025", nodes + "")
           .replace(header.size() + inlets.size() + 1, 2, "PIPE_NUMBER_1"),
       2, "LINE 4: NAME LONGER THAN 10 CHARACTERS"},
  };
  for (const Case& c : cases) {
    Put("BAD.DAT", c.text);
    EXPECT_EQ(Run("solve BAD.DAT"), c.status) << c.what;
    EXPECT_NE(Slurp("err.txt").find(c.said), std::string::npos)
        << c.what << ": " << Slurp("err.txt");
  }
}

// `> /dev/full` ended with status 2 and nothing said.
TEST_F(BatchProcess, AStandardOutputThatCannotBeWrittenIsSaid) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string model = "'" + ModelPath("LOOP.DAT") + "'";
  for (const std::string& args : {"list " + model, "solve " + model, "solve " + model + " --json",
                                  "solve " + model + " --json --max-iterations 2",
                                  "solve '" + ModelPath("ISOLATED.DAT") + "' --json"}) {
    EXPECT_EQ(Run(args, "/dev/full"), 2) << args;
    EXPECT_NE(Slurp("err.txt").find("vorta: cannot write the output: No space left on device\n"),
              std::string::npos)
        << args << ": " << Slurp("err.txt");
  }
}

// A batch command that writes a file opened a FIFO without a reader and waited there for ever,
// and wrote a device in place: such a target is refused at once, status 2, and stays as it was.
TEST_F(BatchProcess, FilesAreNeverWrittenIntoAFifoOrADevice) {
  ASSERT_EQ(::mkfifo((dir_ / "FIFO").c_str(), 0600), 0);
  const std::string model = "'" + std::string(VORTA_SOURCE_DIR) + "/examples/VALVES'";
  for (const std::string& target :
       {std::string("FIFO"), std::string("/dev/full"), std::string("/dev/null")}) {
    if (target[0] == '/' && !fs::exists(target)) continue;
    EXPECT_EQ(Run("export " + model + " -o " + target), 2) << target;
    EXPECT_NE(Slurp("err.txt").find("cannot write " + target + ": not a regular file"),
              std::string::npos)
        << target << ": " << Slurp("err.txt");
  }
  // `--csv PREFIX` writes PREFIX-items.csv and PREFIX-nodes.csv.
  ASSERT_EQ(::mkfifo((dir_ / "R-nodes.csv").c_str(), 0600), 0);
  EXPECT_EQ(Run("solve " + model + " --csv R"), 2);
  EXPECT_NE(Slurp("err.txt").find("cannot write R-nodes.csv: not a regular file"),
            std::string::npos)
      << Slurp("err.txt");
  EXPECT_FALSE(fs::exists(dir_ / "R-items.csv"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "R-nodes.csv"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "FIFO"));
}

// True when `text` holds a control character a terminal would obey: C0 other than the page
// layout (tab, LF, CR, FF), DEL, or a C1 character in UTF-8 (C2 80 .. C2 9F).
bool HoldsTerminalControl(const std::string& text, bool layoutAllowed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool layout = c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if ((c < 0x20 && !(layout && layoutAllowed)) || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return true;
  }
  return false;
}

// A model file from elsewhere whose names hold ESC sequences, BEL and DEL: `vorta list`, the
// text report and the messages wrote them raw, so the file could clear or retitle the terminal.
TEST_F(BatchProcess, ControlCharactersInAModelNeverReachTheTerminal) {
  // A net whose pipe and node names carry control characters; node "\x9b31m" has only
  // one item, so the compile warns about it by name on standard error.
  Put("EVIL.DAT",
      "4,4,2,2,0,0,1,62.37,1.1,\"\x1b]0;PWN\x07\"\r\n"
      "\"R1\",\"\",\"A\",40,0,0,0,0,4\r\n"
      "\"R2\",\"\",\"C\",10,0,0,0,0,4\r\n"
      "\"\x1b[2J\x7f\",\"A\",\"C\",6,500,.000025,0,0,1\r\n"
      "\"P2\",\"\x9b"
      "31m\",\"C\",6,500,.000025,0,0,1\r\n"
      "\"A\",0,0\r\n\"C\",0,0\r\n\"\x9b"
      "31m\",0,0\r\n\"D\x1b\",0,0\r\n");
  struct Case {
    std::string args;
    int status;
  };
  const Case cases[] = {
      {"list EVIL.DAT", 0},
      {"solve EVIL.DAT", 0},
      {"solve EVIL.DAT --json", 0},
      {"list EVIL.DAT --engineer \"$(printf 'A\\033[2JB\\r\\302\\233')\"", 0},
      {"list \"$(printf 'NO\\033]0;X\\007SUCH')\"", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.status) << c.args;
    const std::string out = Slurp("out.txt"), err = Slurp("err.txt");
    EXPECT_FALSE(HoldsTerminalControl(out, true)) << c.args << ": " << out;
    std::string lines = err;
    std::replace(lines.begin(), lines.end(), '\n', ' ');  // each message ends its own line
    EXPECT_FALSE(HoldsTerminalControl(lines, false)) << c.args << ": " << err;
  }
  EXPECT_EQ(Run("list EVIL.DAT"), 0);
  EXPECT_NE(Slurp("out.txt").find("?[2J?"), std::string::npos) << Slurp("out.txt");
  EXPECT_EQ(Run("list \"$(printf 'NO\\033]0;X\\007SUCH')\""), 2);
  EXPECT_EQ(Slurp("err.txt"), "vorta: NO?]0;X?SUCH: FILE NOT FOUND\n");
}

}  // namespace
}  // namespace vorta
