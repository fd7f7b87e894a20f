/*
 * Checks how a network model becomes comma-separated text, how such text becomes a model again,
 * and how both travel to and from disk. The text tests compare exact bytes and whole models, and
 * feed malformed and hand-made variants to the parser. The disk tests work in a temporary folder
 * made anew for each test and check names, permissions, links, devices and failed writes. Two
 * sample models run through them: one with varied contents to save, and one standing for what was
 * in memory before a load. A failed load must leave the second as it was, and a failed save must
 * leave the earlier file as it was.
 */
#include "core/files/model_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "support/model_difference.h"
#include "app/error_window.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// The arguments follow the field order of Equipment, with the type second. In the file the type
// comes last, after the five data values, so the two orders must not be mixed up when a case is
// written.
Equipment Item(std::string name, int type, std::string up, std::string dn, double d1, double d2 = 0,
               double d3 = 0, double d4 = 0, double d5 = 0) {
  return Equipment{std::move(name), type, std::move(up), std::move(dn), d1, d2, d3, d4, d5};
}

// A model that uses every type, exponent-form numbers, negative values and awkward texts.
NetworkModel EveryKindModel() {
  NetworkModel m;
  AppendEquipment(m, Item("PUMP1", TypePump, "SUCT", "DISCH", 95.5, 90, 80, 60, 250));
  AppendEquipment(m, Item("P1", TypePipe, "DISCH", "J1", 6.07, 1200, 2.4711696869851e-05));
  AppendEquipment(m, Item("V1", TypeValve, "J1", "J2", 150, 77, 1.5e20));
  AppendEquipment(m, Item("OUT", TypeInOut, "J2", "TANK", -4.25, 0, 0, -2.5e-20));
  // The comma and the outer blanks survive only because texts are written in quotes. The item has
  // no type, so it counts among the equipment but in none of the four type counters.
  AppendEquipment(m, Item("A,B", TypeNone, " LEAD", "TRAIL ", 0));
  // The type counters are set by hand to match the appended items, because the parser compares
  // them with the records. Five items with counters adding up to four is still accepted, as the
  // fifth has no type.
  m.PipeCount = m.ValveCount = m.PumpCount = m.InOutCount = 1;
  AppendNode(m, Node{"SUCT", 12.5, -250});
  AppendNode(m, Node{"J1", -3, 0});
  AppendNode(m, Node{"TANK", 1e-7, 1234567.89});
  m.LiquidName = "WATER";
  m.LiquidDensity = 62.37;
  m.LiquidViscosity = 1.12;
  m.LiquidEntered = 1;
  return m;
}

// A model in memory before a load, recognisable field by field.
NetworkModel Earlier() {
  NetworkModel m;
  AppendEquipment(m, Item("OLD", TypePipe, "X", "Y", 4, 50, 0.0001));
  m.PipeCount = 1;
  AppendNode(m, Node{"X", 1, 2});
  m.LiquidName = "OIL";
  m.EngineerTitle = "ENGINEER";
  // Marks the model as compiled, so that a load can be seen to set the flag back to 1.
  m.NotCompiled = 0;
  return m;
}

TEST(ModelFileText, EmptyModelIsOneHeaderLine) {
  // The ten header items are the equipment and node counts, the four type counters, the liquid
  // flag, density, viscosity and the liquid's name. They are written even when nothing follows.
  EXPECT_EQ(ModelFileText(NetworkModel{}), "0,0,0,0,0,0,0,0,0,\"\"\r\n");
}

TEST(ModelFileText, PipeLineHasTheTypeLast) {
  NetworkModel m;
  AppendEquipment(m, Item("P1", TypePipe, "A", "B", 6, 100, 0.0001));
  m.PipeCount = 1;
  // Numbers drop the zero before the decimal point, unused data values are written as 0, and the
  // closing 1 is the pipe's type code.
  EXPECT_EQ(ModelFileText(m),
            "1,0,0,1,0,0,0,0,0,\"\"\r\n"
            "\"P1\",\"A\",\"B\",6,100,.0001,0,0,1\r\n");
}

TEST(ModelFileText, HeaderOrderAndNumberForms) {
  NetworkModel m = EveryKindModel();
  const std::string text = ModelFileText(m);
  // Five items and three nodes come first, then the four type counters and the liquid flag, all 1
  // here. Equal counters cannot show their order; the test with counters 1, 2, 3 and 4 does that.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "5,3,1,1,1,1,1,62.37,1.12,\"WATER\"");
  // Exponents are written with a sign and three digits, so 1.5e20 becomes 1.5E+020. Small values
  // that fit, such as 1e-7 below, are written out in plain decimals instead.
  EXPECT_NE(text.find("\"V1\",\"J1\",\"J2\",150,77,1.5E+020,0,0,2\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"OUT\",\"J2\",\"TANK\",-4.25,0,0,-2.5E-020,0,4\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"J1\",-3,0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"TANK\",.0000001,1234567.89\r\n"), std::string::npos);
}

