#include "platform/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/terminal_colors.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_type.h"

namespace vorta {
namespace {

constexpr int kMinRows = 24;
constexpr int kDefaultEscDelayMs = 25;
constexpr const char* kTooSmall = "VORTA needs a terminal of at least 80 x 24";

// The escape delay in milliseconds: ESCDELAY from the environment when it is a plain number.
int EscDelayMs() {
  const char* env = std::getenv("ESCDELAY");
  if (env == nullptr || *env == '\0') return kDefaultEscDelayMs;
  char* end = nullptr;
  long v = std::strtol(env, &end, 10);
  if (*end != '\0' || v < 0 || v > 60000) return kDefaultEscDelayMs;
  return static_cast<int>(v);
}

// A terminfo string capability, or "" when the terminal has none.
std::string Capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// The key strings of the terminal's description, for the decoder to know first.
void AddTerminfoKeys(KeyDecoder& decoder) {
  struct Named {
    const char* cap;
    Key key;
  };
  const Named keys[] = {
      {"kcuu1", Extended(KeyUp)},    {"kcud1", Extended(KeyDown)}, {"kcub1", Extended(KeyLeft)},
      {"kcuf1", Extended(KeyRight)}, {"khome", Extended(KeyHome)}, {"kend", Extended(KeyEnd)},
      {"kpp", Extended(KeyPgUp)},    {"knp", Extended(KeyPgDn)},   {"kich1", Extended(KeyIns)},
      {"kdch1", Extended(KeyDel)},   {"kf1", Extended(KeyF1)},     {"kf2", Extended(KeyF2)},
      {"kf3", Extended(KeyF3)},      {"kf4", Extended(KeyF4)},     {"kf5", Extended(KeyF5)},
      {"kf6", Extended(KeyF6)},      {"kf7", Extended(KeyF7)},     {"kf8", Extended(KeyF8)},
      {"kf9", Extended(KeyF9)},      {"kf10", Extended(KeyF10)},
  };
  for (const Named& n : keys) decoder.AddSequence(Capability(n.cap), n.key);
}

class TerminalConsole : public Console {
 public:
  TerminalConsole(std::FILE* tty, SCREEN* term, bool utf8)
      : tty_(tty),
        term_(term),
        fd_(fileno(tty)),
        utf8_(utf8),
        decoder_(utf8),
        escDelayMs_(EscDelayMs()) {
    colors_ = has_colors() ? COLORS : 0;
    for (int c = 0; c < 256; ++c) {
      wchar_t u = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(c)));
      // A character the terminal would not show one column wide takes its ASCII stand-in, so
      // that the grid stays aligned.
      glyph_[c] = (utf8_ && wcwidth(u) == 1)
                      ? u
                      : static_cast<wchar_t>(Cp437ToAscii(static_cast<std::uint8_t>(c)));
    }
    AddTerminfoKeys(decoder_);
    CheckSize();
  }
  ~TerminalConsole() override { Close(); }

  void Present(const Screen& screen) override;
  std::optional<Key> ReadKey(bool wait) override;
  void Beep() override {
    if (term_ != nullptr) beep();
  }
  void Pause(int milliseconds) override {
    if (term_ == nullptr) return;
    refresh();
    napms(milliseconds);
  }
  // The last screen (cleared by the exit) is shown before the terminal is handed back: on a
  // terminal without an alternate screen it is what the shell's prompt appears on.
  void Finish(const Screen& screen) override {
    Present(screen);
    Close();
  }

 private:
  void Close();
  void CheckSize() { tooSmall_ = LINES < kMinRows || COLS < ScreenCols; }
  // Acts on a resize or a resume; true when the screen must be drawn again.
  bool TakeEvents();
  void DrawCell(int row, int col, Cell cell);
  void ShowTooSmall();
  short PairOf(int fg, int bg);
  // Reads what the terminal has sent; false when the terminal is gone.
  bool ReadBytes();

