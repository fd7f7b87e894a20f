// The three function keys that work everywhere once start-up has finished: F1 help, F4 the
// maker's information window, F10 the exit prompt. They are trapped at the keyboard (the one
// place every key passes through), so they act whenever the program waits for or polls a key;
// the key legend on screen row 25 names them.
#pragma once

#include <string_view>

namespace vorta {

struct App;

// Start-up step: text colour 7 on 1, trapping for F1, F4 and F10 with their handlers, and the
// key legend on row 25.
void SetUpFunctionKeys(App& app);

// The label of function key 1..10 ("HELP", "ORVO", "QUIT" for the trapped ones), empty for the
// others.
std::string_view FunctionKeyLabel(int functionKey);

// Draws the key legend on row 25: for keys 1 to 10, one blank apart, the key number (10 as "0")
// in the current text colour, then a six-column label field: the label's first six characters
// in reversed colours (blue on light grey), blanks after them in the current text colour.
// Columns 1 to 79 are written; column 80 is left alone.
void DrawKeyLegend(App& app);

}  // namespace vorta
