/*
 * Times whole command lines by spawning them as child processes in rounds, then reduces each
 * command's runs to one figure. MeasureProcessRounds builds the command list, passes it through
 * Spawn round by round and sorts the results only afterwards, so that between two spawns it does
 * little more than store a Run. A failed child shows as a negative time, not as an exception, and
 * costs only its own command the figure.
 */
#include "process_rounds.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace vorta::bench {
namespace {

namespace fs = std::filesystem;

struct Command {
  std::string name;
  std::vector<std::string> args;
};

struct Run {
  double seconds = -1;  // -1: the process did not end with status 0
  long faults = 0;
};

std::string Beside(const char* program) {
  // readlink writes no terminator; the zeroed buffer and the one byte held back supply it. If the
  // link cannot be read, the bare name is returned, which posix_spawn takes as a path and does not
  // look up in PATH.
  char self[PATH_MAX] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return program;
  return (fs::path(self).parent_path() / program).string();
}

double Now() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// One process, its output to /dev/null, timed from the spawn to its reaping; its page faults
// from the kernel's count for that child alone (wait4).
Run Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const double start = Now();
  pid_t pid = 0;
  const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Run run;
  if (started != 0) return run;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return run;
  const double end = Now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.seconds = end - start;
  run.faults = usage.ru_minflt + usage.ru_majflt;
  return run;
}

}  // namespace

std::map<std::string, ProcessFigure> MeasureProcessRounds(int rounds) {
  const std::string model = std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/BENCH100.DAT";
  const std::string vorta = Beside("vorta");
  std::vector<Command> commands = {
      {"vorta json", {vorta, "solve", model, "--json"}},
      {"vorta report", {vorta, "solve", model}},
  };
  std::string scratch;
  if (const char* runepanet = std::getenv("VORTA_RUNEPANET"); runepanet && *runepanet) {
    std::string templ = (fs::temp_directory_path() / "vorta-rounds-XXXXXX").string();
    if (::mkdtemp(templ.data()) != nullptr) {
      scratch = templ;
      const std::string inp = scratch + "/BENCH100.inp";
      // The export runs once, outside the timed rounds, and the third command joins only if it
      // ends with status 0.
      if (Spawn({vorta, "export", model, "-o", inp}).seconds >= 0)
        commands.push_back({"runepanet", {runepanet, inp, scratch + "/b.rpt", scratch + "/b.out"}});
    }
  }

  std::vector<std::vector<Run>> runs(commands.size());
  for (int r = 0; r < rounds; ++r)
    for (std::size_t i = 0; i < commands.size(); ++i) {
      // With three commands, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0, so the first place
      // passes from one to the next.
      const std::size_t c = (i + static_cast<std::size_t>(r)) % commands.size();
      runs[c].push_back(Spawn(commands[c].args));
    }
  // Removed only after the last round, since the third command reads its input from there.
  if (!scratch.empty()) fs::remove_all(scratch);

  std::map<std::string, ProcessFigure> figures;
  for (std::size_t c = 0; c < commands.size(); ++c) {
    std::vector<double> seconds;
    long faults = LONG_MAX;
    bool failed = false;
    for (const Run& run : runs[c]) {
      failed = failed || run.seconds < 0;
      seconds.push_back(run.seconds);
      faults = std::min(faults, run.faults);
    }
    // One failed run drops the command; zero rounds leave the list empty, and front() needs at
    // least one element.
    if (failed || seconds.empty()) continue;
    std::sort(seconds.begin(), seconds.end());
    // With an even count the median is the upper of the two middle values: four runs give index 2.
    figures[commands[c].name] = {seconds.front(), seconds[seconds.size() / 2], faults};
  }
  return figures;
}

}  // namespace vorta::bench
