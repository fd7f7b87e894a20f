/*
 * Sends finished text to its destination and reports failure through the return value and `error`.
 */
#include "batch/pictures/output_file.h"

#include <ostream>

#include "core/files/text_file.h"

namespace vorta {

bool WriteOutput(const std::string& path, std::string_view text, std::ostream& standardOutput,
                 std::string& error) {
  if (!path.empty() && path != "-") return WriteTextFile(path, text, error);
  standardOutput.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushed before the stream is tested, so a failure held back by buffering still counts.
  standardOutput.flush();
  if (!standardOutput) error = "cannot write to standard output";
  return static_cast<bool>(standardOutput);
}

}  // namespace vorta
