/*
 * Passes the text to WriteFileAtomically and words a failure as one line, in which a nonzero
 * system error number takes precedence over the refusal text.
 */
#include "core/files/text_file.h"

#include <cctype>
#include <cstring>

namespace vorta {

std::string WriteFailureText(const std::string& path, const FileWriteFailure& failure) {
  std::string why;
  if (failure.cause != 0) {
    why = std::strerror(failure.cause);
  } else {
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    for (char c : failure.reason)
      why += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return "cannot write " + path + ": " + why;
}

bool WriteTextFile(const std::string& path, std::string_view text, std::string& error) {
  FileWriteFailure failure;
  if (WriteFileAtomically(path, text, failure)) return true;
  error = WriteFailureText(path, failure);
  return false;
}

}  // namespace vorta
