#include "batch/common/batch_model.h"

#include <string>

#include "core/files/file_names.h"
#include "core/files/model_file.h"
#include "platform/keys.h"

namespace vorta {

std::string TypedTitle(std::string_view text) {
  std::string title(text.substr(0, TitleWidth));
  for (char& c : title) c = UpperCp437(c);
  return title;
}

Status LoadBatchModel(const BatchOptions& options, NetworkModel& model) {
  if (Status read = ReadModelFile(options.model, model); !read) {
    // The reader always words its failure; the number's own text stands in should it ever not.
    if (read.text.empty()) read.text = FileErrorText(read.number);
    return read;
  }
  model.EngineerTitle = TypedTitle(options.engineer);
  model.ProjectTitle = TypedTitle(options.project);
  model.NetworkTitle = TypedTitle(options.network);
  model.OtherTitle = TypedTitle(options.other);
  return {};
}

}  // namespace vorta
