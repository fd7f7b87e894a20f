/*
 * Turns layout requests and answers into text and back, one record per line. Writer and reader
 * depend on the same order: the first line, the method, the boxes, then the links, because the
 * reader checks each link against the boxes it has read so far. Both readers walk the text through
 * ForEachLine, split each line with Words and build their result in a local variable. The caller's
 * object is therefore replaced only when the whole text was accepted, and on failure only `error`
 * is set.
 */
#include "core/pictures/layout_request.h"

#include <charconv>
#include <cmath>

namespace vorta {
namespace {

// Only the writer uses this constant. ParseLayoutRequest compares the two words itself, so a new
// format number has to be changed there as well.
constexpr std::string_view FirstLine = "vorta-layout 1";

// The shortest form of a double takes at most 24 characters, so the buffer is large enough and the
// result needs no check. The conversion ignores the locale, so the decimal sign is a point
// everywhere.
void AppendNumber(std::string& out, double value) {
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

// The blank-separated words of one line.
std::vector<std::string_view> Words(std::string_view line) {
  // A carriage return counts as a blank, so text with Windows line ends reads the same. The words
  // are views into the caller's text and must not outlive it.
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole word has to be a number, so "12px" is refused, and so are "inf" and "nan", which
// from_chars itself accepts. After a false return `value` may already have been overwritten.
bool ReadNumber(std::string_view word, double& value) {
  const std::from_chars_result r = std::from_chars(word.data(), word.data() + word.size(), value);
  return r.ec == std::errc() && r.ptr == word.data() + word.size() && std::isfinite(value);
}

// The sign is tested before the cast, since a negative index would turn into a huge unsigned
// number.
bool ReadIndex(std::string_view word, std::size_t count, int& index) {
  const std::from_chars_result r = std::from_chars(word.data(), word.data() + word.size(), index);
  return r.ec == std::errc() && r.ptr == word.data() + word.size() && index >= 0 &&
         static_cast<std::size_t>(index) < count;
}

// Calls `each` with every line and its number (from 1); stops at the first false.
template <typename Each>
bool ForEachLine(std::string_view text, Each each) {
  // A newline at the end of the text does not produce an extra empty line: "a\nb\n" gives two
  // calls. Empty text gives none and returns true, so callers have to notice that case themselves.
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!each(line, ++number)) return false;
  }
  return true;
}

}  // namespace

std::string LayoutRequestText(const LayoutRequest& request) {
  std::string out(FirstLine);
  out += '\n';
  // The method line has to come before the first box, as the reader accepts it only while it has
  // no boxes.
  if (request.multilevel) out += "method multilevel\n";
  for (const LayoutBox& box : request.boxes) {
    out += "box ";
    AppendNumber(out, box.width);
    out += ' ';
    AppendNumber(out, box.height);
    if (box.pinned) {
      out += ' ';
      AppendNumber(out, box.pinned->x);
      out += ' ';
      AppendNumber(out, box.pinned->y);
    }
    out += '\n';
  }
  for (const auto& [from, to] : request.links)
    out += "link " + std::to_string(from) + ' ' + std::to_string(to) + '\n';
  return out;
}

bool ParseLayoutRequest(std::string_view text, LayoutRequest& request, std::string& error) {
  LayoutRequest parsed;
  bool first = true;
  const bool ok = ForEachLine(text, [&](std::string_view line, int number) {
    const std::vector<std::string_view> w = Words(line);
    const std::string where = "line " + std::to_string(number) + ": ";
    // The header must be the very first line; even a blank line before it is refused. Blank lines
    // after it are skipped but still counted, so the numbers in error messages match the text.
    if (first) {
      first = false;
      if (w.size() == 2 && w[0] == "vorta-layout" && w[1] == "1") return true;
      error = where + "not a layout request (it starts with \"vorta-layout 1\")";
      return false;
    }
    if (w.empty()) return true;
    if (w[0] == "method" && w.size() == 2 && w[1] == "multilevel" && parsed.boxes.empty()) {
      parsed.multilevel = true;
      return true;
    }
    if (w[0] == "box" && (w.size() == 3 || w.size() == 5)) {
      LayoutBox box;
      Point pin;
      if (!ReadNumber(w[1], box.width) || !ReadNumber(w[2], box.height) || box.width <= 0 ||
          box.height <= 0) {
        error = where + "a box needs a positive width and height";
        return false;
      }
      if (w.size() == 5) {
        if (!ReadNumber(w[3], pin.x) || !ReadNumber(w[4], pin.y)) {
          error = where + "a pinned box needs two numbers for its position";
          return false;
        }
        box.pinned = pin;
      }
      parsed.boxes.push_back(box);
      return true;
    }
    // Links are checked against the boxes read so far. After two boxes "link 0 1" is accepted,
    // while "link 0 2" fails even if a third box follows later.
    if (w[0] == "link" && w.size() == 3) {
      int from = 0, to = 0;
      if (!ReadIndex(w[1], parsed.boxes.size(), from) ||
          !ReadIndex(w[2], parsed.boxes.size(), to)) {
        error = where + "a link joins two boxes given before it";
        return false;
      }
      parsed.links.emplace_back(from, to);
      return true;
    }
    error = where + "expected \"box W H [X Y]\" or \"link I J\"";
    return false;
  });
  if (!ok) return false;
  // `first` is still set only if no line was seen at all, which ForEachLine reports as success.
  if (first) {
    error = "empty layout request";
    return false;
  }
  request = std::move(parsed);
  return true;
}

std::string LayoutAnswerText(const std::vector<Point>& centres) {
  std::string out;
  for (const Point& p : centres) {
    AppendNumber(out, p.x);
    out += ' ';
    AppendNumber(out, p.y);
    out += '\n';
  }
  return out;
}

bool ParseLayoutAnswer(std::string_view text, std::size_t count, std::vector<Point>& centres,
                       std::string& error) {
  std::vector<Point> parsed;
  const bool ok = ForEachLine(text, [&](std::string_view line, int number) {
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) return true;
    Point p;
    if (w.size() != 2 || !ReadNumber(w[0], p.x) || !ReadNumber(w[1], p.y)) {
      error = "layout answer line " + std::to_string(number) + " is not a position";
      return false;
    }
    parsed.push_back(p);
    return true;
  });
  if (!ok) return false;
  // The answer carries no names, only the order of its lines, so one position too few or too many
  // would make the match with the boxes unreliable and the whole answer is refused.
  if (parsed.size() != count) {
    error = "the layout answered " + std::to_string(parsed.size()) + " positions for " +
            std::to_string(count) + " boxes";
    return false;
  }
  centres = std::move(parsed);
  return true;
}

}  // namespace vorta
