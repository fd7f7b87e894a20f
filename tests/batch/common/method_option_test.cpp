// `--method` on the commands that solve: the JSON document names the method when it is given and
// is unchanged when it is not; an unknown method is a usage error.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorta {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Starts the built program through the shell, one process for each command line, and checks its
// exit status and what it printed. The fixture gives each test a scratch directory; Run works
// inside it, sends both output streams to files there and reads them back into a Process before
// the next run overwrites them. The tests then compare runs with and without the option, on one
// model that both methods solve and on one that only newton solves.
struct Process {
  int status = -1;
  std::string out, err;
};

class MethodOption : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("vorta-method-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Process Run(const std::string& args) {
    // The cd comes first so that relative names, out.txt as well as the loop.svg of the draw test,
    // land in the directory that TearDown removes.
    const std::string cmd =
        "cd '" + dir_.string() + "' && '" VORTA_BINARY "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    Process p;
    // std::system returns a wait status, not the exit code, so the code has to be unpacked from
    // it. An abnormal end gives -1, which matches no status expected here.
    p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    p.out = Read(dir_ / "out.txt");
    p.err = Read(dir_ / "err.txt");
    return p;
  }
  // The quotes are for the shell, so a source directory with blanks in its path stays one
  // argument.
  static std::string Model(const std::string& name) {
    return "'" + std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/" + name + "'";
  }

 private:
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  fs::path dir_;
};

TEST_F(MethodOption, TheJsonDocumentNamesTheMethodGiven) {
  const Process plain = Run("solve " + Model("LOOP.DAT") + " --json");
  const Process linear = Run("solve " + Model("LOOP.DAT") + " --json --method linear");
  const Process newton =
      Run("solve " + Model("LOOP.DAT") + " --json --method newton --tolerance 1e-6");
  // The statuses are asserted before any parsing because json::parse throws on text that is not
  // JSON, and the program's own message would then be lost.
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(linear.status, 0) << linear.err;
  ASSERT_EQ(newton.status, 0) << newton.err;
  EXPECT_FALSE(json::parse(plain.out).contains("method"));
  json doc = json::parse(linear.out);
  EXPECT_EQ(doc["method"], "linear");
  // With the one extra key taken out, the rest of the document must equal the plain run's.
  doc.erase("method");
  EXPECT_EQ(doc, json::parse(plain.out));  // the same run, the same figures
  const json n = json::parse(newton.out);
  EXPECT_EQ(n["method"], "newton");
  EXPECT_TRUE(n["converged"].get<bool>());
  EXPECT_LE(n["iterations"].get<int>(), 15);
  EXPECT_LE(n["max_imbalance"].get<double>(), 1e-6);
}

TEST_F(MethodOption, NewtonSolvesTheGridTheLinearMethodDoesNot) {
  EXPECT_EQ(Run("solve " + Model("GRID78.DAT") + " --json").status, 3);
  const Process newton = Run("solve " + Model("GRID78.DAT") + " --method newton");
  EXPECT_EQ(newton.status, 0) << newton.err;
  EXPECT_NE(newton.out.find("G78"), std::string::npos);  // the printed results report
}

TEST_F(MethodOption, EveryCommandThatSolvesTakesIt) {
  EXPECT_EQ(Run("check " + Model("LOOP.DAT") + " --solve --method newton").status, 0);
  EXPECT_EQ(
      Run("sweep " + Model("LOOP.DAT") + " --vary P1.diameter=6:8:2 --method newton --threads 1")
          .status,
      0);
  EXPECT_EQ(Run("draw " + Model("LOOP.DAT") + " --method newton -o loop.svg").status, 0);
}

TEST_F(MethodOption, AnUnknownMethodIsAUsageError) {
  const Process p = Run("solve " + Model("LOOP.DAT") + " --method gradient");
  EXPECT_EQ(p.status, 2);
  EXPECT_NE(p.err.find("--method"), std::string::npos) << p.err;
}

}  // namespace
}  // namespace vorta
