#include "app/failure_guard.h"

#include <new>
#include <stdexcept>

#include "app/app.h"
#include "app/error_window.h"

namespace vorta {
namespace {

// The free row of the program error window names the kind in plain words.
const char* ExceptionReason(int number) {
  switch (number) {
    case ErrOutOfMemory: return "OUT OF MEMORY";
    case ErrSubscriptRange: return "INDEX OUTSIDE A TABLE";
    default: return "INTERNAL ERROR";
  }
}

}  // namespace

int ExceptionErrorNumber(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr ||
      dynamic_cast<const std::length_error*>(&failure) != nullptr)
    return ErrOutOfMemory;
  if (dynamic_cast<const std::out_of_range*>(&failure) != nullptr) return ErrSubscriptRange;
  return ErrInternal;
}

bool RunGuarded(App& app, long location, const std::function<void()>& action) {
  const int depth = app.windows.WindowDepth();
  int number = 0;
  try {
    action();
    return true;
  } catch (const std::exception& failure) { number = ExceptionErrorNumber(failure); }
  // Outside the handler: the error window waits for keys, and F10 may end the run from there.
  HandleRunError(app, RunError{number, location, ExceptionReason(number)});
  while (app.windows.WindowDepth() > depth) app.windows.CloseWindow();
  return false;
}

}  // namespace vorta