  std::FILE* tty_;
  SCREEN* term_;
  int fd_;
  bool utf8_;
  KeyDecoder decoder_;
  int escDelayMs_;
  int colors_ = 0;
  bool tooSmall_ = false;
  std::array<wchar_t, 256> glyph_{};
  // What the terminal shows now, to send only the cells that changed.
  std::array<Cell, ScreenRows * ScreenCols> shown_{};
  bool shownValid_ = false;
  // Colour pairs allocated so far, by terminal foreground x 16 + background; 0 = none yet.
  std::array<short, 256> pairs_{};
  short nextPair_ = 1;
  // The grid last presented, drawn again after a resize or a resume while waiting for a key.
  const Screen* last_ = nullptr;
};

void TerminalConsole::Close() {
  if (term_ == nullptr) return;
  endwin();
  NoteTerminalRestored();
  RemoveTerminalSignals();
  delscreen(term_);
  term_ = nullptr;
  std::fclose(tty_);
  tty_ = nullptr;
}

bool TerminalConsole::TakeEvents() {
  TerminalEvents e = TakeTerminalEvents();
  if (!e.resized && !e.resumed) return false;
  if (e.resized) {
    winsize ws{};
    if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      resizeterm(ws.ws_row, ws.ws_col);
    }
    CheckSize();
  }
  shownValid_ = false;
  clearok(curscr, TRUE);  // the terminal's contents are unknown: repaint everything
  return true;
}

short TerminalConsole::PairOf(int fg, int bg) {
  if (fg < 0 || bg < 0) return 0;
  if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;  // pair 0, see assume_default_colors
  short& pair = pairs_[static_cast<std::size_t>(fg * 16 + bg)];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    if (init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg)) == OK) {
      pair = nextPair_++;
    }
  }
  return pair;  // 0 when the terminal has no pair left
}

void TerminalConsole::DrawCell(int row, int col, Cell cell) {
  TerminalLook look = LookOf(cell.attr, colors_);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  short pair = PairOf(look.fg, look.bg);
  wchar_t text[2] = {glyph_[cell.ch], L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  // The last cell of the terminal reports an error (the cursor cannot advance) but is drawn.
  mvadd_wch(row - 1, col - 1, &cc);
}

void TerminalConsole::ShowTooSmall() {
  attr_set(A_NORMAL, 0, nullptr);
  erase();
  int length = static_cast<int>(std::strlen(kTooSmall));
  int col = COLS > length ? (COLS - length) / 2 : 0;
  mvaddnstr(LINES / 2, col, kTooSmall, COLS);
  curs_set(0);
  refresh();
}

void TerminalConsole::Present(const Screen& screen) {
  if (term_ == nullptr) return;  // closed: the program is ending
  last_ = &screen;
  TakeEvents();
  if (tooSmall_) {
    shownValid_ = false;
    ShowTooSmall();
    return;
  }
  // At 24 rows the screen's row 25 (the key legend) is left out.
  const int rows = LINES < ScreenRows ? LINES : ScreenRows;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= ScreenCols; ++c) {
      Cell cell = screen.At(r, c);
      Cell& shown = shown_[static_cast<std::size_t>((r - 1) * ScreenCols + (c - 1))];
      if (shownValid_ && shown == cell) continue;
      DrawCell(r, c, cell);
      shown = cell;
    }
  }
  shownValid_ = true;
  if (screen.cursorRow >= 1 && screen.cursorRow <= rows && screen.cursorCol >= 1 &&
      screen.cursorCol <= ScreenCols) {
    move(screen.cursorRow - 1, screen.cursorCol - 1);
    curs_set(1);
  } else {
    curs_set(0);
  }
  refresh();
}

bool TerminalConsole::ReadBytes() {
  unsigned char buffer[256];
  for (;;) {
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buffer[i]);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;  // end of file or an error: the terminal has gone away
  }
}

