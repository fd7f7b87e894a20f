// Text between the PC character set, in which the model holds names and titles, and the files
// of other programs: UTF-8 out, UTF-8 or Latin-1 in. ASCII, line ends included, passes as it is.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// PC character set bytes as UTF-8.
std::string Utf8OfPcText(std::string_view text);

// A file's bytes in the PC character set: read as UTF-8 when the whole file is valid UTF-8,
// otherwise as Latin-1; a character the set lacks becomes '?'.
std::string PcTextOfFile(std::string_view bytes);

}  // namespace vorta
