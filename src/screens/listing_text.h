// Writing the rows of the equipment and node listings: light grey on blue, absolute positions.
// A text is cut at the listing window's right frame (a name loaded from a file may be longer than
// its column); only the rated flow of a pump, whose seven characters end in column 80, may reach
// the frame.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "core/model/number_text.h"
#include "ui/window_kit.h"
#include "ui/color_roles.h"

namespace vorta {

inline constexpr int ListingLastCol = 79;  // the last column inside the listing window's frame
inline constexpr int ListingFirstRow = 18;
inline constexpr int ListingRows = 6;

inline void PutListingText(WindowKit& w, int row, int col, std::string_view text,
                           int lastCol = ListingLastCol) {
  if (col > lastCol) return;
  w.PutText(row, col, text.substr(0, static_cast<std::size_t>(lastCol - col + 1)),
            color::ListingRow);
}

// The listing windows' frame: single lines.
inline constexpr char ListingFrameLine = '\xB3';

// Blanks the six listing rows. The right frame cell of each row is drawn again too: a pump's
// rated flow may have covered it, and the page shown next may have no such row.
inline void BlankListingRows(WindowKit& w) {
  for (int r = ListingFirstRow; r < ListingFirstRow + ListingRows; ++r) {
    w.PutText(r, 2, std::string(78, ' '), color::ListingRow);
    w.PutText(r, ScreenCols, std::string(1, ListingFrameLine), color::PaneFrame);
  }
}

// Draws the six slots from `listTop` (raised to 1 first) of a table of `capacity` slots: the rows
// blanked, then each slot's number in column 2, and `drawSlot(slot, row)` for its record's
// columns. Slots beyond the records in use are shown too, with their numbers only.
template <class DrawSlot>
void DrawListingSlots(WindowKit& w, int& listTop, int capacity, DrawSlot drawSlot) {
  if (listTop < 1) listTop = 1;
  BlankListingRows(w);
  const int lastRow = ListingFirstRow + ListingRows - 1;
  for (int i = listTop; i <= listTop + ListingRows - 1 && i <= capacity; ++i) {
    const int row = std::min(i - listTop + ListingFirstRow, lastRow);
    PutListingText(w, row, 2, NumberText(i));
    drawSlot(i, row);
  }
}

}  // namespace vorta
