// "Print Data": the printed input data listing.
#pragma once

namespace vorta {
struct App;
void PrintInputListing(App& app);
}  // namespace vorta
