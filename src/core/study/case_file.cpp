/*
 * Reads a table of numbers one line at a time under a header that names the columns. ReadHeader
 * must succeed first, since Next checks each line against the column names it keeps. Both draw on
 * NextLine, which skips blank lines but counts them. Next returns false both at the end of the
 * input and on a fault; only a fault fills the error.
 */
#include "core/study/case_file.h"

#include <istream>

#include "core/model/visible_text.h"
#include "core/study/model_edit.h"

namespace vorta {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The fields of one line: split at commas outside quotes, blanks around them and the quotes
// taken off. False when a quote is not closed.
bool SplitFields(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A doubled quote inside quotes stands for one, so "a ""b""" becomes a "b"; skipping the
      // second keeps it from closing the field.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && Trimmed(field).empty()) {
      // Only blanks came before this quote, and they are dropped; a quote after other text, as in
      // 3"x, stays a plain character.
      field.clear();
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back(Trimmed(field));
      field.clear();
    } else {
      field += c;
    }
  }
  // No comma ends the last field, so it is added here; "1," therefore gives two fields, the second
  // empty.
  fields.emplace_back(Trimmed(field));
  return !quoted;
}

}  // namespace

bool CaseFileReader::NextLine(std::string& line, std::string& error) {
  std::streambuf* in = in_.rdbuf();
  constexpr int End = std::char_traits<char>::eof();
  for (;;) {
    line.clear();
    int c = in->sbumpc();
    if (c == End) return false;
    ++lineNumber_;
    bool tooLong = false;
    for (; c != End && c != '\n'; c = in->sbumpc()) {
      // A CR ends a line alone or with an LF; taking the LF too keeps the pair from counting as
      // two lines.
      if (c == '\r') {
        if (in->sgetc() == '\n') in->sbumpc();
        break;
      }
      // Past the limit characters are read but not stored, so memory stays bounded however long
      // the line is.
      if (line.size() < MaxCaseLineBytes)
        line += static_cast<char>(c);
      else
        tooLong = true;
    }
    const std::string where = name_ + " line " + std::to_string(lineNumber_);
    if (tooLong) {
      error = where + ": longer than " + std::to_string(MaxCaseLineBytes >> 20) +
              " MiB; a case line is a few numbers";
      return false;
    }
    if (line.find('\0') != std::string::npos) {
      error = where + ": a NUL byte; a case file is text";
      return false;
    }
    // A UTF-8 byte order mark would otherwise become part of the first column's name.
    if (lineNumber_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (!Trimmed(line).empty()) return true;
  }
}

bool CaseFileReader::ReadHeader(std::vector<std::string>& wheres, std::string& error) {
  if (!NextLine(line_, error)) {
    if (!error.empty()) return false;
    error = name_ + ": no header line (it names a WHERE per column, e.g. P1.diameter,N3.netflow)";
    return false;
  }
  if (!SplitFields(line_, fields_)) {
    error = name_ + " line " + std::to_string(lineNumber_) + ": a quote is not closed";
    return false;
  }
  wheres_.clear();
  for (std::string_view f : fields_) {
    // Drops a unit, so that "P1.diameter [in]" names the column "P1.diameter".
    if (const std::size_t bracket = f.find(" [");
        bracket != std::string_view::npos && f.back() == ']')
      f = Trimmed(f.substr(0, bracket));
    if (f.empty()) {
      error = name_ + " line " + std::to_string(lineNumber_) + ": column " +
              std::to_string(wheres_.size() + 1) + " has no name";
      return false;
    }
    wheres_.emplace_back(f);
  }
  wheres = wheres_;
  return true;
}

bool CaseFileReader::Next(std::vector<double>& values, std::string& error) {
  // NextLine sets the error only on a fault, so old text left here would make the end of the file
  // look like one.
  error.clear();
  if (!NextLine(line_, error)) return false;
  const std::string where = name_ + " line " + std::to_string(lineNumber_);
  if (!SplitFields(line_, fields_)) {
    error = where + ": a quote is not closed";
    return false;
  }
  // Equal counts also keep wheres_[j] below within its bounds.
  if (fields_.size() != wheres_.size()) {
    error = where + ": " + std::to_string(fields_.size()) + " values, the header names " +
            std::to_string(wheres_.size());
    return false;
  }
  values.resize(fields_.size());
  for (std::size_t j = 0; j < fields_.size(); ++j) {
    const std::optional<double> v = ParseEditValue(fields_[j]);
    if (!v) {
      error =
          where + ", " + EchoText(wheres_[j]) + ": '" + EchoText(fields_[j]) + "' is not a number";
      return false;
    }
    values[j] = *v;
  }
  return true;
}

}  // namespace vorta
