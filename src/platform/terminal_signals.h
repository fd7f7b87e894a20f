// Signal handling for the terminal backend: whatever ends the program, the user's terminal is
// put back the way it was. Handlers only restore the terminal and re-raise (or note a resize or
// a resume for the main flow); everything else happens outside them.
//
// The state the handlers need lives in this file's one static record: a signal handler cannot
// be handed an object. Only one terminal is ever open.
#pragma once

#include <termios.h>

#include <string_view>

namespace vorta {

// Installs the handlers: SIGINT and SIGQUIT (restore, then re-raise; a signal the parent ignores
// stays ignored), SIGTERM and SIGHUP (noted as a request to end, see EndRequested; a second
// one before the program has ended acts as SIGINT does), SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL (restore, then
// the previous action), SIGTSTP and SIGCONT (leave and re-enter the program's mode), SIGWINCH
// (noted). Called before the screen library starts, so that it leaves these signals to us.
// Returns false when the wake-up pipe cannot be made.
bool InstallTerminalSignals();

// From now on the handlers know how to restore: `shell` and `program` are the terminal modes of
// the shell and of the program, `leave` the bytes that end the full-screen mode (attributes off,
// cursor shown, alternate screen left) and `enter` those that start it again after a stop.
void ArmTerminalRestore(int fd, const termios& shell, const termios& program,
                        std::string_view leave, std::string_view enter);

// The terminal has been restored the ordinary way (endwin): nothing more to undo.
void NoteTerminalRestored();

// Puts back the previous signal actions and closes the wake-up pipe.
void RemoveTerminalSignals();

// Restores the terminal at once if it is still in the program's mode. Async-signal-safe; also
// runs at exit.
void RestoreTerminalNow();

// What happened since the last call: the window was resized, the program was resumed after a
// stop. Both need a full redraw.
struct TerminalEvents {
  bool resized = false;
  bool resumed = false;
};
TerminalEvents TakeTerminalEvents();

// The signal (SIGTERM or SIGHUP) that asked the program to end, or 0. The request stays until
// the program has ended.
int EndRequested();

// Ends the process by `sig` with its default action, after the program has ended the run it
// was asked to end: the parent sees the signal as the cause, as if it had acted at once.
[[noreturn]] void ResendEndSignal(int sig);

// A descriptor that becomes readable when a signal has left an event; poll it beside the
// keyboard. DrainTerminalWake empties it.
int TerminalWakeFd();
void DrainTerminalWake();

}  // namespace vorta
