/*
 * Parses a key script into steps and plays them back as a console, writing text snapshots of the
 * screen. A script comes from a string or a file, and both routes pass each line to the same line
 * parser, which appends a step or reports an error with the line number. The console walks the
 * steps with a step index and a position inside the step, shared by waiting reads, polls and
 * snapshots. When the steps run out, reading ends the program by throwing InputEnded.
 */
#include "platform/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "platform/cp437.h"

namespace vorta {
namespace {

// The name is lowered first, so "Enter" and "ENTER" both match. An unknown or empty name gives
// nothing, which the caller reports as an error.
std::optional<Key> NamedKey(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  struct Entry {
    const char* name;
    Key key;
  };
  static const Entry kKeys[] = {{"enter", Ordinary(KeyEnter)},
                                {"esc", Ordinary(KeyEsc)},
                                {"backspace", Ordinary(KeyBackspace)},
                                {"tab", Ordinary(KeyTab)},
                                {"up", Extended(KeyUp)},
                                {"down", Extended(KeyDown)},
                                {"left", Extended(KeyLeft)},
                                {"right", Extended(KeyRight)},
                                {"home", Extended(KeyHome)},
                                {"end", Extended(KeyEnd)},
                                {"pgup", Extended(KeyPgUp)},
                                {"pgdn", Extended(KeyPgDn)},
                                {"ins", Extended(KeyIns)},
                                {"del", Extended(KeyDel)},
                                {"f1", Extended(KeyF1)},
                                {"f2", Extended(KeyF2)},
                                {"f3", Extended(KeyF3)},
                                {"f4", Extended(KeyF4)},
                                {"f5", Extended(KeyF5)},
                                {"f6", Extended(KeyF6)},
                                {"f7", Extended(KeyF7)},
                                {"f8", Extended(KeyF8)},
                                {"f9", Extended(KeyF9)},
                                {"f10", Extended(KeyF10)}};
  for (const Entry& e : kKeys)
    if (name == e.name) return e.key;
  return std::nullopt;
}

// One key per code page 437 byte, not per UTF-8 byte: "é" is two bytes in the script but one key.
// No Enter is added at the end of the text.
std::vector<Key> TextKeys(const std::string& utf8) {
  std::vector<Key> keys;
  for (char c : Utf8ToCp437(utf8)) keys.push_back(Ordinary(c));
  return keys;
}

// Any key (or no key) a poll of an exhausted script may still meet before the run is ended: a
// calculation that polls for ever with nothing left to read would never finish otherwise.
constexpr long kMaxIdlePolls = 2'000'000;

}  // namespace

// Blank lines and comments succeed without adding a step. The number serves the error message
// alone, so the caller must count skipped lines too.
bool ParseKeyScriptLine(std::string line, int number, KeyScript& script, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  // Lines are split at '\n', so a script with CR LF endings leaves a '\r' here that would
  // otherwise be typed as part of the text.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line[0] == '#') return true;
  if (line.find_first_not_of(" \t") == std::string::npos) return true;
  // Just the first space separates; what follows is kept exactly, so "type" and two spaces before
  // "a" types a space and then "a". A tab does not end the directive.
  std::size_t blank = line.find(' ');
  std::string word = line.substr(0, blank);
  std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
  std::size_t keys = 0;
  if (word == "type" || word == "poll") {
    if (blank == std::string::npos) return fail("'" + word + "' needs a text");
    ScriptStep s;
    s.kind = word == "type" ? ScriptStep::Keys : ScriptStep::Poll;
    s.keys = TextKeys(rest);
    keys = s.keys.size();
    script.steps.push_back(std::move(s));
  } else if (word == "key") {
    std::istringstream args(rest);
    std::string name, count, extra;
    // A word that is absent leaves its string empty, so a missing key name fails the lookup below
    // and a missing count means 1.
    args >> name >> count >> extra;
    std::optional<Key> k = NamedKey(name);
    if (!k) return fail("unknown key name '" + name + "'");
    long n = 1;
    if (!count.empty()) {
      // Digits alone, and six at most, keep std::stol from throwing or overflowing. A count of 0
      // is accepted and makes a step without keys, which playback skips.
      if (!std::all_of(count.begin(), count.end(),
                       [](unsigned char c) { return std::isdigit(c); }) ||
          count.size() > 6)
        return fail("bad repeat count '" + count + "'");
      n = std::stol(count);
    }
    if (!extra.empty()) return fail("unexpected text after the key");
    ScriptStep s;
    s.keys.assign(static_cast<std::size_t>(n), *k);
    keys = s.keys.size();
    script.steps.push_back(std::move(s));
  } else if (word == "snap") {
    if (!rest.empty() && rest.find_first_not_of(" \t") != std::string::npos)
      return fail("unexpected text after 'snap'");
    script.steps.push_back(ScriptStep{ScriptStep::Snap, {}});
  } else {
    return fail("unknown directive '" + word + "'");
  }
  // The total runs over the whole script. The step has already been added when the limit is
  // tested, so on failure the callers discard the script.
  script.keyCount += keys;
  if (script.keyCount > MaxScriptKeys)
    return fail("more than " + std::to_string(MaxScriptKeys) + " keys in the script");
  return true;
}

std::optional<KeyScript> ParseKeyScript(const std::string& text, std::string& error) {
  KeyScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line))
    if (!ParseKeyScriptLine(line, ++number, script, error)) return std::nullopt;
  return script;
}

