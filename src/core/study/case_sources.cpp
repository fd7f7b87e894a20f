/*
 * Reads the K/N text of a shard and hands out that shard's cases, a grid computing each case
 * number directly while a file reads and drops the lines of other shards.
 */
#include "core/study/case_sources.h"

#include <charconv>

namespace vorta {

std::optional<Shard> ParseShard(std::string_view text, std::string& reason) {
  Shard s;
  const std::size_t slash = text.find('/');
  auto whole = [](std::string_view t, long& v) {
    const std::from_chars_result r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty();
  };
  if (slash == std::string_view::npos || !whole(text.substr(0, slash), s.index) ||
      !whole(text.substr(slash + 1), s.count) || s.count < 1 || s.index < 1 || s.index > s.count) {
    reason = "--shard " + std::string(text) + ": a shard is K/N with K from 1 to N, e.g. 2/8";
    return std::nullopt;
  }
  return s;
}

bool GridCases::Next(std::vector<double>& values, long& number, std::string&) {
  const long total = grid_.CaseCount();
  if (next_ >= shard_.CasesOf(total)) return false;
  // Shard 2/3 of 7 cases holds (7 - 2) / 3 + 1 = 2 of them: next_ 0 gives case 2, next_ 1 gives
  // case 5.
  number = shard_.index + next_ * shard_.count;
  grid_.CaseValues(number - 1, values);
  ++next_;
  return true;
}

bool FileCases::Next(std::vector<double>& values, long& number, std::string& error) {
  for (;;) {
    // Lines of other shards are parsed too, so a bad one among them also ends the reading.
    if (!reader_.Next(values, error)) return false;
    number = ++read_;
    if ((number - shard_.index) % shard_.count == 0 && number >= shard_.index) return true;
  }
}

}  // namespace vorta
