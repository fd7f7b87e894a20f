// What the data-entry forms share: moving between fields on the key that ended one, and the help
// lines a help window shows beside the field being edited.
#pragma once

#include "platform/keys.h"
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

}  // namespace vorta
