// The output titles screen and the print-start window that every printed report begins with.
#pragma once

#include <string>
#include <string_view>

#include "core/model/network_model.h"

namespace vorta {

struct App;

// The titles screen: the four report titles edited in 20-character fields until ESC.
void EditOutputTitles(App& app);

// Opens the print-start window and waits until the user says the printer is at the top of a
// page; the window stays open (showing "PRINTING...") until the caller closes it. False (and
// nothing open) when the window cannot open.
[[nodiscard]] bool ShowPrintStartWindow(App& app);

}  // namespace vorta
