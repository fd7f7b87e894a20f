#include "ui/field_editor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/model/number_text.h"
#include "ui/ui_context.h"
#include "ui/color_roles.h"

namespace vorta {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void Locate(UiContext& ui, int row, int col) {
  ui.screen.cursorRow = row;
  ui.screen.cursorCol = col;
}

// `n` blanks (none for n below 1).
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

// The first `width` characters of `text`, padded with blanks to `width`.
std::string Padded(std::string_view text, int width) {
  std::string shown(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  shown.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return shown;
}

// The fixed-point display of a real field: width - 3 integer positions, the point and two
// decimals, rounded, right-aligned. A value that does not fit starts with the overflow mark "%".
std::string FixedPointText(double value, int width) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  std::string s(buf);
  if (static_cast<int>(s.size()) <= width)
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
  return ("%" + s).substr(0, static_cast<std::size_t>(std::max(width, 0)));
}

// Splits a stored value into the integer and decimal texts the editor works on. The decimals are
// cut, not rounded. Values whose number text takes the exponent form are split from their full
// fixed-point digits instead.
void SplitReal(double value, std::string& intText, std::string& decText) {
  intText.clear();
  decText.clear();
  if (value == 0) return;
  std::string digits = NumberText(value).substr(1);
  if (digits.find('E') != std::string::npos) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.20f", std::fabs(value));
    digits = buf;
    if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
  }
  std::size_t point = digits.find('.');
  if (point == std::string::npos) {
    intText = digits;
    decText = "00";
  } else {
    intText = digits.substr(0, point);
    decText = digits.substr(point + 1, 2);
  }
}

void EditReal(UiContext& ui, std::string_view exitKeys, int width, int col, int row, double& value,
              char& lastKey, bool proposed) {
  Screen& s = ui.screen;
  const int intCells = width - 3;
  const int pointCol = col + width - 3;
  std::string intText, decText;
  SplitReal(value, intText, decText);
  int n = static_cast<int>(intText.size());

  // Draw for editing.
  if (value == 0) {
    s.PutText(row, col, Blanks(intCells), color::FieldEditing);
    s.PutText(row, pointCol, ".00", color::FieldEditing);
  } else {
    s.PutText(row, col, FixedPointText(value, width), color::FieldEditing);
  }
  Locate(ui, row, pointCol);

  int p = pointCol - n;
  // The integer text drawn from p. A loaded value with more integer digits than the field has
  // cells puts p left of the field: only the field's own cells are written, never the form
  // around it.
  auto drawInteger = [&](int from, std::string_view digits) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
      const int c = from + static_cast<int>(i);
      if (c >= col) s.Put(row, c, static_cast<std::uint8_t>(digits[i]), color::FieldEditing);
    }
  };
  bool typed = false;
  char exitKey = 0;
  Key key;
  int isExit = 0;
  for (;;) {
    ReadFieldKey(ui, exitKey, key, isExit, exitKeys, 'R', 0);
    if (isExit) break;
    if (proposed && !typed && (IsDigit(key.code) || key.code == '.')) {
      // A proposed value goes as a digit or the point is typed: the field starts empty.
      intText.clear();
      decText.clear();
      n = 0;
      p = pointCol;
      s.PutText(row, col, Blanks(intCells), color::FieldEditing);
      s.PutText(row, pointCol, ".00", color::FieldEditing);
    }
    typed = true;
    if (IsDigit(key.code)) {
      if (n < intCells) {
        intText += key.code;
        --p;
        drawInteger(p, intText);
        ++n;
        Locate(ui, row, pointCol);
      }
    } else if (key.code == KeyBackspace) {
      if (n > 0) {
        drawInteger(p, " ");
        ++p;
        intText.pop_back();
        --n;
        drawInteger(p, intText);
        Locate(ui, row, pointCol);
      }
    } else if (key.code == '.') {
      // Decimal mode: the two decimal cells are overwritten from the left.
      Locate(ui, row, pointCol + 1);
      int d = 0;
      bool leftDecimalMode = false;
      for (;;) {
        ReadFieldKey(ui, exitKey, key, isExit, exitKeys, 'R', 1);
        if (isExit) break;
        if (IsDigit(key.code)) {
          if (d < 2) {
            ++d;
            if (static_cast<int>(decText.size()) >= d)
              decText[static_cast<std::size_t>(d - 1)] = key.code;
            else
              decText += key.code;
            s.Put(row, s.cursorCol, static_cast<std::uint8_t>(key.code), color::FieldEditing);
            if (d < 2) ++s.cursorCol;
          }
        } else if (key.code == KeyBackspace) {
          if (d > 0) {
            // The last decimal typed goes: its cell shows "0" and takes the cursor, ready for
            // the next digit. After the first decimal that is one cell left of the cursor; after
            // the second, whose digit left the cursor on its own cell, it is that cell, so the
            // point is never overwritten and the cells always show what will be stored.
            Locate(ui, row, pointCol + d);
            --d;
            decText.resize(static_cast<std::size_t>(d));
            s.Put(row, s.cursorCol, '0', color::FieldEditing);
          } else {
            Locate(ui, row, pointCol);
            leftDecimalMode = true;
            break;
          }
        }
      }
      if (!leftDecimalMode) break;  // an exit key ended the whole field
    }
  }
  lastKey = exitKey;
  if (typed) value = NumericValue(intText + "." + decText);
  s.textAttr = color::FieldText;
  DrawRealFieldPlain(ui, width, col, row, value);
}

