// The equipment listing and the equipment data form: the screen on which equipment items are
// added, replaced by name and deleted. Each pass shows the listing (six slots from ListTop) and
// the form; the typed name is then appended, replaces the record of that name, or with HOME
// deletes it, and the element data form of the item's type follows.
#pragma once

#include <string>

#include "ui/help_page.h"

namespace vorta {

struct App;

// What the user typed on one equipment form.
struct EquipmentFormTexts {
  std::string name, type, upNode, downNode;
};

// The whole screen; returns when a form is left with an empty name. On a full table a new name
// is refused with a notice in the help window, and the listing stays open for edits and
// deletions.
void EquipmentListing(App& app);

// One form. Fills `texts` and app.ui.DeleteRequested; PGUP and PGDN scroll the listing. When the
// name field is left with the name of a stored item, the type and node fields are filled with
// that item's values (ENTER keeps them, typing replaces them). `notice`, if not empty, takes the
// name field's help the first time. Returns true when the form's data window is still open (the
// form ended with ESC), so that the element form can close it with its own; after HOME the form
// has closed it.
bool EquipmentForm(App& app, EquipmentFormTexts& texts, HelpPage notice = {});

// Draws slots ListTop..ListTop + 5 into the listing window (ListTop raised to 1 first).
void ShowEquipmentListing(App& app);

}  // namespace vorta
