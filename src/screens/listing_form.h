// What the equipment and node screens share: the loop of passes, in which each form's result is
// appended, replaces the record of that name or deletes it, and the form's field cycle with the
// keys that scroll the listing beside it and ask for a deletion.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "screens/form_fields.h"
#include "screens/listing_text.h"
#include "core/model/network_model.h"
#include "app/ui_state.h"

namespace vorta {

struct App;

// The keys that end a field of a listing's form.
inline const std::string ListingFormExitKeys{KeyUp,   KeyDown, KeyEnter, KeyEsc,
                                             KeyPgUp, KeyPgDn, KeyHome};

// PGDN stops where the listing shows the last six of the 100 slots (both tables hold as many).
static_assert(MaxNodes == MaxEquipment);
inline constexpr int LastListTop = MaxEquipment - ListingRows + 1;

// The passes of a listing screen. Each pass sets `current` to the slot a new record would take
// (`count` + 1) and ListTop six slots back, so that this slot is the last row shown, then runs
// `pass`, which draws the listing, runs the form and acts on it; `pass` returns false when the
// form was left with an empty name, which ends the loop. A full table does not end it: its
// records can still be replaced or deleted, and a new name is answered by a notice.
template <class Pass>
void RunListingPasses(UiState& ui, int& current, const int& count, Pass pass) {
  do {
    current = count + 1;
    ui.ListTop = current - ListingRows;
  } while (pass());
}

// Opens a listing's form: the data window in the upper left (screen rows 5 to 15, columns 1 to
// 40) with its title, footer and field labels, and the help window beside it (columns 41 to 80,
// double frame, " Help Window "), both bright white on blue with a green frame.
// False (nothing left open) when either window cannot open.
[[nodiscard]] bool OpenListingFormWindows(App& app, FrameStyle frame, std::uint8_t titleAttr,
                                          const char* title, const char* footer,
                                          std::initializer_list<const char*> labels);

// Edits field `field` of a listing's form, ending on one of `exitKeys`.
using ListingFieldEditor = std::function<void(int field, std::string_view exitKeys, char& lastKey)>;

// Called when the name field (field 1) is left by UP, DOWN, ENTER or ESC: fills the other
// fields from the record of that name, if there is one. A non-empty page it returns is a notice
// (the table is full): it is shown in the help window and the name field is edited again, unless
// the key was ESC, which ends the form.
using ListingNameLeft = std::function<HelpPage(char lastKey)>;

// The field cycle of a listing's form, whose help window is the top window. From field 1, the
// field's page of `help` (one page per field) is shown and the field edited, until a field ends
// on ESC or HOME; that key is returned. `notice`, when not empty, is shown in place of the
// name field's help the first time. DeleteRequested is set to 0 at the start and to 1 by HOME.
// UP, DOWN and ENTER move between the fields; PGUP and PGDN move ListTop by six slots, within
// 1..LastListTop, and redraw the listing with `showListing`.
char RunListingFormFields(App& app, std::span<const HelpPage> help, void (*showListing)(App&),
                          const ListingFieldEditor& edit, const ListingNameLeft& nameLeft,
                          HelpPage notice = {});

}  // namespace vorta
