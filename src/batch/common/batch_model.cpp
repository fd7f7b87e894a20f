#include "batch/common/batch_model.h"

#include <string>

#include "core/files/file_names.h"
#include "core/files/model_file.h"
#include "platform/keys.h"

namespace vorta {
namespace {

// The reader always words its failure; the number's own text stands in should it ever not.
std::string ReadFailure(const Status& e) {
  return e.text.empty() ? FileErrorText(e.number) : e.text;
}

}  // namespace

std::string TypedTitle(std::string_view text) {
  std::string title(text.substr(0, TitleWidth));
  for (char& c : title) c = UpperCp437(c);
  return title;
}

std::optional<std::string> LoadBatchModel(const BatchOptions& options, NetworkModel& model) {
  if (const Status read = ReadModelFile(options.model, model); !read) return ReadFailure(read);
  model.EngineerTitle = TypedTitle(options.engineer);
  model.ProjectTitle = TypedTitle(options.project);
  model.NetworkTitle = TypedTitle(options.network);
  model.OtherTitle = TypedTitle(options.other);
  return std::nullopt;
}

}  // namespace vorta
