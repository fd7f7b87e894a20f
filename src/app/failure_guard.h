// The safety net under the main loop. A failure that no step reports itself and that leaves an
// action as a C++ exception (memory running out, an index outside a table, any other fault of
// the program) still goes to the one error handler: the program error window shows it, the
// windows the action left open are closed, and the program carries on from the main menu with
// the model as it is. The ends of a run (Exit, the F10 exit and restart, the end of the input)
// are not failures and pass through untouched.
#pragma once

#include <exception>
#include <functional>

namespace vorta {

struct App;

// Error location of a failure caught by the main loop's safety net.
inline constexpr long kMainLoopLocation = 1101;

// The error number of a failure that left an action as an exception: 7 for memory running out,
// 9 for an index outside a table, 51 for any other.
int ExceptionErrorNumber(const std::exception& failure);

// Runs `action`. Returns true when it ended normally; when it failed, shows the failure in the
// program error window (`location` as its place), closes every window the action opened above
// those open at the call, and returns false.
bool RunGuarded(App& app, long location, const std::function<void()>& action);

}  // namespace vorta
