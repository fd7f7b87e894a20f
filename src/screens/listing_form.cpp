#include "screens/listing_form.h"

#include <algorithm>

#include "app/app.h"

namespace vorta {

void OpenListingFormWindows(App& app, int frameStyle, std::uint8_t titleAttr, const char* title,
                            const char* footer, std::initializer_list<const char*> labels) {
  constexpr std::uint8_t textAttr = ColorAttr(15, 1);
  constexpr std::uint8_t frameAttr = ColorAttr(15, 2);
  WindowKit& w = app.windows;
  w.OpenWindow(5, 1, 11, 40, textAttr, frameAttr, frameStyle, 0, 0, 0);
  w.WindowTitle(2, titleAttr, title);
  w.WindowTitle(5, titleAttr, footer);
  int row = 1;
  for (const char* label : labels) w.PrintAt(row++, 2, label);
  w.OpenWindow(5, 41, 11, 40, textAttr, frameAttr, 2, 0, 0, 0);
  w.WindowTitle(2, ColorAttr(14, 1), " Help Window ");
}

char RunListingFormFields(App& app, std::span<const HelpPage> help, void (*showListing)(App&),
                          const ListingFieldEditor& edit) {
  UiState& ui = app.ui;
  const int fieldCount = static_cast<int>(help.size());
  ui.DeleteRequested = 0;
  int field = 1;
  char lastKey = 0;
  do {
    ShowHelpPage(app.windows, help[static_cast<std::size_t>(field - 1)]);
    edit(field, ListingFormExitKeys, lastKey);
    field = FieldAfterKey(lastKey, field, fieldCount);
    if (lastKey == KeyPgUp) {
      ui.ListTop = std::max(ui.ListTop - ListingRows, 1);
      showListing(app);
    } else if (lastKey == KeyPgDn) {
      ui.ListTop = std::min(ui.ListTop + ListingRows, LastListTop);
      showListing(app);
    } else if (lastKey == KeyHome) {
      ui.DeleteRequested = 1;
    }
  } while (lastKey != KeyEsc && lastKey != KeyHome);
  return lastKey;
}

}  // namespace vorta
