// The node listing and the node data form.
#pragma once

namespace vorta {
struct App;
void NodeListing(App& app);
}  // namespace vorta
