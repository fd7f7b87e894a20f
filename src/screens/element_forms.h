// The element data forms that follow the equipment form: pipe, valve, pump and inlet/outlet.
// Each writes its type's data values into D1..D5 of slot CurrentEquipment (a form writes only
// its own values; others left over from an earlier type stay) and, when the user leaves it,
// closes its own window and the equipment form's data window beneath it.
#pragma once

namespace vorta {

struct App;

// Diameter [in] -> D1, length [equivalent ft] -> D2, absolute roughness [ft] typed as text
// (RoughnessText, kept for the next pipe) -> D3 = roughness / diameter. A zero diameter is
// refused with a beep: the cursor stays on the diameter field.
void PipeForm(App& app);
// Valve Cv -> D1; ENTER or ESC ends the form.
void ValveForm(App& app);
// Pressures [psia] at 0, 50, 100 and 150 % of rated flow and the rated flow [gpm] -> D1..D5;
// the five values carry over to the next pump form.
void PumpForm(App& app);
// Boundary pressure [psig] -> D1; ENTER or ESC ends the form.
void InOutForm(App& app);

}  // namespace vorta
