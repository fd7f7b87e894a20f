#include "reports/input_listing.h"

#include "shell/app.h"

namespace vorta {
void PrintInputListing(App& app) { (void)app; }
}  // namespace vorta
