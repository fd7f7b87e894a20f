// `vorta sweep`: rows against separate `vorta solve --set` runs, the same bytes for any thread
// count, shards that make up the whole, case files, exit statuses and refusals.
#include "batch/study/sweep_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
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
using nlohmann::json;

std::string ModelPath(const std::string& name) {
  return std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/" + name;
}

// Binary mode keeps every byte as it is on disk. A file that cannot be opened reads as an empty
// string.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// getline gives no part after a final separator. That suits lines, where "a\n" is one line, but a
// row ending in a comma has one more empty cell, which is added back: "4,no," gives three parts.
// Empty text gives none.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) parts.push_back(part);
  if (!text.empty() && text.back() == by && by == ',') parts.push_back("");
  return parts;
}

struct SweepRun {
  int status = 0;
  std::string out, err;
};

// The options are taken by value so that the default model can be filled in without changing the
// caller's copy.
SweepRun Sweep(SweepOptions o) {
  if (o.batch.model.empty()) o.batch.model = ModelPath("LOOP.DAT");
  std::ostringstream out, err;
  SweepRun r;
  r.status = RunSweepCommand(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The whole cell must be a number: an empty cell or trailing characters fail the check, where a
// looser parser would accept a prefix.
double Number(const std::string& text) {
  double v = 0;
  const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
  return v;
}

// The result points into the given document and is valid only as long as that document lives. It
// is null when no element has the name.
const json* Named(const json& list, const char* key, const std::string& name) {
  for (const json& e : list)
    if (e[key] == name) return &e;
  return nullptr;
}

TEST(SweepCommand, RowsEqualSeparateSolveRunsWithTheSameSettings) {
  for (const SolveMethod method : {SolveMethod::Linear, SolveMethod::Newton}) {
    SCOPED_TRACE(SolveMethodName(method));
    SweepOptions o;
    o.batch.method = method;
    // The grid has 3 * 4 * 2 = 24 cases: flows 600, 750, 900, net flows 40, 60, 80, 100 and
    // diameters 3.5, 4.5.
    o.vary = {"PU1.rated-flow=600:900:3", "G.netflow=40:100:4", "P5.diameter=3.5:4.5:2"};
    // The report comes in two entries, each a comma list. The header below shows that their
    // columns follow one another in the order given.
    o.report = {"case,converged,iterations,C.pressure,H.head", "P1.flow,V2.flow,max-imbalance"};
    o.threads = 3;
    const SweepRun sweep = Sweep(o);
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const std::vector<std::string> lines = Split(sweep.out, '\n');
    ASSERT_EQ(lines.size(), 1u + 3 * 4 * 2);
    EXPECT_EQ(lines[0],
              "PU1.rated-flow [gpm],G.netflow [gpm],P5.diameter [in],case,converged,iterations,"
              "C.pressure [psig],H.head [psi],P1.flow [gpm],V2.flow [gpm],max-imbalance [gpm]");
    for (std::size_t i = 1; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      const std::vector<std::string> f = Split(lines[i], ',');
      ASSERT_EQ(f.size(), 11u);
      EXPECT_EQ(f[3], std::to_string(i));
      BatchOptions solve;
      solve.model = ModelPath("LOOP.DAT");
      solve.json = true;
      // The cells of the row are passed back as settings, so the printed text must carry the exact
      // value the case was solved with.
      solve.settings = {"PU1.rated-flow=" + f[0], "G.netflow=" + f[1], "P5.diameter=" + f[2]};
      solve.method = method;
      std::ostringstream out, err;
      ASSERT_EQ(RunSolveCommand(solve, out, err), 0) << err.str();
      const json doc = json::parse(out.str());
      EXPECT_EQ(f[4], "yes");
      EXPECT_EQ(Number(f[5]), doc["iterations"].get<int>());
      // Doubles are compared for equality on purpose. Both commands must reach the same result to
      // the last bit, whatever thread solved the case, and both must print enough digits to read
      // it back.
      EXPECT_EQ(Number(f[6]), (*Named(doc["nodes"], "name", "C"))["pressure"].get<double>());
      EXPECT_EQ(Number(f[7]), (*Named(doc["nodes"], "name", "H"))["head"].get<double>());
      EXPECT_EQ(Number(f[8]), (*Named(doc["items"], "name", "P1"))["flow"].get<double>());
      EXPECT_EQ(Number(f[9]), (*Named(doc["items"], "name", "V2"))["flow"].get<double>());
      EXPECT_EQ(Number(f[10]), doc["max_imbalance"].get<double>());
    }
  }
}

TEST(SweepCommand, TheDefaultReportHasEveryNodePressure) {
  SweepOptions o;
  // A range of one value makes a single case. The solve below has no settings, so the test needs
  // 45 to be the cv of V1 in LOOP.DAT too.
  o.vary = {"V1.cv=45:45:1"};
  const SweepRun sweep = Sweep(o);
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::vector<std::string> lines = Split(sweep.out, '\n');
  ASSERT_EQ(lines.size(), 2u);
  // With no report given, the columns after the varied one are converged, iterations and the
  // pressure of each node. A cv has no unit, so its heading has no brackets.
  EXPECT_EQ(lines[0],
            "V1.cv,converged,iterations,S1.pressure [psig],S2.pressure [psig],Z.pressure [psig],"
            "B.pressure [psig],C.pressure [psig],D.pressure [psig],E.pressure [psig],"
            "F.pressure [psig],G.pressure [psig],H.pressure [psig]");
  BatchOptions solve;
  solve.model = ModelPath("LOOP.DAT");
  solve.json = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunSolveCommand(solve, out, err), 0);
  const json doc = json::parse(out.str());
  const std::vector<std::string> f = Split(lines[1], ',');
  // The order must match the header above: node k is read from cell 3 + k, after V1.cv, converged
  // and iterations.
  const char* nodes[] = {"S1", "S2", "Z", "B", "C", "D", "E", "F", "G", "H"};
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(Number(f[3 + k]), (*Named(doc["nodes"], "name", nodes[k]))["pressure"].get<double>());
}

TEST(SweepCommand, TheSameBytesForAnyNumberOfThreads) {
  SweepOptions o;
  o.vary = {"PU1.p100=70:76:5", "C.netflow=100:140:5", "V3.cv=20:40:6"};  // 150 cases
  o.report = {
      "case,converged,iterations,status,min-pressure,max-pressure,max-velocity,P3.velocity"};
  o.threads = 1;
  const SweepRun one = Sweep(o);
  ASSERT_EQ(one.status, 0) << one.err;
  // 5 * 5 * 6 = 150 rows and one header line.
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 151);
  // Neither 4 nor 7 divides 150, so the threads cannot all get the same number of cases. Comparing
  // the whole text also checks the order of the rows, not only their figures.
  for (int threads : {4, 7}) {
    o.threads = threads;
    EXPECT_EQ(Sweep(o).out, one.out) << threads << " threads";
  }
}

