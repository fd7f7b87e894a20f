#include "screens/equipment_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "support/model_difference.h"
#include "core/model/number_text.h"
#include "support/screen_keys.h"

namespace vorta {
namespace {

using test::KeyList;
using test::RecordedApp;
using test::RowText;

// The ratio is stored as given, so a caller that starts from a roughness must divide it by the
// diameter first.
Equipment Pipe(std::string name, double d, double l, double ratio) {
  return Equipment{std::move(name), TypePipe, "A", "B", d, l, ratio, 0, 0};
}

// A model of `n` pipes named E1..En.
NetworkModel Pipes(int n) {
  NetworkModel m;
  // Records count from 1: E1 stands in EquipmentTable[1], so a name's number is also its slot.
  for (int i = 1; i <= n; ++i) AppendEquipment(m, Pipe("E" + std::to_string(i), 4, 10, 0.0001));
  // Replacing or deleting a pipe counts down from this number, so it has to agree with the records
  // before the listing runs.
  m.PipeCount = n;
  return m;
}

// The equipment listing run on a model with keys (test::ScreenRun).
struct ListingRun : test::ScreenRun {
  // The listing is handed to the base constructor and has finished when the object exists, so a
  // test can read the model at once.
  ListingRun(const NetworkModel& model, const KeyList& keys)
      : ScreenRun(model, keys, EquipmentListing) {}
};

TEST(EquipmentListing, EscOnAnEmptyNameChangesNothing) {
  ListingRun r(Pipes(2), KeyList().Esc());
  EXPECT_EQ(ModelDifference(r.model(), Pipes(2)), "");
}

TEST(EquipmentListing, NewPipeStoresDiameterLengthAndRoughnessRatio) {
  ListingRun r(NetworkModel{}, KeyList()
                                   .Type("p1")
                                   .Enter()
                                   .Type("1")
                                   .Enter()
                                   .Type("a")
                                   .Enter()
                                   .Type("b")
                                   .Esc()
                                   .Type("6.07")
                                   .Enter()
                                   .Type("100")
                                   .Enter()
                                   .Type(".00015")
                                   .Esc()
                                   .Esc());
  const Equipment& e = r.model().EquipmentTable[1];
  EXPECT_EQ(e, (Equipment{"P1", TypePipe, "A", "B", 6.07, 100, 0.00015 / 6.07, 0, 0}));
  EXPECT_EQ(r.model().EquipmentCount, 1);
  EXPECT_EQ(r.model().PipeCount, 1);
  EXPECT_EQ(r.run.app.ui.RoughnessText, ".00015");
}

TEST(EquipmentListing, ReplacingAPipeByAValveMovesTheCountAndKeepsOldValues) {
  NetworkModel m = Pipes(3);
  ListingRun r(m, KeyList()
                      .Type("E2")
                      .Enter()
                      .Type("2")
                      .Enter()
                      .Type("C")
                      .Enter()
                      .Type("D")
                      .Esc()
                      .Type("150")
                      .Enter()
                      .Esc());
  m.EquipmentTable[2] = Equipment{"E2", TypeValve, "C", "D", 150, 10, 0.0001, 0, 0};
  m.PipeCount = 2;
  m.ValveCount = 1;
  EXPECT_EQ(ModelDifference(r.model(), m), "");
  EXPECT_EQ(r.run.app.ui.CurrentEquipment, 4);  // the last pass offered slot 4 again
}

TEST(EquipmentListing, HomeDeletesAndLaterRecordsMoveUp) {
  NetworkModel m = Pipes(3);
  ListingRun r(m, KeyList().Type("E2").Home().Esc());
  EXPECT_EQ(r.model().EquipmentCount, 2);
  EXPECT_EQ(r.model().PipeCount, 2);
  EXPECT_EQ(r.model().EquipmentTable[2].EName, "E3");
  // The slot freed at the end is reset to an empty record, so no second copy of E3 is left behind
  // the count.
  EXPECT_EQ(r.model().EquipmentTable[3], Equipment{});
  // The next pass's listing shows the shorter table: slot 3 is empty.
  const Screen& second = r.run.console.seen.back();
  EXPECT_EQ(RowText(second, 19, 2, 10), " 2   E3   ");
  EXPECT_EQ(RowText(second, 20, 2, 10), " 3        ");
}

TEST(EquipmentListing, TypeCountersFollowEachReplacementAndDeletion) {
  // One record of `oldType` named X; the keys act on it; then the counters and the record.
  struct Case {
    const char* what;
    int oldType;
    KeyList keys;
    int pipes, valves, pumps, inOuts, count, newType;
  };
  const Case cases[] = {
      {"delete the only record", TypePump, KeyList().Type("X").Home().Esc(), 0, 0, 0, 0, 0,
       TypeNone},
      {"type field emptied", TypePump, KeyList().Type("X").Enter().Backspace().Esc().Esc(), 0, 0, 0,
       0, 1, TypeNone},
      {"name and ESC keep the type", TypeValve, KeyList().Type("X").Esc().Enter().Esc(), 0, 1, 0, 0,
       1, TypeValve},
      {"typeless record given type 4", TypeNone,
       KeyList().Type("X").Enter().Type("4").Esc().Type("9").Enter().Esc(), 0, 0, 0, 1, 1,
       TypeInOut},
      {"pipe replaced by a pipe", TypePipe,
       KeyList().Type("X").Enter().Type("1").Esc().Type("5").Esc().Esc(), 1, 0, 0, 0, 1, TypePipe},
  };
  for (const Case& c : cases) {
    NetworkModel m;
    AppendEquipment(m, Equipment{"X", c.oldType, "A", "B", 1, 2, 3, 4, 5});
    if (int* n = TypeCounter(m, c.oldType)) *n = 1;
    ListingRun r(m, c.keys);
    const NetworkModel& got = r.model();
    EXPECT_EQ(got.PipeCount, c.pipes) << c.what;
    EXPECT_EQ(got.ValveCount, c.valves) << c.what;
    EXPECT_EQ(got.PumpCount, c.pumps) << c.what;
    EXPECT_EQ(got.InOutCount, c.inOuts) << c.what;
    EXPECT_EQ(got.EquipmentCount, c.count) << c.what;
    EXPECT_EQ(got.EquipmentTable[1].EType, c.newType) << c.what;
  }
  // Its type emptied, the record keeps its nodes and D1..D5: no element form ran.
  NetworkModel m;
  AppendEquipment(m, Equipment{"X", TypePump, "A", "B", 1, 2, 3, 4, 5});
  m.PumpCount = 1;
  ListingRun r(m, KeyList().Type("X").Enter().Backspace().Esc().Esc());
  EXPECT_EQ(r.model().EquipmentTable[1], (Equipment{"X", TypeNone, "A", "B", 1, 2, 3, 4, 5}));
}

// Typing a stored item's name fills the type and node fields with its values: ENTER through
// them and ESC keeps the record's type and nodes (it used to store it with no type and no
// nodes), and the element form of its type follows; a typed character replaces a filled text,
// BACKSPACE edits it.
TEST(EquipmentListing, AStoredNameFillsTheTypeAndNodeFields) {
  NetworkModel m;
  AppendEquipment(m, Equipment{"V1", TypeValve, "UP", "DOWN", 75, 0, 0, 0, 0});
  m.ValveCount = 1;
  ListingRun kept(m, KeyList().Type("V1").Enter(3).Esc().Type("75").Enter().Esc());
  EXPECT_EQ(ModelDifference(kept.model(), m), "");
  // The fields as the type field is edited: the record's type and nodes.
  const Screen& filled = kept.run.console.seen[3];
  EXPECT_EQ(RowText(filled, 7, 28, 1), "2");
  EXPECT_EQ(RowText(filled, 8, 28, 10), "UP        ");
  EXPECT_EQ(RowText(filled, 9, 28, 10), "DOWN      ");

  ListingRun changed(m, KeyList()
                            .Type("V1")
                            .Enter(2)
                            .Type("X")
                            .Enter()
                            .Backspace(2)
                            .Type("X")
                            .Esc()
                            .Type("75")
                            .Enter()
                            .Esc());
  EXPECT_EQ(changed.model().EquipmentTable[1],
            (Equipment{"V1", TypeValve, "X", "DOX", 75, 0, 0, 0, 0}));

  // A new name fills nothing: the fields stay empty.
  ListingRun fresh(m, KeyList().Type("V2").Enter(3).Esc().Esc());
  EXPECT_EQ(fresh.model().EquipmentTable[2], (Equipment{"V2", TypeNone, "", "", 0, 0, 0, 0, 0}));
}

TEST(EquipmentListing, HomeWithAnUnknownNameDoesNothing) {
  ListingRun r(Pipes(3), KeyList().Type("NONE").Home().Esc());
  EXPECT_EQ(ModelDifference(r.model(), Pipes(3)), "");
}

TEST(EquipmentListing, NameWithoutTypeIsStoredWithTypeZero) {
  ListingRun r(NetworkModel{},
               KeyList().Type("X1").Enter(2).Type("U").Enter().Type("D").Esc().Esc());
  EXPECT_EQ(r.model().EquipmentTable[1], (Equipment{"X1", TypeNone, "U", "D", 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.model().PipeCount + r.model().ValveCount + r.model().PumpCount + r.model().InOutCount,
            0);
  // The listing of the next pass shows the record without type and values.
  EXPECT_EQ(RowText(r.run.console.seen.back(), 18, 2, 78),
            " 1   X1            U       D" + std::string(50, ' '));
}

// A full table used to close the listing after the hundredth item, and a new name typed on it
// vanished without a word: now the help window says the table is full, the name field is
// edited again, and the listing stays open for edits and deletions.
TEST(EquipmentListing, AFullTableSaysSoAndStaysOpen) {
  ListingRun r(Pipes(99), KeyList()
                              .Type("LAST")
                              .Enter()
                              .Type("4")
                              .Esc()
                              .Enter()  // the 100th item
                              .Type("NEW")
                              .Enter()  // refused: the notice, the name field again
                              .Esc()    // nothing stored; the next form shows the notice
                              .Type("E5")
                              .Home()  // deleted
                              .Type("NEW")
                              .Enter(4)
                              .Esc()  // now it has a slot
                              .Esc());
  EXPECT_EQ(r.model().EquipmentCount, 100);
  EXPECT_EQ(r.model().EquipmentTable[99].EName, "LAST");
  EXPECT_EQ(r.model().EquipmentTable[100].EName, "NEW");
  EXPECT_EQ(r.model().InOutCount, 1);
  EXPECT_EQ(r.model().PipeCount, 98);
  EXPECT_EQ(r.run.console.beeps, 1);
  const auto& seen = r.run.console.seen;
  // Keys: LAST(4) Enter 4 Esc Enter, then NEW's N(9) E W Enter; the key after Enter is read with
  // the notice in the help window and the cursor in the name field.
  const Screen& notice = seen[12];
  EXPECT_EQ(RowText(notice, 6, 42, 30), " * The equipment table is full");
  EXPECT_EQ(RowText(notice, 7, 42, 22), "   it holds 100 items.");
  EXPECT_EQ(notice.cursorRow, 6);
  // The next form (after ESC) opens with the notice.
  EXPECT_EQ(RowText(seen[13], 6, 42, 30), " * The equipment table is full");
  EXPECT_EQ(RowText(seen[13], 23, 2, 9), " 100 LAST");
}

TEST(EquipmentListing, PageKeysMoveTheListingBySixWithinItsLimits) {
  // 96 records: the form starts with ListTop 91; PGDN gives 95, then stays; PGUP steps down to 1.
  RecordedApp run(KeyList().PgDn().PgDn().PgUp(15).PgUp().PgUp().Esc().keys);
  run.app.model = Pipes(96);
  EquipmentListing(run.app);
  const auto& seen = run.console.seen;
  ASSERT_EQ(seen.size(), 20u);
  EXPECT_EQ(RowText(seen[0], 18, 2, 8), " 91  E91");
  EXPECT_EQ(RowText(seen[1], 18, 2, 8), " 95  E95");
  // Slot 100 can be paged to although only 96 records exist, and its row shows just the number.
  EXPECT_EQ(RowText(seen[1], 23, 2, 8), " 100    ");
  EXPECT_EQ(RowText(seen[2], 18, 2, 8), " 95  E95");
  EXPECT_EQ(RowText(seen[3], 18, 2, 8), " 89  E89");
  EXPECT_EQ(RowText(seen[17], 18, 2, 8), " 5   E5 ");
  EXPECT_EQ(RowText(seen[18], 18, 2, 8), " 1   E1 ");
  EXPECT_EQ(RowText(seen[19], 18, 2, 8), " 1   E1 ");
}

TEST(EquipmentListing, PageUpFromThreeGivesOne) {
  // Eight records start the list at 3, so that the last six show. One page up would give -3 and is
  // held at 1.
  RecordedApp run(KeyList().PgUp().Esc().keys);
  run.app.model = Pipes(8);
  EquipmentListing(run.app);
  EXPECT_EQ(RowText(run.console.seen[0], 18, 2, 8), " 3   E3 ");
  EXPECT_EQ(RowText(run.console.seen[1], 18, 2, 8), " 1   E1 ");
  EXPECT_EQ(run.app.ui.ListTop, 1);
}

TEST(EquipmentListing, PipeFormRefusesAZeroDiameter) {
  RecordedApp run(KeyList()
                      .Type("P1")
                      .Enter()
                      .Type("1")
                      .Esc()
                      .Enter()
                      .Esc()  // diameter 0: refused twice, stays on the field
                      .Type("4")
                      .Enter()
                      .Esc()  // then diameter 4, length left 0
                      .Esc()
                      .keys);
  EquipmentListing(run.app);
  EXPECT_EQ(run.console.beeps, 2);
  EXPECT_EQ(run.app.model.EquipmentTable[1].D1, 4);
  EXPECT_EQ(run.app.model.EquipmentTable[1].D3, 0);  // empty roughness text
  // After each refusal the diameter field is being edited again.
  EXPECT_EQ(run.console.seen[7].cursorRow, 11);
  EXPECT_EQ(run.console.seen[8].cursorRow, 11);
}

TEST(EquipmentListing, ARoughnessTooLargeIsAnOverflowAndKeepsTheOldRatio) {
  // E1 replaced by a pipe of roughness 1E999: the program error window, one key, then the next
  // pass of the listing; diameter and length are stored, the ratio stays as it was.
  ListingRun r(Pipes(1), KeyList()
                             .Type("E1")
                             .Enter()
                             .Type("1")
                             .Enter()
                             .Type("a")
                             .Enter()
                             .Type("b")
                             .Esc()
                             .Type("8")
                             .Enter()
                             .Type("20")
                             .Enter()
                             .Type("1E999")
                             .Esc()
                             .Enter()
                             .Esc());
  EXPECT_EQ(r.model().EquipmentTable[1], Pipe("E1", 8, 20, 0.0001));
  const Screen& error = r.run.console.seen[r.run.console.seen.size() - 2];
  EXPECT_EQ(RowText(error, 6, 12, 19), "An Error of Type  6");
  EXPECT_EQ(RowText(error, 8, 12, 19), "ROUGHNESS TOO LARGE");
  EXPECT_EQ(RowText(error, 18, 2, 8), " 1   E1 ");  // over the listing, the forms closed
}

TEST(EquipmentListing, RoughnessTextAndPumpValuesCarryOverToTheNextForm) {
  RecordedApp run(KeyList()
                      .Type("P1")
                      .Enter()
                      .Type("1")
                      .Esc()
                      .Type("6")
                      .Enter(2)
                      .Type(".0003")
                      .Esc()
                      .Type("P2")
                      .Enter()
                      .Type("1")
                      .Esc()
                      .Type("3")
                      .Esc()
                      .Type("PU1")
                      .Enter()
                      .Type("3")
                      .Esc()
                      .Type("120")
                      .Enter()
                      .Type("110")
                      .Enter()
                      .Type("100")
                      .Enter()
                      .Type("80")
                      .Enter()
                      .Type("500")
                      .Esc()
                      .Type("PU2")
                      .Enter()
                      .Type("3")
                      .Esc()
                      .Esc()
                      .Esc()
                      .keys);
  EquipmentListing(run.app);
  const NetworkModel& m = run.app.model;
  EXPECT_DOUBLE_EQ(m.EquipmentTable[2].D3, 0.0003 / 3);
  EXPECT_EQ(m.EquipmentTable[4], (Equipment{"PU2", TypePump, "", "", 120, 110, 100, 80, 500}));
  EXPECT_EQ(m.PipeCount, 2);
  EXPECT_EQ(m.PumpCount, 2);
}

TEST(EquipmentListing, ValveAndInletOutletFormsEndOnEnter) {
  RecordedApp run(KeyList()
                      .Type("V1")
                      .Enter()
                      .Type("2")
                      .Esc()
                      .Type("75")
                      .Enter()
                      .Type("IO1")
                      .Enter()
                      .Type("4")
                      .Esc()
                      .Type("30")
                      .Enter()
                      .Esc()
                      .keys);
  EquipmentListing(run.app);
  EXPECT_EQ(run.app.model.EquipmentTable[1].D1, 75);
  EXPECT_EQ(run.app.model.EquipmentTable[2].D1, 30);
  EXPECT_EQ(run.app.model.ValveCount, 1);
  EXPECT_EQ(run.app.model.InOutCount, 1);
  // The inlet/outlet pressure field sits at column 30.
  const Screen& s = run.console.seen[run.console.seen.size() - 2];
  EXPECT_EQ(RowText(s, 11, 30, 10), "     30.00");
}

TEST(EquipmentListing, NamesRefuseADoubleQuote) {
  // The quote is dropped with a beep and typing goes on, so B still follows A. Names stand between
  // double quotes in the model file, where a quote inside one would end it early.
  RecordedApp run(KeyList().Type("A\"B").Esc().Esc().keys);
  EquipmentListing(run.app);
  EXPECT_EQ(run.app.model.EquipmentTable[1].EName, "AB");
  EXPECT_EQ(run.console.beeps, 1);
}

TEST(ShowEquipmentListing, EachTypeShowsItsOwnValues) {
  test::RecordedApp run({});
  NetworkModel& m = run.app.model;
  AppendEquipment(
      m, Equipment{"PIPE", TypePipe, "UPSTREAMXX", "DOWN", 6.07, 1200, 0.00015 / 6.07, 9, 9});
  AppendEquipment(m, Equipment{"VALVE", TypeValve, "A", "B", 150, 77, 88, 99, 11});
  AppendEquipment(m, Equipment{"PUMP", TypePump, "A", "B", 120.5, 110, 100, 80, 1234.5678});
  AppendEquipment(m, Equipment{"IO", TypeInOut, "A", "B", -12.25, 1, 2, 3, 4});
  AppendEquipment(m, Equipment{"NONE", TypeNone, "A", "B", 0, 0, 0, 0, 0});
  run.app.ui.ListTop = 1;
  ShowEquipmentListing(run.app);
  const Screen& s = run.app.screen;
  // A ten-character node name runs into the next column, which overwrites its end. The
  // roughness 2.471169686985173E-005 was cut to "2.47116", a hundred thousand times too large:
  // it shows rounded to the column instead.
  EXPECT_EQ(
      RowText(s, 18, 2, 78),
      " 1   PIPE      1   UPSTREAMDOWN      6.07     1200     .000025" + std::string(16, ' '));
  EXPECT_EQ(RowText(s, 19, 2, 78),
            " 2   VALVE     2   A       B         150" + std::string(38, ' '));
  // The rated flow's seventh character takes the frame's column.
  EXPECT_EQ(RowText(s, 20, 2, 79),
            " 3   PUMP      3   A       B         120.5    110      100      80       1234.5");
  EXPECT_EQ(RowText(s, 21, 2, 78),
            " 4   IO        4   A       B        -12.25" + std::string(36, ' '));
  EXPECT_EQ(RowText(s, 22, 2, 78), " 5   NONE          A       B" + std::string(50, ' '));
  EXPECT_EQ(RowText(s, 23, 2, 78), " 6" + std::string(76, ' '));
}

// A pump's rated flow covers the frame's column; the next page, with no pump on that row, shows
// the frame there again.
TEST(ShowEquipmentListing, ThePageAfterARatedFlowHasItsFrameBack) {
  test::RecordedApp run({});
  NetworkModel& m = run.app.model;
  // The rated flow is cut, not rounded: 1234.5678 shows as 1234.5, and its last digit lands in
  // column 80.
  AppendEquipment(m, Equipment{"PUMP", TypePump, "A", "B", 120, 110, 100, 80, 1234.5678});
  run.app.ui.ListTop = 1;
  ShowEquipmentListing(run.app);
  // A reference to the live screen, so the checks after the second drawing see the new page.
  const Screen& s = run.app.screen;
  ASSERT_EQ(s.At(18, 80).ch, '5');
  // Slots 7 to 12 are all empty, so nothing on this page writes into the frame's column.
  run.app.ui.ListTop = 7;
  ShowEquipmentListing(run.app);
  for (int row = 18; row <= 23; ++row) {
    EXPECT_EQ(s.At(row, 80), (Cell{0xB3, ColorAttr(15, 2)})) << row;
    // The first three characters hold the slot number, from 7 to 12, and the other 75 of the 78
    // must be blank.
    EXPECT_EQ(RowText(s, row, 2, 78).substr(3), std::string(75, ' ')) << row;
  }
}

}  // namespace
}  // namespace vorta
