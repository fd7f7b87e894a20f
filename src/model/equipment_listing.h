// The equipment listing and the equipment data form.
#pragma once

namespace vorta {
struct App;
void EquipmentListing(App& app);
}  // namespace vorta
