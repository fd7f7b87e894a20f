// F1 and F4 while an entry field is half typed: the field, the cursor and the typing go on
// exactly as before the window opened.
#include <gtest/gtest.h>

#include "support/recording_console.h"
#include "app/function_keys.h"
#include "ui/field_editor.h"

namespace vorta {
namespace {

using test::F;
using test::kEnter;
using test::RecordedApp;
using test::RowText;
using test::SameScreen;

const std::string kExitKeys{KeyUp, KeyDown, KeyEnter, KeyEsc};

// Keys 0 and 1 are typed into the field, 2 is F1, 3 closes the help window, 4 is F4, 5 closes
// the information window, 6 is typed into the field and 7 ends it.
void ExpectUndisturbed(const RecordedApp& r) {
  const auto& seen = r.console.seen;
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(RowText(seen[3], 6, 27, 29), "No furthur help is available.");
  EXPECT_EQ(RowText(seen[5], 14, 32, 16), "Orvo Engineering");
  EXPECT_TRUE(SameScreen(seen[4], seen[2]));
  EXPECT_TRUE(SameScreen(seen[6], seen[2]));
}

TEST(FunctionKeysInField, TextFieldHalfTyped) {
  RecordedApp r({Ordinary('a'), Ordinary('b'), F(1), kEnter, F(4), kEnter, Ordinary('c'), kEnter});
  SetUpFunctionKeys(r.app);
  r.app.ui.HelpContext = 2;
  std::string text;
  char lastKey = 0;
  // Row 10, column 30: under both the help and the information window.
  EditTextField(r.app, kExitKeys, 10, 30, 10, "#", text, lastKey);
  EXPECT_EQ(text, "ABC");
  EXPECT_EQ(lastKey, KeyEnter);
  EXPECT_EQ(RowText(r.console.seen[2], 10, 30, 10), "AB        ");
  ExpectUndisturbed(r);
}

TEST(FunctionKeysInField, RealFieldHalfTyped) {
  RecordedApp r({Ordinary('3'), Ordinary('.'), F(1), kEnter, F(4), kEnter, Ordinary('7'), kEnter});
  SetUpFunctionKeys(r.app);
  r.app.ui.HelpContext = 2;
  double value = 12.5;
  char lastKey = 0;
  EditRealField(r.app, kExitKeys, 10, 30, 10, value, lastKey);
  EXPECT_EQ(value, 123.7);
  EXPECT_EQ(lastKey, KeyEnter);
  ExpectUndisturbed(r);
}

}  // namespace
}  // namespace vorta
