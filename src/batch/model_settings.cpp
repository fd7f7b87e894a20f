/*
 * Collects the --set texts while the command line is parsed and applies them to the model
 * afterwards, so the model must be loaded before ApplyBatchSettings runs.
 */
#include "batch/model_settings.h"

#include <CLI/CLI.hpp>

#include "core/study/model_edit.h"
#include "platform/cp437.h"

namespace vorta {

// The option writes into options.settings by reference, so options must outlive the parse. Taking
// one value per --set keeps a MODEL argument that follows from being read as another setting.
void AddSetOption(CLI::App& command, BatchOptions& options) {
  command
      .add_option("--set", options.settings,
                  "Change a value of the loaded model first, e.g. P1.diameter=8 (repeatable; "
                  "the file is not changed)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Applies the settings in the order given and stops at the first one refused; those before it have
// already changed the model.
std::optional<std::string> ApplyBatchSettings(const BatchOptions& options, NetworkModel& model) {
  for (const std::string& setting : options.settings) {
    std::string reason;
    if (!ApplySetting(model, Utf8ToCp437(setting), reason)) return "--set " + reason;
  }
  return std::nullopt;
}

}  // namespace vorta
