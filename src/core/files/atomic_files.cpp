#include "core/files/atomic_files.h"

#include "core/files/atomic_file.h"
#include "core/files/text_file.h"

namespace vorta {

bool WriteFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files,
                          std::string& error) {
  std::vector<AtomicFile> out(files.size());
  FileWriteFailure failure;
  auto fail = [&](std::size_t i) {
    for (AtomicFile& f : out) f.Abandon();
    error = WriteFailureText(files[i].first, failure);
    return false;
  };
  // Every target is checked before any text is written.
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!out[i].Begin(files[i].first, failure)) return fail(i);
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!out[i].Write(files[i].second, failure) || !out[i].Finish(failure)) return fail(i);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The files before this one are in place already; the rest stay as they were.
    if (!out[i].Place(failure)) return fail(i);
  }
  return true;
}

}  // namespace vorta
