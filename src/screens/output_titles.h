// The output titles screen and the print-start window that every printed report begins with.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

struct App;

inline constexpr int TitleWidth = 20;

// The titles screen: the four report titles edited in 20-character fields until ESC.
void EditOutputTitles(App& app);

// Opens the print-start window and waits until the user says the printer is at the top of a
// page; the window stays open (showing "PRINTING...") until the caller closes it.
void ShowPrintStartWindow(App& app);

// A title given other than by typing (the batch commands) as the titles screen would have
// stored it: upper case, at most 20 characters.
std::string TypedTitle(std::string_view text);

}  // namespace vorta
