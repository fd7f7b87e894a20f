#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace vorta {
namespace {

constexpr unsigned char kEsc = 0x1B;
// Longer than any key sequence a terminal sends; a longer run is noise and is dropped.
constexpr std::size_t kMaxSequence = 32;

bool IsContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// The first numeric parameter of a CSI or SS3 sequence ("1;5" gives 1); `fallback` when absent.
int FirstParameter(const std::string& params, int fallback) {
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    if (value < 1000) value = value * 10 + (c - '0');
    any = true;
  }
  return any ? value : fallback;
}

// Keys of the "CSI n ~" family (xterm, vt220, rxvt, screen, Linux console). rxvt ends the
// shifted and controlled forms with '$', '^' or '@' instead of '~'.
std::optional<Key> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return Extended(KeyHome);
    case 2: return Extended(KeyIns);
    case 3: return Extended(KeyDel);
    case 4:
    case 8: return Extended(KeyEnd);
    case 5: return Extended(KeyPgUp);
    case 6: return Extended(KeyPgDn);
    case 11: return Extended(KeyF1);
    case 12: return Extended(KeyF2);
    case 13: return Extended(KeyF3);
    case 14: return Extended(KeyF4);
    case 15: return Extended(KeyF5);
    case 17: return Extended(KeyF6);
    case 18: return Extended(KeyF7);
    case 19: return Extended(KeyF8);
    case 20: return Extended(KeyF9);
    case 21: return Extended(KeyF10);
    default: return std::nullopt;
  }
}

// Final letters shared by CSI and SS3: the cursor keys, Home, End and F1-F4. The lower-case
// arrows are rxvt's shifted (CSI) and controlled (SS3) forms.
std::optional<Key> LetterKey(char final) {
  switch (final) {
    case 'A':
    case 'a': return Extended(KeyUp);
    case 'B':
    case 'b': return Extended(KeyDown);
    case 'C':
    case 'c': return Extended(KeyRight);
    case 'D':
    case 'd': return Extended(KeyLeft);
    case 'H': return Extended(KeyHome);
    case 'F': return Extended(KeyEnd);
    case 'P': return Extended(KeyF1);
    case 'Q': return Extended(KeyF2);
    case 'R': return Extended(KeyF3);
    case 'S': return Extended(KeyF4);
    default: return std::nullopt;
  }
}

// The numeric keypad in application mode (SS3 and a letter) types its plain characters.
std::optional<Key> KeypadKey(char final) {
  if (final >= 'p' && final <= 'y') return Ordinary(static_cast<char>('0' + (final - 'p')));
  switch (final) {
    case 'M': return Ordinary(KeyEnter);
    case 'j': return Ordinary('*');
    case 'k': return Ordinary('+');
    case 'l': return Ordinary(',');
    case 'm': return Ordinary('-');
    case 'n': return Ordinary('.');
    case 'o': return Ordinary('/');
    case 'X': return Ordinary('=');
    default: return std::nullopt;
  }
}

}  // namespace

void KeyDecoder::AddSequence(const std::string& bytes, Key key) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == kEsc) added_[bytes] = key;
}

std::optional<Key> KeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::Feed(unsigned char byte) {
  if (pending_.empty()) {
    FeedFresh(byte);
  } else if (static_cast<unsigned char>(pending_[0]) == kEsc) {
    FeedEscape(byte);
  } else {
    FeedUtf8(byte);
  }
}

void KeyDecoder::FeedFresh(unsigned char byte) {
  if (byte == kEsc) {
    pending_.assign(1, static_cast<char>(byte));
    return;
  }
  if (byte >= 0x80) {
    if (!utf8_) {
      EmitCharacter(byte);  // Latin-1: the byte is the character
      return;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
      utf8Needed_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      utf8Needed_ = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      utf8Needed_ = 3;
    } else {
      return;  // a stray continuation byte or an invalid lead byte
    }
    pending_.assign(1, static_cast<char>(byte));
    return;
  }
  switch (byte) {
    case 0: return;  // NUL (Ctrl-Space) would read as the PC's extended-key prefix
    case '\r':
    case '\n': Emit(Ordinary(KeyEnter)); return;
    case 0x08:
    case 0x7F: Emit(Ordinary(KeyBackspace)); return;
    default: Emit(Ordinary(static_cast<char>(byte))); return;
  }
}

