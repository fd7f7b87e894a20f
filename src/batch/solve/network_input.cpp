/*
 * Reads a network file and applies the command's settings to it, returning a status only on
 * failure, so an empty result means the command may go on.
 */
#include "batch/solve/network_input.h"

#include <ostream>

#include "batch/common/batch_output.h"
#include "batch/solve/network_figures.h"
#include "core/network/inp_errors.h"
#include "core/network/inp_reader.h"
#include "core/network/network_edit.h"

namespace vorta {

std::optional<ExitStatus> ReadCommandNetwork(const std::string& path,
                                             const std::vector<std::string>& settings,
                                             const char* nothing, Network& net, std::ostream& err) {
  const std::string file = ArgumentText(path);
  InpReadResult read = ReadInpFile(path);
  if (!read.file) {
    err << "vorta: " << file << ": " << NameText(read.file.text) << "\n";
    return ExitUsage;
  }
  if (!read.errors.empty()) {
    for (const Status& e : read.errors)
      err << "vorta: " << file << ": " << NameText(InpErrorText(e)) << "\n";
    // The total includes errors counted but not kept: 10 listed and 5 left out give "15 errors".
    err << "vorta: " << file << ": " << read.errors.size() + read.errorsLeftOut
        << " errors in the file, " << nothing << "\n";
    return ExitFault;
  }
  net = std::move(read.network);
  // Settings change net directly, so when one fails the earlier ones remain applied; net is
  // complete only when nullopt is returned.
  for (const std::string& setting : settings) {
    std::string reason;
    if (!ApplyNetworkSetting(net, setting, reason)) {
      err << "vorta: --set " << NameText(reason) << "\n";
      return ExitUsage;
    }
  }
  return std::nullopt;
}

}  // namespace vorta
