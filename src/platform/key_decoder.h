// Turns the bytes a terminal sends into keys. Pure: no terminal, no clock. The caller feeds every
// byte it reads and, when a sequence stays incomplete for the escape delay, reports the timeout;
// decoded keys queue up until taken.
//
// Understood: the escape sequences of xterm, tmux/screen, rxvt and the Linux console for the
// cursor keys, Home, End, PgUp, PgDn, Ins, Del and F1-F10 (CSI and SS3 forms, modifier
// parameters ignored), sequences added from the terminal's own description, Enter as CR or LF,
// Backspace as BS or DEL, a lone ESC (after the timeout), ESC followed at once by a digit as
// F1..F9 and F10 (Alt+1 .. Alt+0), and UTF-8 (or Latin-1) characters mapped to code page 437.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/keys.h"

namespace vorta {

class KeyDecoder {
 public:
  // `utf8`: multi-byte input is UTF-8; otherwise every byte from 128 up is one Latin-1 character.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // An escape sequence from the terminal's description (for instance its kcuu1 string). Only
  // sequences that start with ESC and have at least one more byte are taken.
  void AddSequence(const std::string& bytes, Key key);

  // One byte as read from the terminal.
  void Feed(unsigned char byte);
  void Feed(const std::string& bytes) {
    for (unsigned char b : bytes) Feed(b);
  }
  // Nothing more arrived within the escape delay: an incomplete sequence is resolved (a lone ESC
  // becomes the Esc key, ESC and an unfinished sequence become Esc and the bytes typed after it,
  // an unfinished UTF-8 character is dropped).
  void Timeout();

  // True while a sequence is incomplete: the caller waits up to the escape delay for the rest.
  bool Pending() const { return !pending_.empty(); }
  // The next decoded key, if any.
  std::optional<Key> Next();
  bool HasKey() const { return !keys_.empty(); }

 private:
  enum class Parse { Incomplete, Done, Invalid };

  void FeedFresh(unsigned char byte);
  void FeedEscape(unsigned char byte);
  void FeedUtf8(unsigned char byte);
  // Interprets pending_ (which starts with ESC) as a CSI or SS3 sequence.
  Parse ParseEscape();
  // ESC and the bytes after it as separate keys: the Esc key, then each byte afresh.
  void SplitEscape();
  void Emit(Key key) { keys_.push_back(key); }
  void EmitCharacter(char32_t u);
  bool IsPrefixOfAdded() const;

  bool utf8_;
  std::string pending_;         // an unfinished escape sequence or UTF-8 character
  std::size_t utf8Needed_ = 0;  // continuation bytes still missing
  std::deque<Key> keys_;
  std::map<std::string, Key> added_;
};

}  // namespace vorta
