/*
 * Collects --set texts while the command line is parsed and applies them to the model once it is
 * loaded. LoadCommandModel fixes that order and stops at the first failure, reporting it on the
 * error stream.
 */
#include "batch/common/model_settings.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "batch/common/batch_model.h"
#include "batch/common/batch_output.h"

#include "core/study/model_edit.h"
#include "platform/cp437.h"

namespace vorta {

void AddSetOption(CLI::App& command, BatchOptions& options) {
  // Exactly one value per --set, so a model name typed after it is not swallowed; TakeAll keeps
  // every repeat.
  command
      .add_option("--set", options.settings,
                  "Change a value of the loaded model first, e.g. P1.diameter=8 (repeatable; "
                  "the file is not changed)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

std::optional<std::string> ApplyBatchSettings(const BatchOptions& options, NetworkModel& model) {
  for (const std::string& setting : options.settings) {
    std::string reason;
    // Settings before the refused one stay in the model, so a caller must not go on with it.
    if (!ApplySetting(model, Utf8ToCp437(setting), reason)) return "--set " + reason;
  }
  return std::nullopt;
}

bool LoadCommandModel(const BatchOptions& options, NetworkModel& model, std::ostream& err) {
  if (const Status loaded = LoadBatchModel(options, model); !loaded) {
    err << "vorta: " << ArgumentText(options.model) << ": " << MessageText(loaded.text) << "\n";
    return false;
  }
  if (std::optional<std::string> message = ApplyBatchSettings(options, model)) {
    err << "vorta: " << ArgumentText(*message) << "\n";
    return false;
  }
  return true;
}

}  // namespace vorta
