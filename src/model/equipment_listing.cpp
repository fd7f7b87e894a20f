#include "model/equipment_listing.h"

#include "shell/app.h"

namespace vorta {
void EquipmentListing(App& app) { (void)app; }
}  // namespace vorta