TEST(ParseModelText, RoundTripGivesTheSameModel) {
  const NetworkModel saved = EveryKindModel();
  // Loading over a different model shows that old records and the old liquid are replaced, while
  // what the file does not carry stays.
  NetworkModel loaded = Earlier();
  Status err;
  ASSERT_TRUE((err = ParseModelText(ModelFileText(saved), loaded)).ok()) << err.text;
  EXPECT_EQ(loaded.EngineerTitle, "ENGINEER");  // titles are not in the file
  EXPECT_EQ(loaded.NotCompiled, 1);
  // The saved model has no title, so the one kept from before the load is removed before the two
  // are compared in full.
  loaded.EngineerTitle.clear();
  EXPECT_EQ(ModelDifference(loaded, saved),
            "");  // every slot, the cleared ones beyond the counts included
}

// Number text carries 16 significant digits: a computed ratio that needs 17 comes back as its
// 16-digit rounding.
TEST(ParseModelText, SeventeenDigitValuesComeBackRoundedTo16) {
  NetworkModel m;
  AppendEquipment(m, Item("P1", TypePipe, "A", "B", 6.07, 100, 0.00015 / 6.07));
  m.PipeCount = 1;
  const std::string text = ModelFileText(m);
  EXPECT_NE(text.find(",2.471169686985173E-005,"), std::string::npos) << text;
  NetworkModel loaded;
  Status err;
  ASSERT_TRUE((err = ParseModelText(text, loaded)).ok()) << err.text;
  // The literal has the 16 digits of the text, so the comparison can be exact. The unrounded ratio
  // differs by at most half a unit in the 16th digit, about 5e-21, which the tolerance of 1e-20
  // below covers.
  EXPECT_EQ(loaded.EquipmentTable[1].D3, 2.471169686985173e-05);
  EXPECT_NEAR(loaded.EquipmentTable[1].D3, 0.00015 / 6.07, 1e-20);
}

// The writer still words an infinity or a NaN that reached a model somehow; reading such a file
// back refuses it, naming the line and the field, instead of loading a model no solve can use.
TEST(ParseModelText, InfinitiesAndNaNAreRefusedWithTheirField) {
  NetworkModel m;
  AppendEquipment(m, Item("P", TypePipe, "A", "B", 2, 3, HUGE_VAL, -HUGE_VAL, std::nan("")));
  m.PipeCount = 1;
  NetworkModel loaded;
  Status err;
  EXPECT_FALSE((err = ParseModelText(ModelFileText(m), loaded)).ok());
  EXPECT_EQ(err.number, ErrBadFileData);
  EXPECT_EQ(err.text, "LINE 2: D3 NOT A FINITE NUMBER");
}

// A file written by hand with a different value in every item: each one lands in its own field
// (the four type counters in the order inlets/outlets, pipes, pumps, valves; the type code after
// the five data values), and the writer gives back the same bytes.
TEST(ParseModelText, ReadsEveryItemIntoItsOwnField) {
  // One inlet/outlet, two pipes, three pumps and four valves: the counters 1, 2, 3, 4 of the
  // header below are all different, so two swapped counters would be noticed.
  const int types[] = {TypeInOut, TypePipe,  TypePipe,  TypePump,  TypePump,
                       TypePump,  TypeValve, TypeValve, TypeValve, TypeValve};
  std::string text = "10,2,1,2,3,4,1,50.5,2.25,\"OIL\"\r\n";
  for (int i = 1; i <= 10; ++i) {
    const std::string n = std::to_string(i);
    text += "\"E" + n + "\",\"U" + n + "\",\"D" + n + "\"";
    // The value is ten times the item's number plus the field's position, so item 3 carries 31 to
    // 35 and item 10 carries 101 to 105. No number occurs twice among the data values, so a
    // misplaced one shows where it came from.
    for (int k = 1; k <= 5; ++k) text += "," + std::to_string(10 * i + k);
    text += "," + std::to_string(types[i - 1]) + "\r\n";
  }
  // The fractions are in the writer's own form, without a leading zero, as the last check expects
  // the same bytes back.
  text += "\"N1\",7,-8\r\n\"N2\",-.5,.25\r\n";

  // A larger model in memory before: none of its records may stay behind the loaded ones.
  NetworkModel m = Earlier();
  // Together with the item already there this makes 12 items, two more than the file holds; the
  // nodes below come to three against two.
  for (int i = 2; i <= 12; ++i)
    AppendEquipment(m, Item("OLD" + std::to_string(i), TypePipe, "X", "Y", 1));
  AppendNode(m, Node{"Y", 3, 4});
  AppendNode(m, Node{"Z", 5, 6});
  m.PipeCount = 12;
  Status err;
  ASSERT_TRUE((err = ParseModelText(text, m)).ok()) << err.text;
  EXPECT_EQ(m.EquipmentCount, 10);
  EXPECT_EQ(m.NodeCount, 2);
  EXPECT_EQ(m.InOutCount, 1);
  EXPECT_EQ(m.PipeCount, 2);
  EXPECT_EQ(m.PumpCount, 3);
  EXPECT_EQ(m.ValveCount, 4);
  EXPECT_EQ(m.LiquidEntered, 1);
  EXPECT_EQ(m.LiquidDensity, 50.5);
  EXPECT_EQ(m.LiquidViscosity, 2.25);
  EXPECT_EQ(m.LiquidName, "OIL");
  for (int i = 1; i <= 10; ++i) {
    const Equipment& e = m.EquipmentTable[i];
    const std::string n = std::to_string(i);
    EXPECT_EQ(e.EName, "E" + n);
    EXPECT_EQ(e.UpNode, "U" + n);
    EXPECT_EQ(e.DnNode, "D" + n);
    EXPECT_EQ(
        (std::vector<double>{e.D1, e.D2, e.D3, e.D4, e.D5}),
        (std::vector<double>{10.0 * i + 1, 10.0 * i + 2, 10.0 * i + 3, 10.0 * i + 4, 10.0 * i + 5}))
        << n;
    EXPECT_EQ(e.EType, types[i - 1]) << n;
  }
  EXPECT_EQ(m.NodeTable[1], (Node{"N1", 7, -8}));
  EXPECT_EQ(m.NodeTable[2], (Node{"N2", -0.5, 0.25}));
  // The slots behind the loaded records must be back in their initial state, not merely outside
  // the counts.
  EXPECT_EQ(m.EquipmentTable[11], Equipment{});
  EXPECT_EQ(m.EquipmentTable[12], Equipment{});
  EXPECT_EQ(m.NodeTable[3], Node{});
  EXPECT_EQ(ModelFileText(m), text);
}