TEST(SweepCommand, ShardsConcatenatedHoldTheWholeSweep) {
  SweepOptions o;
  o.vary = {"PU2.rated-flow=250:350:5", "G.elevation=15:21:4"};  // 20 cases
  o.report = {"case,converged,D.pressure"};
  o.threads = 2;
  const SweepRun whole = Sweep(o);
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::string concatenated;
  // Of 20 cases, shard 1 holds 1, 4 up to 19 (seven), shard 2 holds 2, 5 up to 20 (seven) and
  // shard 3 holds 3, 6 up to 18 (six).
  for (int k = 1; k <= 3; ++k) {
    o.shard = std::to_string(k) + "/3";
    const SweepRun part = Sweep(o);
    ASSERT_EQ(part.status, 0) << part.err;
    concatenated += part.out;
  }
  // One header, then shard 1's cases 1, 4, 7 … and so on; in case order they are the whole.
  std::vector<std::string> lines = Split(concatenated, '\n');
  const std::vector<std::string> expected = Split(whole.out, '\n');
  // Equal line counts mean the header was not repeated by shards 2 and 3; two more headers would
  // give 23 lines instead of 21.
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_EQ(lines[0], expected[0]);
  // Makes sure the shards really interleave the cases. If they were plain consecutive blocks, the
  // sort below would prove nothing.
  EXPECT_NE(lines, expected);
  // The case number is the third cell, after the two varied columns. Comparing it as a number
  // matters, since as text "10" would sort before "2".
  auto caseNumber = [](const std::string& line) { return std::stol(Split(line, ',')[2]); };
  // Sorting starts at the second line because the header has no case number to convert.
  std::sort(lines.begin() + 1, lines.end(), [&](const std::string& a, const std::string& b) {
    return caseNumber(a) < caseNumber(b);
  });
  EXPECT_EQ(lines, expected);
}

