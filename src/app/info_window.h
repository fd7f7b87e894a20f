// F4: the maker's information window (who made the program, where to send comments, the
// address and telephone number), the one window of the program that has a shadow and opens
// with the growing animation. Waits for a key, closes, and the interrupted activity goes on.
#pragma once

namespace vorta {

struct App;

void ShowInformation(App& app);

}  // namespace vorta
