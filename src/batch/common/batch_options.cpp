/*
 * Checks the iteration limit and tolerance as typed text, where a stray letter or an overflow can
 * still be seen, and copies the parsed values into the solver's options.
 */
#include "batch/common/batch_options.h"

#include <cerrno>
#include <cstdlib>

#include "platform/terminal_text.h"

namespace vorta {
namespace {

std::string Quoted(const std::string& text) { return "'" + Utf8ForTerminal(text) + "'"; }

}  // namespace

SolveOptions SolveOptionsOf(const BatchOptions& options) {
  return {.tolerance = options.tolerance,
          .maxIterations = options.maxIterations,
          .method = options.method};
}

std::string CheckIterationLimitText(const std::string& text) {
  std::string wanted = "must be a whole number from 1 to 2147483647, not " + Quoted(text);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return wanted;
  const std::size_t first = text.find_first_not_of('0');
  // Leading zeros do not count towards the length, so 000000000012 is read as 12. Ten digits are
  // enough for 2147483647 and keep stoll, which throws on overflow, within its range.
  if (first == std::string::npos || text.size() - first > 10) return wanted;  // 0, or too long
  const long long value = std::stoll(text.substr(first));
  if (value < 1 || value > MaxIterationLimit) return wanted;
  return {};
}

std::string CheckToleranceText(const std::string& text) {
  std::string wanted = "must be a positive number of gpm, not " + Quoted(text);
  if (text.empty() || text.find_first_of(" \t") != std::string::npos) return wanted;
  // strtod reports a range error through errno but does not clear it, so an old ERANGE would
  // refuse a good value.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Conversion must use the whole text: "0.1x" stops at the x and is refused.
  if (end != text.c_str() + text.size() || errno == ERANGE || !ToleranceUsable(value))
    return wanted;
  // Only decimal numbers: strtod would also take hexadecimal forms and "inf".
  if (text.find_first_not_of("0123456789.+-eE") != std::string::npos) return wanted;
  return {};
}

}  // namespace vorta
