// What both batch commands do with their model file before their own work.
#pragma once

#include <string>
#include <string_view>

#include "batch/common/batch_commands.h"
#include "core/model/network_model.h"
#include "core/status.h"

namespace vorta {

// A title given on the command line as the titles screen would have stored it: upper case, at
// most 20 characters.
std::string TypedTitle(std::string_view text);

// Reads options.model into `model` with the strict model-file reader and sets the report titles
// from the options. Returns ok, or the reader's status with its text always worded (the reason
// the file cannot be read; the model is then untouched). The caller says it as
// "vorta: MODEL: TEXT".
Status LoadBatchModel(const BatchOptions& options, NetworkModel& model);

}  // namespace vorta
