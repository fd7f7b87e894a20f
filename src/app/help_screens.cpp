/*
 * Shows the F1 help window: ShowHelp opens it, picks a fixed page by the help context, waits for a
 * key and closes it again. The pages are plain tables in which each line carries its own position,
 * so changing the text needs no change to the logic.
 */
#include "app/help_screens.h"

#include "app/app.h"
#include "ui/help_page.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

// Rows 5 to 8 and 12 stay blank simply because no entry names them.
constexpr HelpLine kEntryFieldPage[] = {
    {1, 2, "Use the [UP-ARROW], [DOWN-ARROW] and the [CR] keys to move between"},
    {2, 2, "entry fields.  After all entries are complete and correct, press"},
    {3, 2, "[ESC] to continue to next Input Screen or on to the Results Screens."},
    {4, 2, "Most entry fields have default values."},
    {9, 4, "'*' denotes Default value or entry."},
    {10, 4, "Press [F1] for help."},
    {11, 4, "Press [F4] for information about Orvo Engineering."},
    {13, 4, "Press [F10] to exit program."},
};

// The window covers 20 screen rows, two of them frame, and this page fills the remaining 18. A
// further line needs one of these given up.
constexpr HelpLine kMainMenuPage[] = {
    {1, 2, "Use the [UP-ARROW] and [DOWN-ARROW] to position the highlight bar"},
    {2, 2, "over the desired operation, and press [CR] key to select."},
    {3, 2, "[Data Entry/Edit] calls the Data Entry/Edit menu which allows you"},
    {4, 2, "  enter information about the network equipment, nodes and liquid."},
    {5, 2, "[Print Data] prints the input information to the screen or printer."},
    {6, 2, "[Compile Model] organizes and checks the input data.  After the"},
    {7, 2, "  network model has been compiled, details of the equipment and nodes"},
    {8, 2, "  can be modified without recompiling."},
    {9, 2, "[Solve System] will begin the iterative Hardy-Cross process of"},
    {10, 2, "  determining a solution to a user defined tolerance."},
    {11, 2, "[Results Print] will print the results of the analysis to the screen"},
    {12, 2, "  or to a printer."},
    {13, 2, "[File Data] and [Load Data] are used to save a model and reload a"},
    {14, 2, "  a data set for further examination."},
    {15, 2, "[Exit] will terminate the program.  See also [F10]."},
    {16, 4, "Press [F1] for help."},
    {17, 4, "Press [F4] for information about Orvo Engineering."},
    {18, 4, "Press [F10] to exit program."},
};

}  // namespace

// If the window cannot be opened, it returns without waiting for a key, and the interrupted
// activity goes on.
void ShowHelp(App& app) {
  WindowKit& w = app.windows;
  // Screen rows 5 to 24, full width, black on cyan in a double frame.
  if (!w.OpenWindow({.place = place::WidePane, .attr = color::Help, .frameAttr = color::Help}))
    return;
  w.WindowTitle(2, color::Help, " HELP SCREEN ");
  w.WindowTitle(5, color::HelpPrompt, " Hit Any Key to Continue ");
  switch (app.ui.HelpContext) {
    case HelpEntryFields: ShowHelpPage(w, kEntryFieldPage); break;
    case HelpMainMenu: ShowHelpPage(w, kMainMenuPage); break;
    // HelpDataEntryMenu arrives here too, as it has no page.
    default:
      w.ClearWindow();
      w.PrintCentered(1, "No furthur help is available.");
      break;
  }
  // F10 stays live during this wait and may leave by an exception, in which case the close below
  // is not reached; a restart closes all windows itself.
  WaitKey(app.keyboard);
  w.CloseWindow();
}

}  // namespace vorta
