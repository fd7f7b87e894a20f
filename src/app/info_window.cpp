#include "app/info_window.h"

#include "app/app.h"
#include "ui/color_roles.h"

namespace vorta {
namespace {

struct InfoLine {
  int row;
  const char* text;
};

// Centred on the window rows given; the interior is 58 columns wide.
constexpr InfoLine kInfoLines[] = {
    {1, "VORTA  -  Piping Network Analysis"},
    {2, "was designed and programmed by the engineering"},
    {3, "staff of Orvo Engineering."},
    {5, "We welcome your comments and suggestions."},
    {6, "Please write or call us with questions, problems"},
    {7, "or ideas for making this program more useful."},
    {9, "Orvo Engineering"},
    {10, "1200 Riverside Drive, Suite 4"},
    {11, "Lakeport, OR 97000"},
    {12, "Telephone (555) 010-4470"},
    {14, "Evenings from 6 pm and on weekends the same number"},
    {15, "answers as a bulletin board (2400 baud, 8-N-1)."},
};

}  // namespace

void ShowInformation(App& app) {
  WindowKit& w = app.windows;
  // Screen rows 5 to 21, columns 10 to 69, light grey on red in a bright white double frame,
  // a dark grey shadow to the lower left, growing from its centre.
  if (!w.OpenWindow({.place = {.row = 5, .col = 10, .height = 17, .width = 60},
                     .attr = color::InfoText,
                     .frameAttr = color::InfoFrame,
                     .shadow = true,
                     .shadowAttr = color::Shadow,
                     .explode = true}))
    return;
  w.WindowTitle(2, color::InfoTitle, " ORVO ENGINEERING ");
  w.WindowTitle(5, color::InfoTitle, " Press Any Key to Continue ");
  for (const InfoLine& line : kInfoLines) w.PrintCentered(line.row, line.text);
  WaitKey(app.keyboard);
  w.CloseWindow();
}

}  // namespace vorta