void KeyDecoder::FeedUtf8(unsigned char byte) {
  if (!IsContinuation(byte)) {
    pending_.clear();  // the character was cut off; the new byte starts afresh
    utf8Needed_ = 0;
    FeedFresh(byte);
    return;
  }
  pending_ += static_cast<char>(byte);
  if (--utf8Needed_ > 0) return;
  auto b = [this](std::size_t i) { return static_cast<unsigned char>(pending_[i]); };
  char32_t u = 0;
  char32_t least = 0;
  switch (pending_.size()) {
    case 2:
      u = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
      least = 0x80;
      break;
    case 3:
      u = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
      least = 0x800;
      break;
    default:
      u = (b(0) & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 | (b(3) & 0x3Fu);
      least = 0x10000;
      break;
  }
  pending_.clear();
  bool surrogate = u >= 0xD800 && u <= 0xDFFF;
  if (u >= least && u <= 0x10FFFF && !surrogate) EmitCharacter(u);
}

void KeyDecoder::EmitCharacter(char32_t u) {
  int code = UnicodeToCp437(u);
  // Characters the PC set lacks are ignored; so are the graphic forms of the control codes
  // (a typed arrow symbol must not arrive as ESC or Enter).
  if (code < 32 || code == 127) return;
  Emit(Ordinary(static_cast<char>(code)));
}

bool KeyDecoder::IsPrefixOfAdded() const {
  auto it = added_.lower_bound(pending_);
  return it != added_.end() && it->first.size() > pending_.size() &&
         it->first.compare(0, pending_.size(), pending_) == 0;
}

void KeyDecoder::FeedEscape(unsigned char byte) {
  pending_ += static_cast<char>(byte);
  if (auto it = added_.find(pending_); it != added_.end()) {
    Emit(it->second);
    pending_.clear();
    return;
  }
  if (IsPrefixOfAdded()) return;
  if (pending_.size() == 2) {
    if (byte >= '1' && byte <= '9') {  // Alt+1 .. Alt+9: F1 .. F9
      Emit(Extended(static_cast<char>(KeyF1 + (byte - '1'))));
      pending_.clear();
      return;
    }
    if (byte == '0') {  // Alt+0: F10
      Emit(Extended(KeyF10));
      pending_.clear();
      return;
    }
    if (byte == kEsc) {  // the first ESC stood alone; the second may start a sequence
      Emit(Ordinary(KeyEsc));
      pending_.assign(1, static_cast<char>(kEsc));
      return;
    }
    if (byte != '[' && byte != 'O') {
      SplitEscape();
      return;
    }
  }
  if (pending_.size() > kMaxSequence) {
    pending_.clear();
    return;
  }
  switch (ParseEscape()) {
    case Parse::Incomplete: return;
    case Parse::Done: pending_.clear(); return;
    case Parse::Invalid: SplitEscape(); return;
  }
}

KeyDecoder::Parse KeyDecoder::ParseEscape() {
  const bool csi = pending_[1] == '[';
  if (pending_.size() == 2) return Parse::Incomplete;

  // Linux console F1-F5: ESC [ [ A .. ESC [ [ E.
  if (csi && pending_[2] == '[') {
    if (pending_.size() == 3) return Parse::Incomplete;
    char final = pending_[3];
    if (final >= 'A' && final <= 'E') {
      Emit(Extended(static_cast<char>(KeyF1 + (final - 'A'))));
      return Parse::Done;
    }
    return (final >= 0x40 && final <= 0x7E) ? Parse::Done : Parse::Invalid;
  }

  for (std::size_t i = 2; i < pending_.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(pending_[i]);
    bool last = i + 1 == pending_.size();
    if (b >= 0x30 && b <= 0x3F) continue;  // parameter bytes
    bool rxvtEnd = csi && b == '$' && i > 2;
    if (b >= 0x20 && b <= 0x2F && !rxvtEnd) continue;  // intermediate bytes
    if (!last) return Parse::Invalid;
    if (!(b >= 0x40 && b <= 0x7E) && !rxvtEnd) return Parse::Invalid;

    std::string params = pending_.substr(2, i - 2);
    char final = static_cast<char>(b);
    if (!params.empty() && params[0] >= '<' && params[0] <= '?') return Parse::Done;  // a reply
    std::optional<Key> key;
    if (csi) {
      if (final == '~' || final == '^' || final == '@' || final == '$') {
        key = TildeKey(FirstParameter(params, 0));
      } else {
        key = LetterKey(final);
      }
    } else {
      key = LetterKey(final);
      if (!key) key = KeypadKey(final);
    }
    if (key) Emit(*key);
    return Parse::Done;  // a complete sequence without a key of ours is dropped
  }
  return Parse::Incomplete;
}

void KeyDecoder::SplitEscape() {
  std::string rest = pending_.substr(1);
  pending_.clear();
  Emit(Ordinary(KeyEsc));
  for (unsigned char b : rest) Feed(b);
}

void KeyDecoder::Timeout() {
  // Each round resolves at least the first byte, so this ends.
  while (!pending_.empty()) {
    if (static_cast<unsigned char>(pending_[0]) == kEsc) {
      if (pending_.size() == 1) {
        pending_.clear();
        Emit(Ordinary(KeyEsc));
      } else {
        SplitEscape();
      }
    } else {
      pending_.clear();  // an unfinished UTF-8 character
      utf8Needed_ = 0;
    }
  }
}

}  // namespace vorta