// One text the parser must refuse, with the error number and the complete reason. The name also
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct Malformed {
  const char* name;
  std::string text;
  int number;
  const char* reason;
};

// Without this the test library would print the parameter as raw bytes in its messages.
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class RefusedFile : public testing::TestWithParam<Malformed> {};

TEST_P(RefusedFile, LeavesTheModelUntouched) {
  NetworkModel m = Earlier();
  Status err;
  EXPECT_FALSE((err = ParseModelText(GetParam().text, m)).ok());
  EXPECT_EQ(err.number, GetParam().number);
  EXPECT_EQ(err.text, GetParam().reason);
  // The reason is the problem's kind in words with its line (and its field, when named).
  EXPECT_EQ(err.code, StatusCode::FileRefused);
  const std::string where =
      "LINE " + std::to_string(err.line) + ": " + (err.part.empty() ? "" : err.part + " ");
  bool worded = false;
  // Tries each problem kind in turn, since the status does not hand over the kind itself. The loop
  // relies on the kinds being numbered without gaps from the first to the last named here; a kind
  // added outside that span would not be tried.
  for (int k = static_cast<int>(FileProblem::FileEndsEarly);
       k <= static_cast<int>(FileProblem::FileTooLarge); ++k)
    worded = worded || err.text == where + FileProblemText(static_cast<FileProblem>(k));
  EXPECT_TRUE(worded) << err.text;
  EXPECT_EQ(ModelDifference(m, Earlier()), "");

  // A model in its initial state (a batch command's) is parsed into directly: a failure part way
  // leaves it as it was all the same, its titles included.
  NetworkModel fresh;
  // The title is the one thing that sets this model apart from a new one, so a parser that resets
  // its target on failure is caught.
  fresh.ProjectTitle = "KEPT";
  NetworkModel expected = fresh;
  Status freshErr;
  EXPECT_FALSE((freshErr = ParseModelText(GetParam().text, fresh)).ok());
  EXPECT_EQ(freshErr.text, err.text);
  // Both comparisons are made: the first names a difference in its message, the second uses the
  // model's own equality.
  EXPECT_EQ(ModelDifference(fresh, expected), "");
  EXPECT_TRUE(fresh == expected);
}

// Promises one item, a pipe, and one node. A text built on it needs an equipment line and a node
// line to be complete; with either left out the file ends early.
const std::string kHeader1Pipe = "1,1,0,1,0,0,1,62.37,1.12,\"WATER\"\r\n";
const std::string kPipe = "\"P1\",\"A\",\"B\",6,100,.0001,0,0,1\r\n";

