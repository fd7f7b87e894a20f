// Text for standard output and standard error, which a terminal reads as UTF-8 and obeys: no
// control character of a model's data or of a user's argument may reach it. The printer device
// keeps the PC character set instead (a printer of the period expects it).
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// A report or message in the PC character set, as UTF-8. Tab, line feed, carriage return and
// form feed (the layout of a printed page) are kept; every other control character (codes 0 to
// 31 and 127) becomes '?'.
std::string Cp437ForTerminal(std::string_view cp437);

// A UTF-8 text such as a file name from the command line, for a message: the C0 and C1 control
// characters and DEL become '?', and so does each byte that is not part of valid UTF-8.
std::string Utf8ForTerminal(std::string_view utf8);

}  // namespace vorta
