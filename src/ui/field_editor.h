// Typed entry fields. A field is edited in place at an absolute screen position: drawn in the
// highlight colours (1 on 7) with its current value, keys read one by one and filtered by the
// field's type, and ended by one of the caller's exit keys, which comes back in `lastKey`. The
// value is then stored and the field redrawn in the normal colours (7 on 1).
//
// Field types: 'R' a real value shown with two decimals, digits entered calculator-fashion to
// the left of the point; 'C' a text, one typed character per cell.
//
// A stored real value too large for the field's integer cells (it cannot be typed, only loaded)
// is shown as "%" followed by as many of its leading digits as fit, the conventional overflow
// mark of a fixed-point format.
#pragma once

#include <string>
#include <string_view>

#include "platform/keys.h"

namespace vorta {

struct UiContext;

// 1 when the first character of `ch` occurs in `set`, otherwise 0 (an empty ch matches nothing).
int CharInSet(std::string_view ch, std::string_view set);
inline int CharInSet(char ch, std::string_view set) {
  return CharInSet(std::string_view(&ch, 1), set);
}

// Waits for one key acceptable to a field of `type`. `isExit` is 1 when the key is one of
// `exitKeys` (then `exitKey` holds it); `key` holds the accepted key (an extended key as its scan
// code). `noPoint` 1 refuses ".".
void ReadFieldKey(UiContext& ui, char& exitKey, Key& key, int& isExit, std::string_view exitKeys,
                  char type, int noPoint);

// The general field operation; only the value belonging to `type` is read and written.
// `refused` lists characters a text field turns away with a beep (a double quote or a Ctrl-Z
// cannot be stored in a model file).
void EditField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
               std::string_view mask, char type, std::string& text, double& value, char& lastKey,
               std::string_view refused = {});

void EditRealField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
                   double& value, char& lastKey);
void EditTextField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
                   std::string_view mask, std::string& text, char& lastKey,
                   std::string_view refused = {});
// A one-cell text field whose result is one of the characters of `allowed`, or empty.
// `proposed` as for EditProposedTextField.
void EditChoiceField(UiContext& ui, std::string_view exitKeys, int col, int row, std::string& text,
                     char& lastKey, std::string_view allowed, std::string_view refused = {},
                     bool proposed = false);

// Fields that show a proposed value (a stored record's, to be kept or replaced): an exit key
// keeps it, BACKSPACE edits it, and the first character (for a real field the first digit or
// point) typed replaces it.
void EditProposedRealField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
                           double& value, char& lastKey);
void EditProposedTextField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
                           std::string& text, char& lastKey, std::string_view refused = {});

// The texts of a model file cannot hold a double quote, nor character 26 (Ctrl-Z), which ends
// the file for its reader: fields whose text goes into the file pass this as `refused`.
inline constexpr std::string_view ModelTextRefused = "\"\x1a";

// Draws a real value plain (normal colours) the way a field shows it outside editing.
void DrawRealFieldPlain(UiContext& ui, int width, int col, int row, double value);
// Draws a text plain, padded with blanks to the width.
void DrawTextFieldPlain(UiContext& ui, int width, int col, int row, std::string_view text);

}  // namespace vorta
