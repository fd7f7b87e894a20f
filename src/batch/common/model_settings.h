// `--set WHERE=VALUE` on every batch command that loads a model: the values are changed in the
// loaded model, in the order given, before the command does anything else; the model file is
// never written. A command adds the option with AddSetOption and, right after LoadBatchModel,
// calls ApplyBatchSettings; a failure is reported as "vorta: MESSAGE" with exit status 2 and
// nothing else done.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "batch/common/batch_commands.h"
#include "core/model/network_model.h"

namespace CLI {
class App;
}

namespace vorta {

// Adds the repeatable --set option, filling options.settings.
void AddSetOption(CLI::App& command, BatchOptions& options);

// Applies options.settings (UTF-8 as typed, names read into the PC character set) to `model`.
// Returns nothing when all were stored, otherwise the message of the first that was not:
// "--set P9.diameter: no item P9".
std::optional<std::string> ApplyBatchSettings(const BatchOptions& options, NetworkModel& model);

// How a command that reads a model begins: LoadBatchModel, then ApplyBatchSettings. False when
// either failed, said on `err` ("vorta: MODEL: REASON" or "vorta: --set ..."), in UTF-8 with no
// control character; the command then ends with status 2.
bool LoadCommandModel(const BatchOptions& options, NetworkModel& model, std::ostream& err);

}  // namespace vorta
