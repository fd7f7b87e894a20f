// Printing one report on the printer device, the same way for both reports: the output titles
// screen, the print-start window, the report's lines sent to the device one by one, the window
// closed at the end. A line the device refuses (not ready, write failure) goes to the program
// error window, and printing carries on with the next line.
#pragma once

#include <functional>

namespace vorta {

struct App;
class ReportPage;

void PrintReport(App& app, const std::function<void(ReportPage&)>& write);

// "Print Data": the input data listing on the printer device.
void PrintInputListing(App& app);
// "Results Print": the results report of the last solve on the printer device.
void PrintResults(App& app);

}  // namespace vorta