// Reads in blocks but parses line by line, so a bad line stops the reading early. Size, line
// length and key count are each limited.
std::optional<KeyScript> ReadKeyScriptFile(const std::string& path, std::string& error) {
  // Opened without waiting: a FIFO with no writer would hold open() for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read key script " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st;
  // The check is made on the open descriptor, so it describes the very file that is read below,
  // even if the path changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "cannot read key script " + path + ": not a regular file";
    return std::nullopt;
  }
  // Closes the descriptor on each failure between here and the final close; after that close it
  // must not be used.
  auto refuse = [&](const std::string& why) -> std::optional<KeyScript> {
    ::close(fd);
    error = why;
    return std::nullopt;
  };
  const std::string tooLarge =
      "key script " + path + " is larger than " + std::to_string(MaxScriptBytes >> 20) + " MiB";
  if (static_cast<unsigned long long>(st.st_size) > MaxScriptBytes) return refuse(tooLarge);

  KeyScript script;
  std::string line, parseError;
  int number = 0;
  std::size_t total = 0;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse("cannot read key script " + path + ": " + std::strerror(errno));
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
    if (total > MaxScriptBytes) return refuse(tooLarge);  // it grew while being read
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] != '\n') {
        // Tested before the character is added, so a file without newlines cannot grow the buffer
        // past the limit. The number counts finished lines, hence the + 1. A line may span two
        // blocks, which is why it is kept outside the read loop.
        if (line.size() >= MaxScriptLineLength)
          return refuse(path + ": line " + std::to_string(number + 1) + ": longer than " +
                        std::to_string(MaxScriptLineLength) + " characters");
        line += buf[i];
        continue;
      }
      if (!ParseKeyScriptLine(line, ++number, script, parseError))
        return refuse(path + ": " + parseError);
      line.clear();
    }
  }
  ::close(fd);
  // The last line may lack its newline and is then still unparsed.
  if (!line.empty() && !ParseKeyScriptLine(line, ++number, script, parseError)) {
    error = path + ": " + parseError;
    return std::nullopt;
  }
  return script;
}

// Each cell is one UTF-8 character, control codes included, so a row always stays on one line.
// With attrs, a second grid follows with two hex digits per cell: attribute 0x1F prints as 1f.
void WriteSnapshot(std::ostream& out, int number, const Screen& screen, bool attrs) {
  out << "=== snapshot " << number << '\n';
  for (int r = 1; r <= ScreenRows; ++r) {
    std::string row;
    for (int c = 1; c <= ScreenCols; ++c) row += Cp437ToUtf8(screen.At(r, c).ch);
    out << row << '\n';
  }
  if (attrs) {
    for (int r = 1; r <= ScreenRows; ++r) {
      char hex[3];
      std::string row;
      for (int c = 1; c <= ScreenCols; ++c) {
        std::snprintf(hex, sizeof hex, "%02x", screen.At(r, c).attr);
        row += hex;
      }
      out << row << '\n';
    }
  }
  out << "--- cursor " << screen.cursorRow << ',' << screen.cursorCol << '\n';
}

// The stream is held by reference and must outlive the console.
ScriptConsole::ScriptConsole(KeyScript script, std::ostream& snapshots, bool attrs)
    : script_(std::move(script)), out_(snapshots), attrs_(attrs) {}

void ScriptConsole::Snap(const Screen& screen) {
  WriteSnapshot(out_, ++snapshots_, screen, attrs_);
}

// Moves on to the next unread key or to the end of the script, taking the snapshots it passes.
// With no screen to show yet, a snap step is passed over and uses no number.
void ScriptConsole::TakeSnaps() {
  while (step_ < script_.steps.size()) {
    const ScriptStep& s = script_.steps[step_];
    if (s.kind == ScriptStep::Snap) {
      if (last_) Snap(*last_);
      ++step_;
      pos_ = 0;
    } else if (pos_ >= s.keys.size()) {
      ++step_;
      pos_ = 0;
    } else {
      return;
    }
  }
}

// A poll takes keys from poll steps alone, and a snap step holds it back until a waiting read
// passes that step. A waiting read takes the next key from either kind.
std::optional<Key> ScriptConsole::ReadKey(bool wait) {
  if (!wait) {
    // Skip used-up steps, but take no snapshot on a poll: snapshots belong to waiting reads.
    while (step_ < script_.steps.size() && script_.steps[step_].kind != ScriptStep::Snap &&
           pos_ >= script_.steps[step_].keys.size()) {
      ++step_;
      pos_ = 0;
    }
    if (step_ < script_.steps.size() && script_.steps[step_].kind == ScriptStep::Poll) {
      idlePolls_ = 0;
      return script_.steps[step_].keys[pos_++];
    }
    // Polls count as idle once the steps are used up, not while a typed key or a snapshot is still
    // due.
    if (step_ >= script_.steps.size() && ++idlePolls_ > kMaxIdlePolls) throw InputEnded{};
    return std::nullopt;
  }
  TakeSnaps();
  if (step_ >= script_.steps.size()) throw InputEnded{};
  // TakeSnaps stopped at a step with a key left, so the position is in range.
  return script_.steps[step_].keys[pos_++];
}

// The closing snapshot shows the screen passed in and is written whether or not the script asked
// for one.
void ScriptConsole::Finish(const Screen& screen) {
  out_.flush();
  Snap(screen);
  out_.flush();
}

}  // namespace vorta
