/*
 * Opens the paired data and help windows of a listing's form, then runs its field cycle until ESC
 * or HOME. The windows must be open before the cycle starts, because help pages go to the top
 * window. The caller's callbacks do the editing and record lookup; the cycle itself changes only
 * ListTop and DeleteRequested.
 */
#include "screens/listing_form.h"

#include <algorithm>

#include "app/app.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {

bool OpenListingFormWindows(App& app, FrameStyle frame, std::uint8_t titleAttr, const char* title,
                            const char* footer, std::initializer_list<const char*> labels) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow({.place = place::LeftPaneTall,
                     .attr = color::Pane,
                     .frameAttr = color::PaneFrame,
                     .frame = frame}))
    return false;
  w.WindowTitle(2, titleAttr, title);
  w.WindowTitle(5, titleAttr, footer);
  int row = 1;
  for (const char* label : labels) w.PrintAt(row++, 2, label);
  // Opened only after the labels are written, since titles and text go to the window opened last.
  if (!w.OpenWindow(
          {.place = place::RightPaneTall, .attr = color::Pane, .frameAttr = color::PaneFrame})) {
    w.CloseWindow();
    return false;
  }
  w.WindowTitle(2, color::PaneTitle, " Help Window ");
  return true;
}

char RunListingFormFields(App& app, std::span<const HelpPage> help, void (*showListing)(App&),
                          const ListingFieldEditor& edit, const ListingNameLeft& nameLeft,
                          HelpPage notice) {
  UiState& ui = app.ui;
  const int fieldCount = static_cast<int>(help.size());
  ui.DeleteRequested = 0;
  int field = 1;
  char lastKey = 0;
  do {
    ShowHelpPage(app.windows, notice.empty() ? help[static_cast<std::size_t>(field - 1)] : notice);
    notice = {};
    edit(field, ListingFormExitKeys, lastKey);
    if (field == 1 &&
        (lastKey == KeyUp || lastKey == KeyDown || lastKey == KeyEnter || lastKey == KeyEsc)) {
      // ESC needs this lookup too: without it, leaving straight from the name field would store
      // the previous entry's values over the named record.
      notice = nameLeft(lastKey);
      // Jumps to the loop test with `field` still 1 and the notice kept for the next turn.
      if (!notice.empty() && lastKey != KeyEsc) continue;  // the name field again
      notice = {};
    }
    field = FieldAfterKey(lastKey, field, fieldCount);
    if (lastKey == KeyPgUp) {
      ui.ListTop = std::max(ui.ListTop - ListingRows, 1);
      showListing(app);
    } else if (lastKey == KeyPgDn) {
      // With 100 slots the limit is 95: from 93, PGDN gives 95, not 99.
      ui.ListTop = std::min(ui.ListTop + ListingRows, LastListTop);
      showListing(app);
    } else if (lastKey == KeyHome) {
      ui.DeleteRequested = 1;
    }
  } while (lastKey != KeyEsc && lastKey != KeyHome);
  return lastKey;
}

}  // namespace vorta
