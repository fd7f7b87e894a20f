// The cases of a sweep given as a file: comma-separated text, a header line naming a WHERE per
// column (a unit in brackets may follow, "P1.diameter [in]", as the sweep's own output writes
// it), then one line of numbers per case. Fields may be quoted and have blanks around them;
// blank lines are skipped; lines end in LF, CR LF or CR alone; a UTF-8 byte-order mark before the
// header is skipped. The file is read a line at a time, so a file of millions of cases takes no
// memory; a line longer than MaxCaseLineBytes or one with a NUL byte is refused, and a field a
// message repeats is cut (EchoText of core/model/visible_text.h).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace vorta {

inline constexpr std::size_t MaxCaseLineBytes = 1u << 20;
// The largest case file read (a million cases of a few columns are some tens of MiB).
inline constexpr std::size_t MaxCaseFileBytes = std::size_t{1} << 30;

class CaseFileReader {
 public:
  // `name` is the file's name as messages show it.
  CaseFileReader(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

  // The header's WHERE names, units left out. False with `error` ("cases.csv: no header line").
  bool ReadHeader(std::vector<std::string>& wheres, std::string& error);

  // The next case's values, one per header column. False at the end of the file, or on a bad
  // line with `error` naming its line and column ("cases.csv line 4, P1.diameter: 'x' is not a
  // number"); `error` is emptied otherwise.
  bool Next(std::vector<double>& values, std::string& error);

 private:
  // The next line that is not blank; false at the end or on a refused line (`error` set).
  bool NextLine(std::string& line, std::string& error);
  std::istream& in_;
  std::string name_;
  std::vector<std::string> wheres_;
  std::string line_;
  std::vector<std::string> fields_;
  long lineNumber_ = 0;
};

}  // namespace vorta