INSTANTIATE_TEST_SUITE_P(
    ModelFile, RefusedFile,
    testing::Values(
        Malformed{"Empty", "", ErrInputPastEnd, "LINE 1: FILE ENDS EARLY"},
        Malformed{"TruncatedHeader", "1,1,0,1,0,0\r\n", ErrInputPastEnd, "LINE 2: FILE ENDS EARLY"},
        Malformed{"TruncatedEquipmentLine",
                  kHeader1Pipe + "\"P1\",\"A\",\"B\",6,100\r\n\"A\",0,0\r\n", ErrTypeMismatch,
                  "LINE 3: NUMBER EXPECTED"},
        Malformed{"TruncatedNodeLine", kHeader1Pipe + kPipe + "\"A\",5", ErrInputPastEnd,
                  "LINE 3: FILE ENDS EARLY"},
        Malformed{"TextForNumber", "0,0,0,0,0,0,0,\"HEAVY\",1,\"OIL\"\r\n", ErrTypeMismatch,
                  "LINE 1: NUMBER EXPECTED"},
        Malformed{"WordForNumber", kHeader1Pipe + "\"P1\",\"A\",\"B\",SIX,100,0,0,0,1\r\n",
                  ErrTypeMismatch, "LINE 2: NUMBER EXPECTED"},
        Malformed{"NumberWithTail", "0,0,0,0,0,0,0,62.4LB,1,\"OIL\"\r\n", ErrTypeMismatch,
                  "LINE 1: NUMBER EXPECTED"},
        Malformed{"EmptyNumber", "0,0,,0,0,0,0,0,0,\"\"\r\n", ErrTypeMismatch,
                  "LINE 1: NUMBER EXPECTED"},
        Malformed{"Counter101", "101,0,0,0,0,0,0,0,0,\"\"\r\n", ErrBadFileData,
                  "LINE 1: COUNTER OUT OF RANGE"},
        Malformed{"Counter30000", "0,30000,0,0,0,0,0,0,0,\"\"\r\n", ErrBadFileData,
                  "LINE 1: COUNTER OUT OF RANGE"},
        Malformed{"NegativeCounter", "0,0,0,-1,0,0,0,0,0,\"\"\r\n", ErrBadFileData,
                  "LINE 1: COUNTER OUT OF RANGE"},
        Malformed{"HugeCounter", "1E300,0,0,0,0,0,0,0,0,\"\"\r\n", ErrBadFileData,
                  "LINE 1: COUNTER OUT OF RANGE"},
        Malformed{"NaNCounter", "NaN,0,0,0,0,0,0,0,0,\"\"\r\n", ErrBadFileData,
                  "LINE 1: COUNTER OUT OF RANGE"},
        Malformed{"CountersDisagree",
                  "1,1,0,0,1,0,1,62.37,1.12,\"WATER\"\r\n" + kPipe + "\"A\",0,0\r\n",
                  ErrBadFileData, "LINE 1: TYPE COUNTERS DISAGREE WITH RECORDS"},
        Malformed{"TypeOutOfRange",
                  kHeader1Pipe + "\"P1\",\"A\",\"B\",6,100,0,0,0,5\r\n\"A\",0,0\r\n",
                  ErrBadFileData, "LINE 2: ETYPE OUT OF RANGE"},
        Malformed{"LiquidFlag2", "0,0,0,0,0,0,2,0,0,\"\"\r\n", ErrBadFileData,
                  "LINE 1: LIQUIDENTERED NOT 0 OR 1"},
        Malformed{"StrayEndMarkInRecord", kHeader1Pipe + "\"P1\",\"A\",\"B\",6\x1a,100,0,0,0,1\r\n",
                  ErrInputPastEnd, "LINE 2: FILE ENDS EARLY"},
        Malformed{"OpenQuote", "0,0,0,0,0,0,0,0,0,\"WATER\r\n", ErrBadFileData,
                  "LINE 1: CLOSING QUOTE MISSING"},
        Malformed{"QuoteInUnquotedText", kHeader1Pipe + "P1,A\"X,B,6,100,0,0,0,1\r\n\"A\",0,0\r\n",
                  ErrBadFileData, "LINE 2: DOUBLE QUOTE INSIDE A TEXT"},
        Malformed{"JunkAfterQuote", "0,0,0,0,0,0,0,0,0,\"WATER\"X\r\n", ErrTypeMismatch,
                  "LINE 1: COMMA EXPECTED"},
        Malformed{"MoreRecordsThanCounted", kHeader1Pipe + kPipe + "\"A\",0,0\r\n\"B\",0,0\r\n",
                  ErrBadFileData, "LINE 4: DATA AFTER LAST RECORD"},
        // Values no model can hold: the line and the field are named.
        Malformed{"InfiniteDensity", "0,0,0,0,0,0,1,INF,1,\"OIL\"\r\n", ErrBadFileData,
                  "LINE 1: DENSITY NOT A FINITE NUMBER"},
        Malformed{"NaNViscosity", "0,0,0,0,0,0,1,62.37,nan,\"OIL\"\r\n", ErrBadFileData,
                  "LINE 1: VISCOSITY NOT A FINITE NUMBER"},
        Malformed{"OverflowingLength",
                  kHeader1Pipe + "\"P1\",\"A\",\"B\",6,1E+999,0,0,0,1\r\n\"A\",0,0\r\n",
                  ErrBadFileData, "LINE 2: D2 NOT A FINITE NUMBER"},
        Malformed{"InfiniteInletPressure",
                  "1,1,1,0,0,0,1,62.37,1.12,\"WATER\"\r\n\"IN\",\"\",\"A\",-Inf,0,0,0,0,4\r\n\"A\","
                  "0,0\r\n",
                  ErrBadFileData, "LINE 2: D1 NOT A FINITE NUMBER"},
        Malformed{"OverflowingNetFlow", kHeader1Pipe + kPipe + "\"A\",0,-1E400\r\n", ErrBadFileData,
                  "LINE 3: NET FLOW NOT A FINITE NUMBER"},
        Malformed{"InfiniteElevation", kHeader1Pipe + kPipe + "\"A\",+inf,0\r\n", ErrBadFileData,
                  "LINE 3: ELEVATION NOT A FINITE NUMBER"},
        // Names the 10-character fields could neither address, edit nor delete.
        Malformed{"LongItemName",
                  kHeader1Pipe + "\"PIPE_NUMBER1\",\"A\",\"B\",6,100,0,0,0,1\r\n\"A\",0,0\r\n",
                  ErrBadFileData, "LINE 2: NAME LONGER THAN 10 CHARACTERS"},
        Malformed{"LongUpstreamNode",
                  kHeader1Pipe + "\"P1\",\"A2345678901\",\"B\",6,100,0,0,0,1\r\n\"A\",0,0\r\n",
                  ErrBadFileData, "LINE 2: UPSTREAM NODE LONGER THAN 10 CHARACTERS"},
        Malformed{"LongDownstreamNode",
                  kHeader1Pipe + "P1,A,B2345678901,6,100,0,0,0,1\r\n\"A\",0,0\r\n", ErrBadFileData,
                  "LINE 2: DOWNSTREAM NODE LONGER THAN 10 CHARACTERS"},
        Malformed{"LongNodeName", kHeader1Pipe + kPipe + "\"JUNCTION_ONE\",0,0\r\n", ErrBadFileData,
                  "LINE 3: NODE NAME LONGER THAN 10 CHARACTERS"},
        Malformed{"LongLiquidName", "0,0,0,0,0,0,1,62.37,1.12,\"SALT WATER 3%\"\r\n",
                  ErrBadFileData, "LINE 1: LIQUID NAME LONGER THAN 10 CHARACTERS"},
        Malformed{"TrailingComma", "0,0,0,0,0,0,0,0,0,\"\",\r\n", ErrBadFileData,
                  "LINE 1: DATA AFTER LAST RECORD"}),
    [](const testing::TestParamInfo<Malformed>& tested) { return std::string(tested.param.name); });