TEST(SweepCommand, ACaseFileGivesTheRowsOfTheSameGrid) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const fs::path dir = fs::temp_directory_path() / ("vorta-cases-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The text mixes forms that must all be accepted: a heading with its unit and one without, CR LF
  // line ends, and a blank line that makes no case. The stream is a temporary, so the file is
  // closed before the sweep opens it.
  std::ofstream(dir / "cases.csv") << "PU1.rated-flow [gpm],G.netflow\r\n600,40\r\n600,100\r\n"
                                      "\r\n900,40\r\n900,100\r\n";
  SweepOptions grid;
  // The last range runs fastest, so the grid gives 600,40 then 600,100 then 900,40 then 900,100,
  // the order of the lines in the file.
  grid.vary = {"PU1.rated-flow=600:900:2", "G.netflow=40:100:2"};
  SweepOptions file;
  file.cases = (dir / "cases.csv").string();
  const SweepRun a = Sweep(grid), b = Sweep(file);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(b.status, 0) << b.err;
  // The headers are compared too, so the sweep must add the unit to G.netflow, which the file
  // names without one.
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(b.err, "");  // no progress line when standard error is no terminal
  fs::remove_all(dir);
}

TEST(SweepCommand, ACaseThatFailsOrDoesNotConvergeGetsItsStatusAndEmptyFigures) {
  SweepOptions o;
  // The range gives the diameters 0 and 4. The first is refused for its own case only, and the
  // second must still be solved.
  o.vary = {"P5.diameter=0:4:2"};
  o.report = {"converged,status,iterations,D.pressure,P5.flow"};
  const SweepRun failed = Sweep(o);
  // Status 3 tells that some case failed or did not converge, although every row was written. A
  // refused sweep gives 2 instead.
  EXPECT_EQ(failed.status, 3);
  // The second row is taken from the output itself, as its figures are not fixed here. What this
  // pins is the header, the whole failed row with its three empty cells, and that nothing follows
  // the second row.
  EXPECT_EQ(failed.out,
            "P5.diameter [in],converged,status,iterations,D.pressure [psig],P5.flow [gpm]\n"
            "0,failed,P5.diameter: a pipe's diameter must be more than 0,,,\n" +
                Split(failed.out, '\n')[2] + "\n");
  // A converged case has an empty status cell, hence the two commas after "yes".
  EXPECT_EQ(Split(failed.out, '\n')[2].rfind("4,yes,,", 0), 0u);

  // Two iterations are too few for the case that converged above, so the same row now shows the
  // other kind of failure.
  o.batch.maxIterations = 2;
  const SweepRun limited = Sweep(o);
  EXPECT_EQ(limited.status, 3);
  const std::string row = Split(limited.out, '\n')[2];
  EXPECT_EQ(row.rfind("4,no,NOT CONVERGED AT NODE ", 0), 0u) << row;
  // The iteration count is still given, but pressure and flow stay empty, so figures of an
  // unfinished solve cannot be taken for results.
  EXPECT_EQ(row.substr(row.size() - 4), ",2,,") << row;
}

TEST(SweepCommand, AModelThatDoesNotCompileIsRefusedOnce) {
  SweepOptions o;
  o.batch.model = ModelPath("NOINOUT.DAT");
  o.vary = {"P1.length=1:2:2"};
  const SweepRun r = Sweep(o);
  // A fault in the model itself gives status 1 and no output at all, rather than a header and one
  // failed row for each case.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("NO IN/OUTLETS"), std::string::npos) << r.err;
}

