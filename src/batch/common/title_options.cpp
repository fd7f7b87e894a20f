/*
 * Takes the four report titles from the command line, then converts them in place and checks their
 * length. ConvertTitles must run once, after parsing: a second run would read PC characters as
 * UTF-8.
 */
#include "batch/common/title_options.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "core/model/network_model.h"
#include "platform/cp437.h"

namespace vorta {

void AddTitleOptions(CLI::App& command, BatchOptions& options) {
  command.add_option("--engineer", options.engineer, "Report title: engineer");
  command.add_option("--project", options.project, "Report title: project");
  command.add_option("--network", options.network, "Report title: piping network");
  command.add_option("--other", options.other, "Report title: other");
}

bool ConvertTitles(BatchOptions& options, std::ostream& err) {
  for (std::string* title :
       {&options.engineer, &options.project, &options.network, &options.other}) {
    *title = Utf8ToCp437(*title);
    // A PC character is one byte, so size() counts characters only after the conversion.
    if (title->size() > static_cast<std::size_t>(TitleWidth)) {
      err << "vorta: a report title has at most 20 characters\n";
      return false;
    }
  }
  return true;
}

}  // namespace vorta