// One text that must load, named like the refused ones. No expected result is stored, as all of
// them must give the same model.
struct Readable {
  const char* name;
  std::string text;
};

void PrintTo(const Readable& r, std::ostream* os) { *os << r.name; }

class ReadableFile : public testing::TestWithParam<Readable> {};

// Files the program did not write but that the comma-separated rules read as the same model.
TEST_P(ReadableFile, ReadsAsThePipeModel) {
  NetworkModel expected;
  AppendEquipment(expected, Item("P1", TypePipe, "A", "B", 6, 100, 0.0001));
  AppendNode(expected, Node{"A", 0, 0});
  expected.PipeCount = 1;
  expected.LiquidEntered = 1;
  expected.LiquidDensity = 62.37;
  expected.LiquidViscosity = 1.12;
  expected.LiquidName = "WATER";
  // Starting from a different model shows that these forms also replace everything the file holds.
  // The title is cleared further down because the load keeps it.
  NetworkModel m = Earlier();
  Status err;
  ASSERT_TRUE((err = ParseModelText(GetParam().text, m)).ok()) << err.text;
  m.EngineerTitle.clear();
  EXPECT_EQ(ModelDifference(m, expected), "");
}

// The forms show what the parser tolerates: bare line feeds, no final line end, anything after the
// end mark, blank lines, blanks around items, unquoted texts and line breaks at any comma.
// Counters are rounded to the nearest whole number, so 1.2 and .9 both count as 1.
INSTANTIATE_TEST_SUITE_P(
    ModelFile, ReadableFile,
    testing::Values(
        Readable{"Written", kHeader1Pipe + kPipe + "\"A\",0,0\r\n"},
        Readable{"LfOnly",
                 "1,1,0,1,0,0,1,62.37,1.12,\"WATER\"\n\"P1\",\"A\",\"B\",6,100,.0001,0,0,1\n\"A\","
                 "0,0\n"},
        Readable{"NoFinalLineEnd", kHeader1Pipe + kPipe + "\"A\",0,0"},
        Readable{"EndMarkAfterLastLine", kHeader1Pipe + kPipe +
                                             "\"A\",0,0\r\n\x1a"
                                             "GARBAGE"},
        Readable{"BlanksAndBlankLines", " 1 , 1,0,1,0,0,1, 62.37 ,1.12 , \"WATER\" \r\n\r\n  \r\n" +
                                            kPipe + "\"A\",0,0\r\n\r\n"},
        Readable{"UnquotedTexts",
                 "1,1,0,1,0,0,1,62.37,1.12,WATER\r\nP1, A ,B,6,100,1E-4,0,0,1\r\nA,0,0\r\n"},
        Readable{"SplitDifferently",
                 "1,1,0,1,0\r\n0,1,62.37\r\n1.12,\"WATER\",\"P1\",\"A\",\"B\"\r\n6,100,.0001,0,0,1,"
                 "\"A\",0,0\r\n"},
        Readable{"RoundedCounters",
                 "1.2,.9,0,1,0,0,1,62.37,1.12,\"WATER\"\r\n" + kPipe + "\"A\",0,0\r\n"}),
    [](const testing::TestParamInfo<Readable>& tested) { return std::string(tested.param.name); });

