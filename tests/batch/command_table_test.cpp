// The command table: a mistyped command finds the one meant, and the program's dispatch, help
// and usage errors come from the table.
#include "batch/command_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/picture_checks.h"

namespace vorta {
namespace {

using testing::RunCommand;

TEST(CommandTable, NamesAreUniqueAndFound) {
  for (const BatchCommand& c : BatchCommands()) {
    EXPECT_EQ(FindBatchCommand(c.name), &c) << c.name;
    EXPECT_NE(std::string(c.summary), "") << c.name;
  }
  EXPECT_EQ(FindBatchCommand("help"), nullptr);  // the program's own word, not a command
  EXPECT_EQ(FindBatchCommand("Solve"), nullptr);
  EXPECT_EQ(FindBatchCommand(""), nullptr);
}

TEST(CommandTable, AMistypedCommandFindsTheOneMeant) {
  struct Case {
    const char* typed;
    const char* meant;  // nullptr: none is near enough
  } cases[] = {
      {"slove", "solve"},     // two letters swapped
      {"solv", "solve"},      // one left out
      {"sollve", "solve"},    // one added
      {"chek", "check"},      // one left out
      {"reprot", "report"},   // swapped
      {"exprot", "export"},   // swapped
      {"imprt", "import"},    // left out
      {"sweeep", "sweep"},    // added
      {"lst", "list"},        // left out
      {"drow", "draw"},       // changed
      {"recovr", "recover"},  // left out
      {"solve", "solve"},     // the name itself
      {"x", nullptr},         // one letter is no guess
      {"so", nullptr},        // two edits of a two-letter word are a different word
      {"optimise", nullptr}, {"", nullptr},
  };
  for (const Case& c : cases) {
    const BatchCommand* nearest = NearestBatchCommand(c.typed);
    if (c.meant == nullptr)
      EXPECT_EQ(nearest, nullptr) << c.typed << " gave " << nearest->name;
    else
      EXPECT_STREQ(nearest ? nearest->name : "(none)", c.meant) << c.typed;
  }
}

// The program as a user runs it.
TEST(CommandLine, HelpAndUnknownCommandsComeFromTheTable) {
  const std::string vorta = VORTA_BINARY;
  const auto help = RunCommand(vorta + " help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, RunCommand(vorta + " --help").out);
  for (const BatchCommand& c : BatchCommands()) {
    EXPECT_NE(help.out.find(std::string(c.name) + " "), std::string::npos) << c.name;
    EXPECT_NE(help.out.find(c.summary), std::string::npos) << c.name;
    const auto one = RunCommand(vorta + " help " + c.name);
    EXPECT_EQ(one.status, 0) << c.name;
    EXPECT_EQ(one.out, RunCommand(vorta + " " + c.name + " --help").out) << c.name;
    EXPECT_NE(one.out.find(std::string("Usage: ") + vorta + " " + c.name), std::string::npos);
  }

  struct Case {
    const char* args;
    const char* said;  // on standard error
  } cases[] = {
      {"slove x.dat",
       "vorta: slove is not a command; did you mean solve? (vorta help lists the "
       "commands)\n"},
      {"optimise x.dat", "vorta: optimise is not a command (vorta help lists the commands)\n"},
      {"help chek",
       "vorta: chek is not a command; did you mean check? (vorta help lists the "
       "commands)\n"},
      {"help solve list",
       "vorta: help takes one command at most (vorta help lists the commands)\n"},
      {"--printer P.PRN solve", "vorta: MODEL is required (vorta --help lists the options)\n"},
      {"--attrs solve x.dat",
       "vorta: --attrs is not an option of vorta solve (vorta --help lists "
       "the options)\n"},
  };
  for (const Case& c : cases) {
    const auto r = RunCommand(vorta + " " + c.args + " 2>&1 >/dev/null");
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, c.said) << c.args;
  }
}

}  // namespace
}  // namespace vorta
