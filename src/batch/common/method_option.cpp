/*
 * Registers --method with a callback that parsing runs only when the option is given; otherwise
 * both fields keep their values.
 */
#include "batch/common/method_option.h"

#include <map>
#include <string>

namespace vorta {

void AddMethodOption(CLI::App& command, BatchOptions& options) {
  // The callback outlives this function, so it holds a copy.
  const std::map<std::string, SolveMethod> methods = {{"linear", SolveMethod::Linear},
                                                      {"newton", SolveMethod::Newton}};
  command
      .add_option_function<std::string>(
          "--method",
          [&options, methods](const std::string& name) {
            // IsMember is checked before this callback, so at() finds the name.
            options.method = methods.at(name);
            options.methodGiven = true;
          },
          "Solve method: linear (default, as the interactive solve) or newton")
      ->check(CLI::IsMember({"linear", "newton"}));
}

}  // namespace vorta