TEST(SweepCommand, RefusalsSayWhatIsWrongAndWriteNothing) {
  const fs::path dir =
      fs::temp_directory_path() / ("vorta-sweep-bad-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cases = (dir / "cases.csv").string();
  const std::string output = (dir / "out.csv").string();
  // The output file exists beforehand with known text, so each refusal can be shown to leave it
  // untouched.
  std::ofstream(dir / "out.csv") << "earlier\n";
  // An empty member means the option is not given. The first two rows cover a sweep with no source
  // of cases and one with both sources.
  const struct {
    std::vector<std::string> vary;
    std::string caseText;  // written to cases.csv and used when not empty
    std::vector<std::string> report;
    std::string shard;
    std::string message;
  } table[] = {
      {{},
       "",
       {},
       "",
       "vorta: a sweep takes its cases from --vary WHERE=FROM:TO:N (repeatable) "
       "or from --cases FILE.csv, one of the two\n"},
      {{"P1.length=1:2:2"},
       "P1.length\n1\n",
       {},
       "",
       "vorta: a sweep takes its cases from --vary WHERE=FROM:TO:N (repeatable) or from --cases "
       "FILE.csv, one of the two\n"},
      {{"P1.length=1:2"},
       "",
       {},
       "",
       "vorta: --vary P1.length: '1:2' is not FROM:TO:N, for example 6:10:5\n"},
      {{"P1.length=1:2:x"},
       "",
       {},
       "",
       "vorta: --vary P1.length: the number of values 'x' is not a whole number from 1\n"},
      {{"P9.length=1:2:2"}, "", {}, "", "vorta: --vary P9.length: no item P9\n"},
      {{"P1.cv=1:2:2"},
       "",
       {},
       "",
       "vorta: --vary P1.cv: P1 is a pipe: its fields are diameter, length, roughness\n"},
      {{"P1.length=1:2:2"},
       "",
       {"C.pressure,N9.pressure"},
       "",
       "vorta: --report N9.pressure: no node N9\n"},
      {{"P1.length=1:2:2"},
       "",
       {"V1.velocity"},
       "",
       "vorta: --report V1.velocity: only a pipe has a velocity\n"},
      {{"P1.length=1:2:2"},
       "",
       {"speed"},
       "",
       "vorta: --report speed: no figure speed (case, converged, status, iterations, "
       "max-imbalance, min-pressure, max-pressure, max-velocity, NODE.pressure, NODE.head, "
       "ITEM.flow, ITEM.velocity)\n"},
      {{"P1.length=1:2:2"},
       "",
       {},
       "0/2",
       "vorta: --shard 0/2: a shard is K/N with K from 1 to N, e.g. 2/8\n"},
      {{},
       "P1.length,C.netflow\n1,2\n3\n",
       {},
       "",
       "vorta: " + cases + " line 3: 1 values, the header names 2\n"},
      {{},
       "P1.length\n1\nx\n",
       {},
       "",
       "vorta: " + cases + " line 3, P1.length: 'x' is not a number\n"},
      {{}, "P1.length\n", {}, "", "vorta: " + cases + ": no cases after the header line\n"},
      {{}, "P9.length\n1\n", {}, "", "vorta: " + cases + ": column P9.length: no item P9\n"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.message);
    SweepOptions o;
    o.vary = c.vary;
    o.report = c.report;
    o.shard = c.shard;
    o.output = output;
    // The case file of an earlier row may still be on disk, but the sweep does not see it unless
    // this row sets its path.
    if (!c.caseText.empty()) {
      std::ofstream(cases, std::ios::trunc) << c.caseText;
      o.cases = cases;
    }
    const SweepRun r = Sweep(o);
    EXPECT_EQ(r.status, 2);
    // The whole of standard error is compared, so a refusal must be exactly one message with no
    // progress or second fault after it.
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Slurp(output), "earlier\n");
  }
  SweepOptions missing;
  missing.cases = (dir / "none.csv").string();
  EXPECT_EQ(Sweep(missing).err,
            "vorta: cannot read case file " + missing.cases + ": No such file or directory\n");
  // Only the sweep's own file is left in the directory: no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  fs::remove_all(dir);
}

