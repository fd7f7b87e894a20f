/*
 * Runs the two steps that come before a printed report: entering the titles, which are edited
 * directly in app.model, and the pause until the printer is set. The first closes its own window;
 * the second leaves its window open on success, so the caller must close it.
 */
#include "screens/output_titles.h"

#include <array>

#include "screens/form_fields.h"
#include "platform/keys.h"
#include "app/app.h"
#include "ui/field_editor.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {

void EditOutputTitles(App& app) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow({.place = place::LeftPane, .attr = color::Pane, .frameAttr = color::PaneFrame}))
    return;
  w.WindowTitle(2, color::PaneTitle, " Output Titles ");
  w.WindowTitle(5, color::PaneTitle, " Press [ESC] to Continue ");
  w.PrintAt(1, 2, "Engineer");
  w.PrintAt(2, 2, "Project");
  w.PrintAt(3, 2, "Network Title");
  w.PrintAt(4, 2, "Other");

  NetworkModel& m = app.model;
  const std::array<std::string*, 4> titles = {&m.EngineerTitle, &m.ProjectTitle, &m.NetworkTitle,
                                              &m.OtherTitle};
  const std::string exitKeys = {KeyUp, KeyDown, KeyEnter, KeyEsc, KeyPgUp, KeyPgDn};
  // k counts from 1: title k - 1 is edited on screen row 5 + k, beside the label on window row k,
  // so k = 3 edits NetworkTitle on screen row 8.
  int k = 1;
  char lastKey = 0;
  while (lastKey != KeyEsc) {
    // Only the field being entered is drawn: the others show once they have been entered.
    EditTextField(app, exitKeys, TitleWidth, 20, 5 + k, "#",
                  *titles[static_cast<std::size_t>(k - 1)], lastKey);
    k = FieldAfterKey(lastKey, k, 4);  // PgUp and PgDn enter the same field again
  }
  w.CloseWindow();
}

bool ShowPrintStartWindow(App& app) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow({.place = place::LeftPane,
                     .attr = color::Pane,
                     .frameAttr = color::PaneFrame,
                     .frame = FrameStyle::SingleTopDoubleSide}))
    return false;
  w.WindowTitle(2, color::PlainTitle, " PRINT WINDOW ");
  w.PrintCentered(2, "HIT ANY KEY WHEN PRINTER");
  w.PrintCentered(3, "HAS BEEN SET TO TOP OF PAGE");
  // The prompt has to stay until a key comes; only then is the window cleared for the printing
  // message.
  WaitKey(app.keyboard);
  w.ClearWindow();
  w.PrintCentered(2, "PLEASE WAIT");
  w.PrintCentered(4, "PRINTING...");
  return true;
}

}  // namespace vorta
