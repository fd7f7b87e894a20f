// Every colour the program draws in, named by what it is for. A screen asks for a role, never
// for a foreground and background pair, so changing the look of one role is one line here.
// Several roles share a value; they stay apart because they mean different things.
#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace vorta::color {

// The desktop under every window, the title screen's interior and the rows of the listings:
// light grey on blue.
inline constexpr std::uint8_t Desktop = ColorAttr(7, 1);
inline constexpr std::uint8_t ListingRow = ColorAttr(7, 1);

// Panes: the menus, data forms, dialogs, listings and result tables.
inline constexpr std::uint8_t Pane = ColorAttr(15, 1);        // bright white on blue
inline constexpr std::uint8_t PaneFrame = ColorAttr(15, 2);   // bright white on green
inline constexpr std::uint8_t PaneTitle = ColorAttr(14, 1);   // yellow on blue: titles, prompts
inline constexpr std::uint8_t PlainTitle = ColorAttr(15, 1);  // a title in the pane's own colour
inline constexpr std::uint8_t FormTitle = ColorAttr(15, 4);   // bright white on red: data forms

// The menu engine.
inline constexpr std::uint8_t MenuBar = ColorAttr(1, 7);        // blue on light grey
inline constexpr std::uint8_t MenuHotLetter = ColorAttr(4, 7);  // red on light grey
// Dark grey on blue; the monochrome text mode that would choose black on black does not exist here.
inline constexpr std::uint8_t MenuDisabled = ColorAttr(8, 1);

// The field editor: the field being edited, and a field's text once editing has ended.
inline constexpr std::uint8_t FieldEditing = ColorAttr(1, 7);  // blue on light grey
inline constexpr std::uint8_t FieldText = ColorAttr(7, 1);     // light grey on blue

// The function-key legend on row 25: the labels reversed, blue on light grey.
inline constexpr std::uint8_t KeyLabel = ColorAttr(1, 7);

// The error windows.
inline constexpr std::uint8_t ErrorText = ColorAttr(7, 4);    // light grey on red
inline constexpr std::uint8_t ErrorFrame = ColorAttr(15, 4);  // bright white on red

// The information window (F4).
inline constexpr std::uint8_t InfoText = ColorAttr(7, 4);    // light grey on red
inline constexpr std::uint8_t InfoFrame = ColorAttr(15, 4);  // bright white on red
inline constexpr std::uint8_t InfoTitle = ColorAttr(0, 3);   // black on cyan

// The help screen (F1): black on cyan, its prompt blinking.
inline constexpr std::uint8_t Help = ColorAttr(0, 3);
inline constexpr std::uint8_t HelpPrompt = ColorAttr(16, 3);

// The banner across the top rows and the exit prompt: bright white on blue in a light grey on red
// frame.
inline constexpr std::uint8_t Banner = ColorAttr(15, 1);
inline constexpr std::uint8_t BannerFrame = ColorAttr(7, 4);

// The title screen: a light grey on red frame, its prompt blinking light grey on blue.
inline constexpr std::uint8_t TitleFrame = ColorAttr(7, 4);
inline constexpr std::uint8_t TitlePrompt = ColorAttr(23, 1);

// A window's shadow to its lower left.
inline constexpr std::uint8_t Shadow = ColorAttr(8, 0);

}  // namespace vorta::color
