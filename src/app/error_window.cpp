#include "app/error_window.h"

#include "core/model/number_text.h"
#include "app/app.h"

namespace vorta {
namespace {

constexpr std::uint8_t kErrorAttr = ColorAttr(7, 4);       // light grey on red
constexpr std::uint8_t kErrorFrameAttr = ColorAttr(15, 4);  // bright white on red
constexpr const char* kContinuePrompt = " Press Any Key to Continue ";

void ShowFileNameError(App& app) {
  WindowKit& w = app.windows;
  // Screen rows 5 to 14, columns 41 to 80.
  w.OpenWindow(5, 41, 10, 40, kErrorAttr, kErrorFrameAttr, 2, 0, 0, 0);
  w.WindowTitle(2, kErrorAttr, "File Name Error");
  w.WindowTitle(5, kErrorFrameAttr, kContinuePrompt);
  w.PrintCentered(2, "FILE NOT FOUND");
  w.PrintCentered(3, "Please reenter file name.");
  WaitKey(app.keyboard);
  w.CloseWindow();
}

void ShowProgramError(App& app, const RunError& error) {
  // Interior columns 2 to 58 of the window's free row 3 take the reason.
  constexpr std::size_t kReasonWidth = 57;
  WindowKit& w = app.windows;
  // Screen rows 5 to 14, columns 10 to 69.
  w.OpenWindow(5, 10, 10, 60, kErrorAttr, kErrorFrameAttr, 2, ColorAttr(8, 0), 0, 0);
  w.WindowTitle(2, kErrorAttr, "Program Error Window");
  w.WindowTitle(5, kErrorFrameAttr, kContinuePrompt);
  w.PrintAt(1, 2, "An Error of Type " + NumberText(error.number));
  w.PrintAt(2, 2, "has occurred at address " + NumberText(static_cast<double>(error.location)));
  if (!error.reason.empty()) w.PrintAt(3, 2, error.reason.substr(0, kReasonWidth));
  w.PrintCentered(4, "Please contact Orvo Engineering to report this");
  w.PrintCentered(5, "error (Press [F4] for address/phone).");
  WaitKey(app.keyboard);
  w.CloseWindow();
}

}  // namespace

ErrorResume HandleRunError(App& app, const RunError& error) {
  if (error.number == ErrFileNotFound || error.number == ErrBadFileName) {
    ShowFileNameError(app);
    return ErrorResume::RestartDialog;
  }
  ShowProgramError(app, error);
  return ErrorResume::NextStep;
}

}  // namespace vorta
