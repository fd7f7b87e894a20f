#include "model/node_listing.h"

#include "shell/app.h"

namespace vorta {
void NodeListing(App& app) { (void)app; }
}  // namespace vorta
