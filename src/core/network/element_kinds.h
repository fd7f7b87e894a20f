// The names of a network's node and link kinds, as the JSON and CSV documents and the Python
// module give them.
#pragma once

#include "core/network/network.h"

namespace vorta {

// "junction", "reservoir", "tank".
const char* NodeKindName(NodeKind kind);
// "pipe", "cv" (a pipe with a check valve), "pump", "prv", "psv", "pbv", "fcv", "tcv", "gpv",
// "pcv", "item" (a model file's item).
const char* LinkKindName(const Link& link);

}  // namespace vorta
