/*
 * Turns a failed WriteFileAtomically into one sentence: a system error in strerror's words,
 * otherwise the failure's own reason put in lower case to follow the colon.
 */
#include "core/files/text_file.h"

#include <cctype>
#include <cstring>

#include "core/files/atomic_file.h"

namespace vorta {

bool WriteTextFile(const std::string& path, std::string_view text, std::string& error) {
  FileWriteFailure failure;
  if (WriteFileAtomically(path, text, failure)) return true;
  std::string why;
  if (failure.cause != 0) {
    why = std::strerror(failure.cause);
  } else {
    for (char c : failure.reason)
      why += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  error = "cannot write " + path + ": " + why;
  return false;
}

}  // namespace vorta
