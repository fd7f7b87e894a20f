// Case files: the header of WHERE names, the rows of values, and the faults named by line.
#include "core/study/case_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/study/case_sources.h"

namespace vorta {
namespace {

TEST(CaseFile, HeaderNamesWithUnitsQuotesAndBlanks) {
  std::istringstream in(
      "P1.diameter [in], \"N3.netflow\" ,liquid.viscosity\r\n"
      "6,100,1.1\r\n"
      "\r\n"
      " 8 , -2.5e1,\"2\"\n");
  // The name given here is only the label that begins the error messages; the text itself comes
  // from the stream.
  CaseFileReader reader(in, "cases.csv");
  std::vector<std::string> wheres;
  std::string error;
  ASSERT_TRUE(reader.ReadHeader(wheres, error)) << error;
  // The bracketed unit, the quotes, the blanks around a name and the carriage return are all left
  // out of the names.
  EXPECT_EQ(wheres, (std::vector<std::string>{"P1.diameter", "N3.netflow", "liquid.viscosity"}));
  std::vector<double> v;
  ASSERT_TRUE(reader.Next(v, error)) << error;
  EXPECT_EQ(v, (std::vector<double>{6, 100, 1.1}));
  // The blank line between the rows is skipped, not taken for a row with too few values.
  ASSERT_TRUE(reader.Next(v, error)) << error;
  EXPECT_EQ(v, (std::vector<double>{8, -25, 2}));
  EXPECT_FALSE(reader.Next(v, error));
  // Next returns false at the end of the file and on a fault alike; an empty error is what marks
  // the end.
  EXPECT_EQ(error, "");
}

TEST(CaseFile, FaultsNameTheLineAndColumn) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "cases.csv: no header line (it names a WHERE per column, e.g. P1.diameter,N3.netflow)"},
      {"\n\n",
       "cases.csv: no header line (it names a WHERE per column, e.g. P1.diameter,N3.netflow)"},
      {"P1.diameter,,N3.netflow\n1,2,3\n", "cases.csv line 1: column 2 has no name"},
      {"\"P1.diameter\n1\n", "cases.csv line 1: a quote is not closed"},
      {"P1.diameter,N3.netflow\n1,2\n3\n", "cases.csv line 3: 1 values, the header names 2"},
      {"P1.diameter,N3.netflow\n1,2,3\n", "cases.csv line 2: 3 values, the header names 2"},
      {"P1.diameter,N3.netflow\n\n1,abc\n", "cases.csv line 3, N3.netflow: 'abc' is not a number"},
      {"P1.diameter\n1\n\"2\n", "cases.csv line 3: a quote is not closed"},
      {"P1.diameter\n1e999\n", "cases.csv line 2, P1.diameter: '1e999' is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    CaseFileReader reader(in, "cases.csv");
    std::vector<std::string> wheres;
    std::vector<double> v;
    std::string error;
    // Rows are read until the first fault or the end, so error holds the header's fault or that of
    // the first bad row.
    if (reader.ReadHeader(wheres, error))
      while (reader.Next(v, error)) {}
    EXPECT_EQ(error, c.error);
  }
}

TEST(CaseFile, AShardReadsEveryNthLine) {
  std::istringstream in("A.x\n1\n2\n3\n4\n5\n");
  CaseFileReader reader(in, "cases.csv");
  std::vector<std::string> wheres;
  std::string error;
  ASSERT_TRUE(reader.ReadHeader(wheres, error));
  // This is the second shard of two: it takes rows 2 and 4 and passes over 1, 3 and 5.
  FileCases cases(reader, Shard{2, 2});
  std::vector<double> v;
  long number = 0;
  ASSERT_TRUE(cases.Next(v, number, error));
  // The number is the row's place in the whole file, counted from 1 after the header, not its
  // place in the shard.
  EXPECT_EQ(number, 2);
  EXPECT_EQ(v[0], 2);
  ASSERT_TRUE(cases.Next(v, number, error));
  EXPECT_EQ(number, 4);
  EXPECT_FALSE(cases.Next(v, number, error));
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace vorta
