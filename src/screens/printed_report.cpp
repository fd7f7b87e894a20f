/*
 * Prints a report by running the title entry, the printer prompt and then the caller's writer,
 * whose page output goes straight to a printer job. The two reports differ only in the writer they
 * pass.
 */
#include "screens/printed_report.h"

#include "core/printed_reports/input_listing.h"
#include "core/printed_reports/results_report.h"
#include "platform/printer.h"
#include "screens/output_titles.h"
#include "core/printed_reports/report_page.h"
#include "app/app.h"
#include "app/error_window.h"

namespace vorta {
namespace {

// Error locations of the printer steps.
constexpr long kPrinterWriteLocation = 7101;
constexpr long kPrinterCloseLocation = 7102;

// A NotReady status becomes error 27, other faults 25. The handler's answer is not used, so a
// fault does not stop the report.
void ReportFault(App& app, const PrinterStatus& status, long location) {
  if (status.ok()) return;
  const int number = status.fault == PrinterFault::NotReady ? ErrPrinterNotReady : ErrDeviceFault;
  HandleRunError(app, RunError{number, location, status.reason});
}

}  // namespace

void PrintReport(App& app, const std::function<void(ReportPage&)>& write) {
  EditOutputTitles(app);
  if (!ShowPrintStartWindow(app)) return;
  {
    // The job is declared before the page because the page's callback refers to it; the block ends
    // both before the window closes.
    PrinterJob job(app.options.printer);
    ReportPage page(app.model, [&app, &job](std::string_view bytes) {
      ReportFault(app, job.Write(bytes), kPrinterWriteLocation);
    });
    write(page);
    ReportFault(app, job.Close(), kPrinterCloseLocation);
  }
  app.windows.CloseWindow();
}

void PrintInputListing(App& app) {
  PrintReport(app, [&app](ReportPage& page) { WriteInputListing(app.model, page); });
}

void PrintResults(App& app) {
  PrintReport(
      app, [&app](ReportPage& page) { WriteResultsReport(app.model, app.net, app.solver, page); });
}

}  // namespace vorta
