// --set on the batch commands: a setting solves and lists as the same value typed into the model
// file does; a bad one stops the command with status 2 before anything is solved or written.
#include "batch/common/model_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/common/batch_commands.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Checks settings by comparison: a command run on LOOP.DAT with a setting must give the same
// status, messages and output as the command run without it on a copy whose text was edited to the
// same value. RunCommand calls the command functions directly with string streams, while Typed
// makes the edited copy in the fixture's directory. Refused settings are checked by their exact
// message and by the empty output. The last test starts the real program through the shell, to
// cover the parsing of the options as well.
const std::string kLoop = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/LOOP.DAT";

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CommandRun {
  int status = 0;
  std::string out, err;
};

using Command = ExitStatus (*)(const BatchOptions&, std::ostream&, std::ostream&);

// Each call builds its own BatchOptions and streams, so no setting or output carries over from one
// run to the next.
CommandRun RunCommand(Command command, const std::string& model, std::vector<std::string> settings,
                      bool json = false) {
  BatchOptions o;
  o.model = model;
  o.settings = std::move(settings);
  o.json = json;
  std::ostringstream out, err;
  CommandRun r;
  r.status = command(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

class ModelSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorta-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // LOOP.DAT with `from` replaced by `to`, as a file of its own.
  std::string Typed(const std::string& from, const std::string& to) {
    // Only the first match is replaced, so `from` must be long enough to be found first in the
    // intended line. A text that is not found is reported with EXPECT, since ASSERT cannot be used
    // in a function that returns a value, and the check before the replace avoids the exception
    // that a position of npos would throw.
    std::string text = Slurp(kLoop);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    // The name is fixed, so a second call overwrites the first copy: use the returned path before
    // calling again.
    const fs::path path = dir_ / "TYPED.DAT";
    // The unnamed stream is closed at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  fs::path dir_;
};

TEST_F(ModelSettings, SolveAndListAsIfTheValueWereTypedIntoTheFile) {
  // The last number of the P1 line is roughness divided by diameter, so a new diameter changes two
  // fields. At 8 the file holds 1.875e-05, a roughness of 0.00015; at 10 the same roughness is
  // 1.5e-05. Setting the roughness to 0.0004 at diameter 8 gives 5e-05.
  const struct {
    const char* setting;
    const char* from;
    const char* to;
  } cases[] = {
      {"P1.diameter=10", "\"P1\",\"B\",\"C\",8,1200,1.875e-05",
       "\"P1\",\"B\",\"C\",10,1200,1.5e-05"},
      {"P1.roughness=0.0004", "\"P1\",\"B\",\"C\",8,1200,1.875e-05",
       "\"P1\",\"B\",\"C\",8,1200,5e-05"},
      {"V3.cv=40", "\"V3\",\"C\",\"F\",25,", "\"V3\",\"C\",\"F\",40,"},
      {"PU2.p100=30", "35,33,27,16,300", "35,33,30,16,300"},
      {"PU1.rated-flow=700", "90,85,72,50,800", "90,85,72,50,700"},
      {"T2.pressure=12", "\"T2\",\"\",\"S2\",8,", "\"T2\",\"\",\"S2\",12,"},
      {"G.netflow=90", "\"G\",18,60", "\"G\",18,90"},
      {"C.elevation=28", "\"C\",25,120", "\"C\",28,120"},
      {"liquid.viscosity=3", "62.37,1.1,", "62.37,3,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    const std::string typed = Typed(c.from, c.to);
    for (Command command : {&RunSolveCommand, &RunListCommand}) {
      const CommandRun set = RunCommand(command, kLoop, {c.setting});
      const CommandRun file = RunCommand(command, typed, {});
      EXPECT_EQ(set.status, file.status);
      EXPECT_EQ(set.err, file.err);
      EXPECT_EQ(set.out, file.out);
      // Without this a case would also pass if its value had no effect on the output, as the two
      // runs compared above would then be equal whether or not the setting was applied.
      EXPECT_NE(set.out, RunCommand(command, kLoop, {}).out) << "the setting changes nothing";
    }
  }
}

TEST_F(ModelSettings, SettingsApplyInTheOrderGiven) {
  // The same property is set twice, and the file to match holds only 41: the later setting wins.
  const CommandRun run = RunCommand(RunListCommand, kLoop, {"V3.cv=40", "V3.cv=41"});
  EXPECT_EQ(run.out, RunCommand(RunListCommand,
                                Typed("\"V3\",\"C\",\"F\",25,", "\"V3\",\"C\",\"F\",41,"), {})
                         .out);
}

TEST_F(ModelSettings, ABadSettingStopsTheCommandBeforeAnythingIsSolved) {
  for (Command command : {&RunSolveCommand, &RunListCommand}) {
    // The first setting is good and the second names an item the model does not have. One bad
    // setting is enough to stop the command, and the good one before it leaves no output.
    const CommandRun run = RunCommand(command, kLoop, {"P1.length=900", "P9.diameter=8"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vorta: --set P9.diameter: no item P9\n");
    EXPECT_EQ(run.out, "");
  }
  // With JSON asked for, the error is also a document on the output stream, and its text lacks the
  // "vorta: " that starts the message on the error stream.
  const CommandRun json = RunCommand(RunSolveCommand, kLoop, {"P1.diameter=x"}, true);
  EXPECT_EQ(json.status, 2);
  EXPECT_EQ(nlohmann::json::parse(json.out)["error"], "--set P1.diameter: 'x' is not a number");
}

// --set P1.roughness=-1 was refused by the solve as "REL. ROUGHNESS = -0.125", another number in
// another unit than the one typed: the setting is refused naming itself as typed, before
// anything is solved or listed.
TEST_F(ModelSettings, AValueOutOfTheSolvesRangeIsRefusedAsTyped) {
  // Each message quotes the setting as typed, then the value it leads to in the model. For the
  // first, P1 has diameter 8, so -1 / 8 = -0.125. The other two are just a power of ten or a
  // factor of two past a limit: 0.0001 against 0.001, and 2E+06 against 1E+06.
  const struct {
    const char* setting;
    const char* message;
  } cases[] = {
      {"P1.roughness=-1",
       "vorta: --set P1.roughness=-1: out of the range a solve accepts: it gives REL. ROUGHNESS = "
       "-0.125, which must lie from 0 to 1\n"},
      {"P1.diameter=1e-4",
       "vorta: --set P1.diameter=1e-4: out of the range a solve accepts: it gives DIAMETER = "
       "0.0001 IN, which must be 0 or lie from 0.001 to 10000\n"},
      {"C.elevation=2e6",
       "vorta: --set C.elevation=2e6: out of the range a solve accepts: it gives ELEVATION = "
       "2E+06 FT, which must be 0 or lie from -1E+06 to 1E+06\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    for (Command command : {&RunSolveCommand, &RunListCommand}) {
      const CommandRun run = RunCommand(command, kLoop, {c.setting});
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, c.message);
      EXPECT_EQ(run.out, "");
    }
  }
}

// The program as a script calls it: --set anywhere among the options, repeated, and the model
// file keeps its bytes.
TEST_F(ModelSettings, AsAProcess) {
  const fs::path model = dir_ / "LOOP.DAT";
  // The program works on a copy, so the check that the model file keeps its bytes never puts the
  // source tree's own file at risk.
  fs::copy_file(kLoop, model);
  const std::string before = Slurp(model);
  auto run = [this](const std::string& args) {
    const std::string cmd =
        "cd '" + dir_.string() + "' && '" VORTA_BINARY "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run("solve --set V3.cv=40 LOOP.DAT --set PU1.p100=75 --json"), 0)
      << Slurp(dir_ / "err.txt");
  // Read now, because the next run writes to the same out.txt.
  const std::string set = Slurp(dir_ / "out.txt");
  Typed("\"V3\",\"C\",\"F\",25,", "\"V3\",\"C\",\"F\",40,");
  const std::string typed = Slurp(dir_ / "TYPED.DAT");
  // The second edit is made by hand because another call to Typed would start again from LOOP.DAT
  // and lose the V3 value. It swaps the 8 characters 90,85,72 for 90,85,75, which is PU1.p100=75.
  // The text was read into `typed` beforehand, since opening the file for writing empties it.
  std::ofstream(dir_ / "TYPED.DAT", std::ios::binary)
      << typed.substr(0, typed.find("90,85,72")) << "90,85,75"
      << typed.substr(typed.find("90,85,72") + 8);
  ASSERT_EQ(run("solve TYPED.DAT --json"), 0);
  EXPECT_EQ(set, Slurp(dir_ / "out.txt"));
  EXPECT_EQ(Slurp(model), before);

  EXPECT_EQ(run("list LOOP.DAT --set X.elevation=1"), 2);
  EXPECT_EQ(Slurp(dir_ / "err.txt"), "vorta: --set X.elevation: no node X\n");
  // Here --set is the last word and has no value after it, which is also a usage error.
  EXPECT_EQ(run("solve LOOP.DAT --set"), 2);
  EXPECT_EQ(Slurp(model), before);
}

}  // namespace
}  // namespace vorta
