// The compile that compared node names per item, kept as the reference for the indexed one.
#pragma once

#include "core/compiler/compile_model.h"

namespace vorta::reference {

bool ReferenceCompileNetwork(NetworkModel& model, CompiledNetwork& net, const CompileSink& sink);

}  // namespace vorta::reference
