/*
 * Turns a reported run-time failure into a window on screen and an answer telling the caller how
 * to go on. HandleRunError picks one of two windows by the error number alone; each opens, prints
 * its text, waits for a key and closes before the answer is returned. If the window cannot be
 * opened, text and wait are skipped, but the caller gets the same answer.
 */
#include "app/error_window.h"

#include "core/model/number_text.h"
#include "app/app.h"
#include "ui/color_roles.h"
#include "ui/window_places.h"

namespace vorta {
namespace {

constexpr const char* kContinuePrompt = " Press Any Key to Continue ";

void ShowFileNameError(App& app) {
  WindowKit& w = app.windows;
  // Screen rows 5 to 14, columns 41 to 80.
  if (!w.OpenWindow(
          {.place = place::RightPane, .attr = color::ErrorText, .frameAttr = color::ErrorFrame}))
    return;
  w.WindowTitle(2, color::ErrorText, "File Name Error");
  w.WindowTitle(5, color::ErrorFrame, kContinuePrompt);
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
  if (!w.OpenWindow({.place = {.row = 5, .col = 10, .height = 10, .width = 60},
                     .attr = color::ErrorText,
                     .frameAttr = color::ErrorFrame}))
    return;
  w.WindowTitle(2, color::ErrorText, "Program Error Window");
  w.WindowTitle(5, color::ErrorFrame, kContinuePrompt);
  w.PrintAt(1, 2, "An Error of Type " + NumberText(error.number));
  w.PrintAt(2, 2, "has occurred at address " + NumberText(static_cast<double>(error.location)));
  // A reason of 60 characters loses its last 3 here; an empty one leaves row 3 blank.
  if (!error.reason.empty()) w.PrintAt(3, 2, error.reason.substr(0, kReasonWidth));
  w.PrintCentered(4, "Please contact Orvo Engineering to report this");
  w.PrintCentered(5, "error (Press [F4] for address/phone).");
  WaitKey(app.keyboard);
  w.CloseWindow();
}

}  // namespace

ErrorResume HandleRunError(App& app, const RunError& error) {
  // Both numbers give the same window, which shows neither the error's location nor its reason.
  if (error.number == ErrFileNotFound || error.number == ErrBadFileName) {
    ShowFileNameError(app);
    return ErrorResume::RestartDialog;
  }
  ShowProgramError(app, error);
  return ErrorResume::NextStep;
}

}  // namespace vorta
