// The interactive program without a terminal: `vorta --keys SCRIPT [--snapshots FILE] [--attrs]`
// plays a key script (platform/key_script.h) into the program and writes the screen snapshots
// the script asks for to FILE (standard output by default), with the attribute bytes when
// `attrs` is set. The end-to-end tests run the program this way.
#pragma once

#include <string>

#include "app/app.h"

namespace vorta {

// Exit status: the program's own, or 2 when the script cannot be read or the snapshots cannot
// be written.
int RunHeadless(const std::string& scriptPath, const std::string& snapshotPath, bool attrs,
                const RunOptions& options);

}  // namespace vorta