// A fresh directory for the file tests, removed afterwards.
class ModelFileOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose into this array, so it must be a writable copy and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vorta-files-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Contents(const std::string& path) {
    // Binary mode keeps the line ends as they are stored. A file that cannot be opened gives an
    // empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& path, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the contents are in the
    // file before the next step uses it.
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path dir_;
};

TEST_F(ModelFileOnDisk, SaveThenLoad) {
  Status err;
  ASSERT_TRUE((err = WriteModelFile(Path("NET1"), EveryKindModel())).ok()) << err.text;
  EXPECT_EQ(Contents(Path("NET1")), ModelFileText(EveryKindModel()));
  NetworkModel m;
  ASSERT_TRUE((err = ReadModelFile(Path("NET1"), m)).ok()) << err.text;
  EXPECT_EQ(ModelDifference(m, EveryKindModel()), "");
  // Only the file itself is left in the directory: no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ModelFileOnDisk, SaveReplacesAnEarlierFileAndKeepsItsPermissions) {
  // The old text is longer than the 22 bytes of an empty model, so any part of it left behind
  // would show in the comparison.
  Put(Path("NET1"), "old contents that are longer than the new file will be...........");
  ::chmod(Path("NET1").c_str(), 0640);
  Status err;
  ASSERT_TRUE((err = WriteModelFile(Path("NET1"), NetworkModel{})).ok()) << err.text;
  EXPECT_EQ(Contents(Path("NET1")), ModelFileText(NetworkModel{}));
  struct stat st;
  ASSERT_EQ(::stat(Path("NET1").c_str(), &st), 0);
  // The mask removes the file type, which st_mode holds together with the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ModelFileOnDisk, SaveThroughASymbolicLinkKeepsTheLink) {
  Put(Path("REAL"), "x");
  fs::create_symlink(Path("REAL"), Path("LINK"));
  Status err;
  ASSERT_TRUE((err = WriteModelFile(Path("LINK"), NetworkModel{})).ok()) << err.text;
  // Replacing the name that was given would turn the link into a regular file; the new contents
  // must go to the file it points to.
  EXPECT_TRUE(fs::is_symlink(Path("LINK")));
  EXPECT_EQ(Contents(Path("REAL")), ModelFileText(NetworkModel{}));
}

TEST_F(ModelFileOnDisk, FailedSaveLeavesTheEarlierFileAsItWas) {
  const std::string earlier = ModelFileText(Earlier());
  // The earlier file must be in place before the limit is lowered, as the limit holds for the
  // whole process.
  Put(Path("NET1"), earlier);
  // A file-size limit below the new file's size makes the write fail like a full disk, even
  // for a user whom permissions do not stop.
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process when a write passes the limit. Ignored, the write
  // fails with an error that the save can report.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // The five items and three nodes need more than 100 bytes. Only the soft limit is lowered, so
  // the old value can be restored without special rights.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Status err;
  // The outcome is kept and checked only after the limit and the signal handler are restored.
  // Checking here could leave the rest of the run under the limit.
  const bool saved = (err = WriteModelFile(Path("NET1"), EveryKindModel())).ok();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(err.number, ErrDiskFull);
  EXPECT_EQ(err.text, "DISK FULL");
  EXPECT_EQ(Contents(Path("NET1")), earlier);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ModelFileOnDisk, SaveIntoAnUnwritableDirectoryFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  Put(Path("NET1"), "earlier");
  ::chmod(dir_.c_str(), 0555);
  // The folder now refuses new entries, though the file in it is still writable. Its mode is
  // restored right after the save, as TearDown could not empty it otherwise.
  Status err;
  EXPECT_FALSE((err = WriteModelFile(Path("NET1"), EveryKindModel())).ok());
  ::chmod(dir_.c_str(), 0755);
  EXPECT_EQ(err.number, ErrPermissionDenied);
  EXPECT_EQ(Contents(Path("NET1")), "earlier");
}

TEST_F(ModelFileOnDisk, SaveOverAReadOnlyFileFails) {
  // The directory may be written, the file may not. Root is not stopped by the file's mode, so
  // the save then runs in a child process as an ordinary user that owns both.
  constexpr uid_t kUser = 65534;
  Put(Path("NET1"), "earlier");
  ::chmod(Path("NET1").c_str(), 0444);
  const bool root = ::geteuid() == 0;
  // The user needs both: the folder, so that only the file's own mode can stand in the way, and
  // the file, so that it is the owner who is refused.
  if (root && (::chown(dir_.c_str(), kUser, kUser) != 0 ||
               ::chown(Path("NET1").c_str(), kUser, kUser) != 0))
    GTEST_SKIP() << "cannot hand the files to another user";
  // Giving up root cannot be undone, so it happens in a child and the tests that follow keep their
  // rights.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, because after setuid the process would no longer be allowed to
    // change it. Status 100 tells a failed switch from the outcome of the save. _exit ends the
    // child without running the parent's exit handlers a second time.
    if (root && (::setgid(kUser) != 0 || ::setuid(kUser) != 0)) ::_exit(100);
    Status err;
    ::_exit((err = WriteModelFile(Path("NET1"), EveryKindModel())).ok() ? 0 : err.number);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status means something only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), ErrPermissionDenied);
  EXPECT_EQ(Contents(Path("NET1")), "earlier");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Runs `save` in a child process and gives its exit status, or -1 when it has not ended within