std::optional<Key> TerminalConsole::ReadKey(bool wait) {
  if (term_ == nullptr) throw InputEnded{};
  for (;;) {
    if (const int sig = EndRequested()) throw InputEnded{sig};
    if (std::optional<Key> k = decoder_.Next()) {
      if (tooSmall_) continue;  // keys typed while the screen cannot be seen are dropped
      return k;
    }
    int timeout = decoder_.Pending() ? escDelayMs_ : (wait ? -1 : 0);
    pollfd fds[2] = {{fd_, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw InputEnded{};
    }
    if (fds[1].revents & POLLIN) {
      DrainTerminalWake();
      if (TakeEvents() && last_ != nullptr) Present(*last_);
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (!ReadBytes()) throw InputEnded{};
      continue;
    }
    if (ready == 0) {
      if (decoder_.Pending()) {
        decoder_.Timeout();
        continue;
      }
      if (!wait) return std::nullopt;
    }
  }
}

}  // namespace

std::unique_ptr<Console> OpenTerminalConsole(std::string& error) {
  // The character type follows the user's locale (for UTF-8); numbers keep the C conventions.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  // The controlling terminal itself, so that redirected standard streams do not matter.
  std::FILE* tty = std::fopen("/dev/tty", "r+e");
  if (tty == nullptr) {
    error = "no terminal to run on (use --keys SCRIPT to run without one)";
    return nullptr;
  }
  const int fd = fileno(tty);
  termios shellMode{};
  if (tcgetattr(fd, &shellMode) != 0) {
    std::fclose(tty);
    error = "/dev/tty is not a terminal";
    return nullptr;
  }
  if (!KnowsTerminalType(fd)) {
    std::fclose(tty);
    const char* name = std::getenv("TERM");
    error = (name == nullptr || *name == '\0')
                ? std::string("the terminal type is not set (TERM)")
                : std::string("unknown terminal type \"") + name + "\"";
    return nullptr;
  }
  if (!PlacesCursor(fd)) {
    std::fclose(tty);
    error =
        std::string("the terminal type \"") + std::getenv("TERM") + "\" cannot place the cursor";
    return nullptr;
  }
  // Our handlers go in first: the screen library then leaves these signals alone.
  if (!InstallTerminalSignals()) {
    std::fclose(tty);
    error = "cannot set up the signal handling";
    return nullptr;
  }
  SCREEN* term = newterm(nullptr, tty, tty);
  if (term == nullptr) {
    RemoveTerminalSignals();
    std::fclose(tty);
    error = "cannot start the screen on this terminal";
    return nullptr;
  }
  set_term(term);
  raw();  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys
  noecho();
  nonl();
  // Eight-bit input for UTF-8, set in the line discipline only: meta() would also switch on the
  // terminal's meta mode (xterm's smm), which then outlives the program and makes Alt+digit
  // arrive as one 8-bit character instead of ESC and the digit.
  {
    termios eightBit{};
    if (tcgetattr(fd, &eightBit) == 0) {
      eightBit.c_iflag &= static_cast<tcflag_t>(~ISTRIP);
      eightBit.c_cflag = (eightBit.c_cflag & static_cast<tcflag_t>(~CSIZE)) | CS8;
      tcsetattr(fd, TCSANOW, &eightBit);
      def_prog_mode();
    }
  }
  intrflush(stdscr, FALSE);
  typeahead(-1);  // always finish an update, even when keys are waiting
  if (has_colors()) {
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  }
  termios programMode{};
  tcgetattr(fd, &programMode);
  std::string leave = Capability("sgr0") + Capability("op") + Capability("cnorm");
  std::string rmcup = Capability("rmcup");
  leave += rmcup.empty() ? std::string("\r\n") : rmcup;
  ArmTerminalRestore(fd, shellMode, programMode, leave, Capability("smcup"));
  return std::make_unique<TerminalConsole>(tty, term, utf8);
}

}  // namespace vorta
