// The "File Data" and "Load Data" dialogs: a file name typed into a 12-character field, then the
// model written to or read from that file. File-name errors bring the dialog back with the name
// still in its field; any other failure is shown in the program error window and the dialog
// ends without having changed the model.
#include "screens/model_dialogs.h"

#include <string>
#include <string_view>

#include "core/files/model_content.h"
#include "core/files/model_file.h"
#include "app/app.h"
#include "app/error_window.h"
#include "ui/field_editor.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

// Where a failure happened, for the error window.
constexpr long kSaveWriteLocation = 4101;
constexpr long kLoadReadLocation = 4102;

constexpr const char* kDefaultFileName = "PipeNetw";

struct DialogTexts {
  const char* title;
  const char* footer;
  int promptCol;
  const char* prompt;
  const char* help1;
  const char* help2;
};

constexpr DialogTexts kSaveTexts{
    " Save Data to File ",      " Press [ESC] to Continue",          3,
    "File Name to be Saved...", "Enter File Name for Data File for", "Network Information."};
constexpr DialogTexts kLoadTexts{
    " Load Data from File ",  " Press [ESC] to Continue ",          2,
    "File Name to be Loaded", "Enter name of data file from which", "to load network information."};

[[nodiscard]] bool OpenDialogWindow(App& app, const DialogTexts& t) {
  WindowKit& w = app.windows;
  if (!w.OpenWindow({.place = place::LeftPane,
                     .attr = color::Pane,
                     .frameAttr = color::PaneFrame,
                     .frame = FrameStyle::SingleTopDoubleSide}))
    return false;
  w.WindowTitle(2, color::FormTitle, t.title);
  w.WindowTitle(5, color::PlainTitle, t.footer);
  w.PrintAt(2, t.promptCol, t.prompt);
  return true;
}

// Edits the file name until ENTER or ESC, with the help window beside the field while it is
// being edited. False when the help window cannot open.
[[nodiscard]] bool AskFileName(App& app, const DialogTexts& t, std::string& name) {
  const std::string exitKeys{KeyUp, KeyDown, KeyEnter, KeyEsc};
  WindowKit& w = app.windows;
  char lastKey = 0;
  do {
    if (!w.OpenWindow({.place = place::RightPane,
                       .attr = color::Pane,
                       .frameAttr = color::PaneFrame,
                       .frame = FrameStyle::SingleTopDoubleSide}))
      return false;
    w.WindowTitle(2, color::PaneTitle, " Help Window ");
    w.PrintAt(2, 2, t.help1);
    w.PrintAt(3, 2, t.help2);
    EditTextField(app, exitKeys, 12, 28, 7, "#", name, lastKey);
    w.CloseWindow();
  } while (lastKey != KeyEsc && lastKey != KeyEnter);
  return true;
}

// The dialog's cycle: the dialog window, the name asked for, then `act(name)`, which saves or
// loads and returns the outcome. A file-name error brings the
// dialog back from its beginning with the name kept; any other failure has been shown when the
// dialog window closes.
template <class Act>
void RunFileDialog(App& app, const DialogTexts& t, long location, Act act) {
  std::string name;
  for (;;) {
    if (!OpenDialogWindow(app, t)) return;
    if (!AskFileName(app, t, name)) {
      app.windows.CloseWindow();
      return;
    }
    const Status done = act(name);
    const bool again = !done && HandleRunError(app, RunError{done.number, location, done.text}) ==
                                    ErrorResume::RestartDialog;
    app.windows.CloseWindow();
    if (!again) return;
  }
}

}  // namespace

void SaveModel(App& app) {
  RunFileDialog(app, kSaveTexts, kSaveWriteLocation, [&](std::string& name) {
    if (name.empty()) name = kDefaultFileName;
    Status saved = WriteModelFile(name, app.model);
    if (saved) app.fileContent = ModelContentKey(app.model);
    return saved;
  });
}

void LoadModel(App& app) {
  // An empty name loads nothing.
  RunFileDialog(app, kLoadTexts, kLoadReadLocation, [&](std::string& name) {
    if (name.empty()) return Status{};
    Status loaded = ReadModelFile(name, app.model);
    if (!loaded) return loaded;
    ClearResults(app.solver);  // they were the earlier model's
    app.fileContent = ModelContentKey(app.model);
    return loaded;
  });
}

}  // namespace vorta