// five seconds (it is then killed): a save must never wait for a reader or a device.
int StatusWithinFiveSeconds(const std::function<int()>& save) {
  const pid_t child = ::fork();
  // The negative results stand for trouble in the helper or the child: -2 for no child, -3 for one
  // ended by a signal, -1 for the timeout. They cannot be confused with an exit status, which lies
  // between 0 and 255.
  if (child < 0) return -2;
  if (child == 0) ::_exit(save());
  // 500 rounds of 10 milliseconds make up the five seconds. WNOHANG lets each round look at the
  // child without blocking.
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // By now the killed child has also been waited for, so it does not linger as a finished process.
  return -1;
}

// A FIFO without a reader made the save wait in open() for ever, and a device was written in
// place; anything but a regular file is now refused at once as a bad file name, untouched.
TEST_F(ModelFileOnDisk, SaveRefusesWhatIsNotARegularFileWithoutWaiting) {
  ASSERT_EQ(::mkfifo(Path("FIFO").c_str(), 0600), 0);
  fs::create_symlink(Path("FIFO"), Path("TO_FIFO"));
  // The two links point at each other, so following either one never reaches a file.
  fs::create_symlink(Path("LOOP_B"), Path("LOOP_A"));
  fs::create_symlink(Path("LOOP_A"), Path("LOOP_B"));
  struct Case {
    std::string target;
    int number;
  };
  std::vector<Case> cases{{Path("FIFO"), ErrBadFileName},
                          {Path("TO_FIFO"), ErrBadFileName},
                          {Path("LOOP_A"), ErrBadFileName}};
  // A write to /dev/full fails as on a full disk, so getting the bad-name error instead shows that
  // the target is judged before anything is written to it. Devices the system lacks are left out.
  for (const char* device : {"/dev/full", "/dev/null", "/dev/zero"})
    if (fs::exists(device)) cases.push_back({device, ErrBadFileName});
  for (const Case& c : cases) {
    // The save runs in a child, so a target that blocks it costs one failed case and not a test
    // run that hangs.
    const int status = StatusWithinFiveSeconds([&c] {
      Status err;
      return (err = WriteModelFile(c.target, EveryKindModel())).ok() ? 0 : err.number;
    });
    EXPECT_EQ(status, c.number) << c.target;
  }
  EXPECT_TRUE(fs::is_fifo(Path("FIFO")));
  EXPECT_TRUE(fs::is_symlink(Path("LOOP_A")));
  // The FIFO, the link to it and the two looping links: four entries, with no temporary file
  // added.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4);
}