void EditText(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
              std::string& text, char& lastKey, std::string_view refused, bool proposed) {
  Screen& s = ui.screen;
  // Draw for editing: the text (as far as the width allows), then blanks.
  s.PutText(row, col, Padded(text, width), color::FieldEditing);
  int t = static_cast<int>(text.size());
  Locate(ui, row, col + t);

  char exitKey = 0;
  Key key;
  int isExit = 0;
  for (;;) {
    ReadFieldKey(ui, exitKey, key, isExit, exitKeys, 'C', 0);
    if (isExit) break;
    if (proposed && key.code != KeyBackspace && !CharInSet(key.code, refused)) {
      // A proposed text goes as the first character is typed.
      text.clear();
      t = 0;
      s.PutText(row, col, Padded(text, width), color::FieldEditing);
      Locate(ui, row, col);
    }
    proposed = false;
    if (key.code == KeyBackspace) {
      if (t > 0) {
        --t;
        text.resize(static_cast<std::size_t>(t));
        Locate(ui, row, col + t);
        if (t < width) s.Put(row, col + t, ' ', color::FieldEditing);
      }
    } else if (t + 1 > width || CharInSet(key.code, refused)) {
      ui.keyboard.Beep();
    } else {
      ++t;
      text += key.code;
      s.Put(row, s.cursorCol, static_cast<std::uint8_t>(key.code), color::FieldEditing);
      ++s.cursorCol;
    }
  }
  lastKey = exitKey;
  s.textAttr = color::FieldText;
  DrawTextFieldPlain(ui, width, col, row, text);
}

}  // namespace

int CharInSet(std::string_view ch, std::string_view set) {
  if (ch.empty()) return 0;
  return set.find(ch[0]) != std::string_view::npos ? 1 : 0;
}

void ReadFieldKey(UiContext& ui, char& exitKey, Key& key, int& isExit, std::string_view exitKeys,
                  char type, int noPoint) {
  isExit = 0;
  key = Key{};
  exitKey = 0;
  for (;;) {
    Key k = ui.keyboard.Wait();
    if (!k.extended) {
      const char c = UpperCp437(k.code);
      if ((c == KeyEsc || c == KeyEnter) && CharInSet(c, exitKeys)) {
        isExit = 1;
        exitKey = c;
        key = Ordinary(c);
        return;
      }
      if (type == 'R') {
        if (IsDigit(c) || c == KeyBackspace || (noPoint == 0 && c == '.')) {
          key = Ordinary(c);
          return;
        }
        continue;  // ignored without a sound
      }
      key = Ordinary(c);
      return;
    }
    if (CharInSet(k.code, exitKeys)) {
      isExit = 1;
      exitKey = k.code;
      key = k;
      return;
    }
  }
}

namespace {

// EditField, with `proposed` as for EditProposedTextField.
void EditFieldProposed(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
                       std::string_view mask, char type, std::string& text, double& value,
                       char& lastKey, std::string_view refused, bool proposed) {
  (void)mask;  // every field is "#": one typed character per cell
  ui.screen.textAttr = color::FieldEditing;
  if (type == 'R')
    EditReal(ui, exitKeys, width, col, row, value, lastKey, proposed);
  else
    EditText(ui, exitKeys, width, col, row, text, lastKey, refused, proposed);
}

}  // namespace

void EditField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
               std::string_view mask, char type, std::string& text, double& value, char& lastKey,
               std::string_view refused) {
  EditFieldProposed(ui, exitKeys, width, col, row, mask, type, text, value, lastKey, refused,
                    false);
}

void EditProposedRealField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
                           double& value, char& lastKey) {
  std::string unused;
  EditFieldProposed(ui, exitKeys, width, col, row, "#", 'R', unused, value, lastKey, {}, true);
}

void EditProposedTextField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
                           std::string& text, char& lastKey, std::string_view refused) {
  double unused = 0;
  EditFieldProposed(ui, exitKeys, width, col, row, "#", 'C', text, unused, lastKey, refused, true);
}

void EditRealField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
                   double& value, char& lastKey) {
  std::string unused;
  EditField(ui, exitKeys, width, col, row, "#", 'R', unused, value, lastKey);
}

void EditTextField(UiContext& ui, std::string_view exitKeys, int width, int col, int row,
                   std::string_view mask, std::string& text, char& lastKey,
                   std::string_view refused) {
  double unused = 0;
  EditField(ui, exitKeys, width, col, row, mask, 'C', text, unused, lastKey, refused);
}

void EditChoiceField(UiContext& ui, std::string_view exitKeys, int col, int row, std::string& text,
                     char& lastKey, std::string_view allowed, std::string_view refused,
                     bool proposed) {
  for (;;) {
    double unused = 0;
    EditFieldProposed(ui, exitKeys, 1, col, row, "#", 'C', text, unused, lastKey, refused,
                      proposed);
    proposed = false;
    if (text.empty() || CharInSet(text, allowed)) return;
    text.clear();
    ui.keyboard.Beep();
  }
}

void DrawRealFieldPlain(UiContext& ui, int width, int col, int row, double value) {
  Screen& s = ui.screen;
  s.PutText(row, col, Blanks(width), color::FieldText);
  if (value != 0) s.PutText(row, col, FixedPointText(value, width), color::FieldText);
}

void DrawTextFieldPlain(UiContext& ui, int width, int col, int row, std::string_view text) {
  ui.screen.PutText(row, col, Padded(text, width), color::FieldText);
}

}  // namespace vorta