TEST(SweepCommand, AnOutputFileHoldsTheRowsOfStandardOutput) {
  const fs::path dir =
      fs::temp_directory_path() / ("vorta-sweep-out-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  SweepOptions o;
  o.vary = {"C.netflow=100:140:3"};
  const SweepRun toStdout = Sweep(o);
  o.output = (dir / "study.csv").string();
  const SweepRun toFile = Sweep(o);
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(Slurp(o.output), toStdout.out);
  // A new file is as readable as any other the umask allows, not private to the sweep.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // Removing the first output makes the next run create a new file, since an existing one would
  // keep its mode. Under umask 022 the usual creation mode 0666 becomes 0644. The umask belongs to
  // the whole process, so it is put back right after the run.
  fs::remove(o.output);
  ::umask(022);
  EXPECT_EQ(Sweep(o).status, 0);
  ::umask(mask);
  EXPECT_EQ(fs::status(o.output).permissions(), fs::perms(0644));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

// The program as a script calls it; standard error, no terminal here, gets no progress line.
TEST(SweepCommand, AsAProcess) {
  const fs::path dir =
      fs::temp_directory_path() / ("vorta-sweep-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The shell changes into the test directory first, so the relative names of the output file,
  // out.txt and err.txt all end up there. The result is -1 when the shell did not exit normally,
  // which no expected status equals.
  auto run = [&dir](const std::string& args) {
    const std::string cmd = "cd '" + dir.string() + "' && '" VORTA_BINARY "' sweep '" +
                            ModelPath("LOOP.DAT") + "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run("--vary C.netflow=100:140:3 --vary V3.cv=20:40:2 --report case,D.pressure "
                "--threads 2 --shard 1/2 -o part1.csv --set PU1.p100=74 --tolerance 0.05 "
                "--max-iterations 500"),
            0)
      << Slurp(dir / "err.txt");
  EXPECT_EQ(Slurp(dir / "out.txt"), "");
  EXPECT_EQ(Slurp(dir / "err.txt"), "");
  const std::vector<std::string> lines = Split(Slurp(dir / "part1.csv"), '\n');
  // Three flows times two cvs make six cases; shard 1/2 holds cases 1, 3 and 5, so there are three
  // rows and a header.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "C.netflow [gpm],V3.cv,case,D.pressure [psig]");
  // The second --vary runs fastest: cases 1 and 2 have flow 100, and case 3 is the first with 120
  // and cv 20 again.
  EXPECT_EQ(lines[2].rfind("120,20,3,", 0), 0u) << lines[2];
  // Faults on the command line give the same status 2 as the refusals of the sweep itself.
  EXPECT_EQ(run("--vary C.netflow=1:2:2 --threads 0"), 2);
  EXPECT_EQ(run("--vary C.netflow=1:2:2 --bogus"), 2);
  fs::remove_all(dir);
}

TEST(SweepCommand, OnATerminalAProgressLineCountsTheCases) {
  SweepOptions o;
  o.vary = {"C.netflow=100:140:3", "V3.cv=20:40:2"};
  // Set by hand because the error stream is a string here, not a terminal. Of the six cases, shard
  // 1/2 holds three, so the count must end at 3/3 and not at 6.
  o.progress = true;
  o.shard = "1/2";
  const SweepRun r = Sweep(o);
  EXPECT_EQ(r.status, 0);
  // Redrawn in place; the last drawing counts every case of the shard, then the line ends.
  EXPECT_EQ(r.err.rfind("\rvorta sweep: 3/3 cases, "), r.err.rfind('\r')) << r.err;
  EXPECT_NE(r.err.find(" left"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.back(), '\n');
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

// SIGTERM (or Ctrl-C, SIGHUP) in the middle of a sweep: the process ends by that signal and
// leaves neither the output file nor its temporary file.
TEST(SweepCommand, AStoppedSweepLeavesNoFileBehind) {
  const fs::path dir =
      fs::temp_directory_path() / ("vorta-sweep-term-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Ten million cases keep the sweep busy well beyond the one second before the signal. The
  // shell's wait reports a process ended by a signal as 128 plus its number, so SIGTERM (15) gives
  // 143. It is written to a file because the shell itself ends with the status of echo.
  const std::string cmd = "cd '" + dir.string() + "' && { '" VORTA_BINARY "' sweep '" +
                          ModelPath("BENCH100.DAT") +
                          "' --vary PH11.diameter=6:10:10000000 --threads 2 -o out.csv 2>err.txt & "
                          "pid=$!; sleep 1; kill -TERM $pid; wait $pid; echo $? >status.txt; }";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(Slurp(dir / "status.txt"), "143\n") << Slurp(dir / "err.txt");
  EXPECT_FALSE(fs::exists(dir / "out.csv"));
  // Counting the entries finds a leftover temporary file without knowing its name.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
            2);  // err, status
  fs::remove_all(dir);
}

TEST(SweepCommand, SetAppliesToEveryCase) {
  SweepOptions o;
  o.vary = {"C.netflow=100:140:3"};
  o.report = {"D.pressure"};
  o.batch.settings = {"V3.cv=40"};
  const SweepRun set = Sweep(o);
  ASSERT_EQ(set.status, 0);
  o.batch.settings = {};
  // The second sweep sets the same cv through a range of one value, which adds a column but no
  // cases.
  o.vary.push_back("V3.cv=40:40:1");
  const SweepRun varied = Sweep(o);
  // The same figures: each row of the second holds the extra column of V3.cv.
  const std::vector<std::string> a = Split(set.out, '\n'), b = Split(varied.out, '\n');
  ASSERT_EQ(a.size(), b.size());
  // D.pressure is cell 1 after one varied column and cell 2 after two.
  for (std::size_t i = 1; i < a.size(); ++i) EXPECT_EQ(Split(a[i], ',')[1], Split(b[i], ',')[2]);
}

// A case file from elsewhere: a byte-order mark (column "\xEF\xBB\xBFP12.diameter: no item ?P12") and
// CR-only line ends ("no cases after the header line") are read as the text they are; a NUL
// byte ("'' is not a number") and a huge field (echoed whole) are refused with a message that
// names them, the field cut.
TEST(SweepCommand, ACaseFileIsReadAsTextAndItsFaultsAreNamed) {
  const fs::path dir =
      fs::temp_directory_path() / ("vorta-cases-text-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cases = (dir / "cases.csv").string();
  SweepOptions reference;
  reference.vary = {"G.netflow=40:100:2"};
  const SweepRun expected = Sweep(reference);
  ASSERT_EQ(expected.status, 0) << expected.err;
  // An x or G is put before the digits in the table, so the field is no number and the column no
  // known node. The messages show 40 characters, that first letter and 39 sevens, and then three
  // dots.
  const std::string huge(100000, '7');
  // The NUL text needs an explicit length, since a plain C string would end before the NUL: 10 + 3
  // + 2 = 15 characters reach just past it. The literal is split there because "\000" would be
  // read as one octal escape. The hex escapes of the byte-order mark end only because G is not a
  // hex digit.
  const struct {
    const char* name;
    std::string text;
    std::string message;  // empty: the rows of the reference
  } table[] = {
      {"byte-order mark", "\xEF\xBB\xBFG.netflow\n40\n100\n", ""},
      {"CR-only line ends", "G.netflow\r40\r100\r", ""},
      {"CR LF line ends", "G.netflow\r\n40\r\n100\r\n", ""},
      {"NUL byte",
       std::string("G.netflow\n40\n1\0"
                   "00\n",
                   15),
       "vorta: " + cases + " line 3: a NUL byte; a case file is text\n"},
      {"huge field", "G.netflow\n40\nx" + huge + "\n",
       "vorta: " + cases + " line 3, G.netflow: 'x" + huge.substr(0, 39) +
           "...' is not a number\n"},
      {"huge column", "G" + huge + ".netflow\n40\n",
       "vorta: " + cases + ": column G" + huge.substr(0, 39) + "...: no node G" +
           huge.substr(0, 39) + "...\n"},
      {"control characters", "G.netflow\n40\n\x1b[2J\n",
       "vorta: " + cases + " line 3, G.netflow: '?[2J' is not a number\n"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    std::ofstream(cases, std::ios::binary | std::ios::trunc) << c.text;
    SweepOptions o;
    o.cases = cases;
    const SweepRun r = Sweep(o);
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, expected.out);
    } else {
      EXPECT_EQ(r.status, 2);
      // In the control character row the escape byte must come out as a question mark, so a
      // message cannot send commands to the terminal that shows it.
      EXPECT_EQ(r.err, c.message);
      EXPECT_EQ(r.out, "");
    }
  }
  fs::remove_all(dir);
}

// A FIFO with no writer made --cases wait for ever; /dev/zero was read until memory ran out
// ("no header line"). Only a regular file is read, without waiting, and the message says why.
TEST(SweepCommand, ACaseFileThatIsNotARegularFileIsRefusedAtOnce) {
  const fs::path dir =
      fs::temp_directory_path() / ("vorta-cases-fifo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const std::string& path : {(dir / "fifo").string(), std::string("/dev/zero")}) {
    // The sweep runs as its own process under timeout, so a read that never ends is stopped after
    // ten seconds and fails the status check, instead of hanging the whole test program.
    const std::string cmd = "timeout 10 '" VORTA_BINARY "' sweep '" + ModelPath("LOOP.DAT") +
                            "' --cases '" + path + "' >'" + (dir / "out.txt").string() + "' 2>'" +
                            (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << path;
    EXPECT_EQ(Slurp(dir / "err.txt"),
              "vorta: cannot read case file " + path +
                  ": not a regular file (a FIFO, a device or a socket is not read)\n");
  }
  fs::remove_all(dir);
}

// -o replaced a FIFO, a device, a link and a link loop by a regular file with status 0, a
// refused target was found only after every case was solved, and "cannot write T" gave no
// reason. The target is now checked before the first case, as every writer checks it.
TEST(SweepCommand, TheOutputTargetIsCheckedBeforeTheFirstCase) {
  const fs::path dir =
      fs::temp_directory_path() / ("vorta-sweep-targets-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // A link can be made before its target exists, so the two links can point at each other.
  // Following either one never ends, and the system reports that as too many levels.
  fs::create_symlink(dir / "loop-b", dir / "loop-a");
  fs::create_symlink(dir / "loop-a", dir / "loop-b");
  const struct {
    std::string target;
    const char* reason;
  } refused[] = {
      {(dir / "fifo").string(), "not a regular file"},
      {"/dev/null", "not a regular file"},
      {(dir / "loop-a").string(), "Too many levels of symbolic links"},
      {(dir / "none" / "out.csv").string(), "No such file or directory"},
      {dir.string(), "a directory"},
  };
  for (const auto& c : refused) {
    SweepOptions o;
    o.vary = {"G.netflow=40:100:2"};
    o.output = c.target;
    o.progress = true;  // a case solved would draw the progress line
    const SweepRun r = Sweep(o);
    EXPECT_EQ(r.status, 2) << c.target;
    EXPECT_EQ(r.err, "vorta: cannot write " + c.target + ": " + c.reason + "\n");
  }
  // A refused target must also be left as it was. is_symlink looks at the link itself and does not
  // follow it, so it works on the loop.
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));

  // A link is written through and stays a link; the file keeps its mode.
  std::ofstream(dir / "real.csv") << "old";
  ::chmod((dir / "real.csv").c_str(), 0600);
  // The link text is relative, so it is resolved against the directory of the link and not the
  // working directory of the test.
  fs::create_symlink("real.csv", dir / "link.csv");
  SweepOptions o;
  o.vary = {"G.netflow=40:100:2"};
  o.output = (dir / "link.csv").string();
  const SweepRun r = Sweep(o);
  EXPECT_EQ(r.status, 0) << r.err;
  // Renaming a finished file onto the link's own path would replace the link by a regular file;
  // this shows that the target was written instead.
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  SweepOptions toStdout;
  toStdout.vary = o.vary;
  EXPECT_EQ(Slurp(dir / "real.csv"), Sweep(toStdout).out);
  // The mode 0600 was set on the old file. A newly created file would normally take its mode from
  // the umask, as the test of the output file shows.
  EXPECT_EQ(fs::status(dir / "real.csv").permissions(), fs::perms(0600));
  fs::remove_all(dir);
}

// A signal in the first milliseconds of a sweep left its temporary file: the handlers were set
// only after the file was made. Signals sent at many moments of the start leave nothing behind.
TEST(SweepCommand, ASignalAtTheStartLeavesNoTemporaryFile) {
  const fs::path dir =
      fs::temp_directory_path() / ("vorta-sweep-early-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The delay puts the last digit of d before its first: d = 12 sleeps 0.0021 s and d = 39 sleeps
  // 0.0093 s. The 40 rounds thus give 40 different moments from 0 to 9.3 ms. The closing true
  // hides the status of the last wait, which reports the killed process.
  const std::string cmd =
      "cd '" + dir.string() + "' && for d in $(seq 0 39); do '" VORTA_BINARY "' sweep '" +
      ModelPath("LOOP.DAT") +
      "' --vary G.netflow=1:100:1000000 -o out.csv 2>/dev/null & pid=$!; "
      "sleep 0.00$((d % 10))$((d / 10)); kill -TERM $pid; wait $pid; done; true";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().string());
  // The message operand is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(left.empty()) << left.front();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vorta
