// What the data-entry forms share: moving between fields on the key that ended one, the help
// lines a help window shows beside the field being edited, and storing a value computed from a
// typed text.
#pragma once

#include <cmath>

#include "platform/keys.h"
#include "app/error_window.h"
#include "ui/help_page.h"

namespace vorta {

// The field after `lastKey` ended field `field` of `fieldCount`: UP goes to the previous one
// (from the first to the last), DOWN and ENTER to the next (from the last to the first); any
// other key stays on the field.
inline int FieldAfterKey(char lastKey, int field, int fieldCount) {
  if (lastKey == KeyUp) return field == 1 ? fieldCount : field - 1;
  if (lastKey == KeyDown || lastKey == KeyEnter) return field == fieldCount ? 1 : field + 1;
  return field;
}

// Stores `value` unless it is too large for a number (a typed 1E999, or a quotient or product
// that passes the largest double): that is an overflow, shown in the program error window with
// `reason`, and `target` keeps what it held.
inline void StoreFinite(App& app, double& target, double value, long location, const char* reason) {
  if (std::isfinite(value)) {
    target = value;
    return;
  }
  HandleRunError(app, RunError{ErrOverflow, location, reason});
}

}  // namespace vorta