// A save replaces the file by a new one; as root over another user's file the owner and group
// stay those of the file, and the mode stays its own.
TEST_F(ModelFileOnDisk, SaveKeepsTheOwnerAndModeOfTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  constexpr uid_t kUser = 65534;
  Put(Path("NET1"), "earlier");
  ASSERT_EQ(::chown(Path("NET1").c_str(), kUser, kUser), 0);
  ::chmod(Path("NET1").c_str(), 0604);
  Status err;
  ASSERT_TRUE((err = WriteModelFile(Path("NET1"), EveryKindModel())).ok()) << err.text;
  struct stat st;
  ASSERT_EQ(::stat(Path("NET1").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kUser);
  EXPECT_EQ(st.st_gid, kUser);
  // The wider mask also covers the set-id and sticky bits, so a save that added one of them would
  // be noticed.
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(Contents(Path("NET1")), ModelFileText(EveryKindModel()));
}

TEST_F(ModelFileOnDisk, BadSaveNames) {
  fs::create_directory(Path("SUBDIR"));
  Put(Path("PLAIN"), "x");
  // Blanks only, a folder, a missing parent, a file used as a parent, a trailing separator, and a
  // name above the usual 255-byte limit. A missing parent counts as a bad name here, while a load
  // from one reports that the file was not found.
  for (const std::string& name :
       {std::string("   "), Path("SUBDIR"), Path("NODIR/NET1"), Path("PLAIN/NET1"), Path("SUBDIR/"),
        Path(std::string(300, 'N'))}) {
    Status err;
    EXPECT_FALSE((err = WriteModelFile(name, NetworkModel{})).ok()) << name;
    EXPECT_EQ(err.number, ErrBadFileName) << name;
  }
}

TEST_F(ModelFileOnDisk, LoadFindsANameThatDiffersInCase) {
  Put(Path("LoopMain"), ModelFileText(EveryKindModel()));
  NetworkModel m;
  Status err;
  std::string used;
  ASSERT_TRUE((err = ReadModelFile(Path("LOOPMAIN"), m, &used)).ok()) << err.text;
  // The caller learns the name as it is on disk, not as it was typed.
  EXPECT_EQ(used, Path("LoopMain"));
  EXPECT_EQ(ModelDifference(m, EveryKindModel()), "");
}

TEST_F(ModelFileOnDisk, DirectoriesOnTheWayAreMatchedIgnoringCaseToo) {
  fs::create_directories(Path("models/loops"));
  Put(Path("models/loops/net1"), ModelFileText(EveryKindModel()));
  NetworkModel m;
  Status err;
  std::string used;
  ASSERT_TRUE((err = ReadModelFile(Path("MODELS/LOOPS/NET1"), m, &used)).ok()) << err.text;
  EXPECT_EQ(used, Path("models/loops/net1"));
  // No NET2 exists in any case, so the folders take their names from disk while the new file keeps
  // the case that was typed.
  ASSERT_TRUE((err = WriteModelFile(Path("MODELS/LOOPS/NET2"), NetworkModel{})).ok()) << err.text;
  EXPECT_TRUE(fs::exists(Path("models/loops/NET2")));
}

TEST_F(ModelFileOnDisk, SaveReplacesAFileWhoseNameDiffersOnlyInCase) {
  Put(Path("net1"), "earlier");
  Status err;
  ASSERT_TRUE((err = WriteModelFile(Path("NET1"), NetworkModel{})).ok()) << err.text;
  EXPECT_EQ(Contents(Path("net1")), ModelFileText(NetworkModel{}));
  // A single entry shows that the save went into the existing file and did not put a second one
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ModelFileOnDisk, LoadPrefersTheExactName) {
  // The two files hold different models, so the comparison at the end tells which one was read.
  Put(Path("net1"), ModelFileText(NetworkModel{}));
  Put(Path("NET1"), ModelFileText(EveryKindModel()));
  NetworkModel m;
  Status err;
  ASSERT_TRUE((err = ReadModelFile(Path("NET1"), m)).ok()) << err.text;
  EXPECT_EQ(ModelDifference(m, EveryKindModel()), "");
}

TEST_F(ModelFileOnDisk, LoadFailuresLeaveTheModelUntouched) {
  fs::create_directory(Path("SUBDIR"));
  // The header promises three items, but the text ends after the first item's name. This file
  // opens normally and fails only in the parser.
  Put(Path("BROKEN"), "3,0,0,0,0,0,0,0,0,\"\"\r\n\"P1\"");
  // A symbolic link loop was a device error (57): it is a name that cannot be a file.
  fs::create_symlink(Path("LOOP_B"), Path("LOOP_A"));
  fs::create_symlink(Path("LOOP_A"), Path("LOOP_B"));
  struct Case {
    std::string name;
    int number;
  };
  // Each case starts from a new copy of the earlier model, so a change made by one failure cannot
  // hide behind another.
  for (const Case& c :
       {Case{Path("MISSING"), ErrFileNotFound}, Case{Path("NODIR/NET1"), ErrFileNotFound},
        Case{"  ", ErrBadFileName}, Case{Path("SUBDIR"), ErrBadFileName},
        Case{Path(std::string(300, 'N')), ErrBadFileName}, Case{Path("BROKEN"), ErrInputPastEnd},
        Case{Path("LOOP_A"), ErrBadFileName}}) {
    NetworkModel m = Earlier();
    Status err;
    EXPECT_FALSE((err = ReadModelFile(c.name, m)).ok()) << c.name;
    EXPECT_EQ(err.number, c.number) << c.name;
    EXPECT_EQ(ModelDifference(m, Earlier()), "") << c.name;
  }
}

TEST_F(ModelFileOnDisk, NeitherAPipeNorAHugeFileIsRead) {
  ASSERT_EQ(::mkfifo(Path("PIPE").c_str(), 0600), 0);
  // Five MiB of blanks hold no data, yet the reason must be the size and not an early end, so the
  // limit applies before parsing. The reason names no line for the same cause.
  Put(Path("HUGE"), std::string(5u << 20, ' '));
  NetworkModel m = Earlier();
  Status err;
  EXPECT_FALSE(
      (err = ReadModelFile(Path("PIPE"), m)).ok());  // returns at once, nobody writes to it
  EXPECT_EQ(err.number, ErrBadFileName);
  EXPECT_FALSE((err = ReadModelFile(Path("HUGE"), m)).ok());
  EXPECT_EQ(err.number, ErrBadFileData);
  EXPECT_EQ(err.text, "FILE TOO LARGE FOR A MODEL");
  EXPECT_EQ(ModelDifference(m, Earlier()), "");
}

TEST_F(ModelFileOnDisk, TypedNamesAreTrimmedAndTakeDosSeparators) {
  fs::create_directory(Path("DATA"));
  Put(Path("DATA/NET1"), ModelFileText(EveryKindModel()));
  NetworkModel m;
  Status err;
  // The path mixes the folder's forward slashes with typed backslashes and has blanks at both
  // ends; all of it must come down to DATA/NET1 in the test folder.
  ASSERT_TRUE((err = ReadModelFile("  " + dir_.string() + "\\DATA\\NET1 ", m)).ok()) << err.text;
  EXPECT_EQ(ModelDifference(m, EveryKindModel()), "");
}

}  // namespace
}  // namespace vorta
