#include "shell/error_window.h"

#include "shell/app.h"

namespace vorta {

// Placeholder until the error windows exist: file-name errors send the dialog back, others go on.
ErrorResume HandleRunError(App& app, const RunError& error) {
  (void)app;
  return (error.number == ErrFileNotFound || error.number == ErrBadFileName)
             ? ErrorResume::RestartDialog
             : ErrorResume::NextStep;
}

}  // namespace vorta
