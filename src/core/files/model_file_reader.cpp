// Reading the model file: items by the comma-separated rules, then the whole model checked
// before the one in memory is replaced.
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>

#include "core/files/file_names.h"
#include "core/files/input_file.h"
#include "core/files/model_file.h"
#include "core/model/number_text.h"
#include "core/error_numbers.h"

namespace vorta {
namespace {

constexpr char EndOfFileMark = 26;

// A failure about line `line` of the file, e.g. "LINE 4: NUMBER EXPECTED".
void SetLineError(Status& err, int number, int line, FileProblem problem,
                  const char* field = nullptr) {
  err.code = StatusCode::FileRefused;
  err.number = number;
  err.line = line;
  err.part = field ? field : "";
  err.text = "LINE " + std::to_string(line) + ": " + (field ? err.part + " " : std::string()) +
             FileProblemText(problem);
}

// A failure of the file system (or a name that cannot be a file): the number's own words.
Status FileSystemFailure(StatusCode code, int number) {
  Status failure{.code = code, .text = FileErrorText(number)};
  failure.number = number;
  return failure;
}

struct Item {
  std::string text;
  bool quoted = false;
  int line = 0;
};

// Hands out the items of a file in order. A failure leaves its number, line and reason in `err`.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : s_(text.substr(0, text.find(EndOfFileMark))) {}

  // The next item, or nothing (with `err` set) when the file ends or the item is malformed.
  std::optional<Item> Next(Status& err) {
    if (atEnd_) return Fail(err, ErrInputPastEnd, line_, FileProblem::FileEndsEarly);
    if (lineStart_) SkipBlankLines();
    SkipBlanks();
    if (lineStart_ && pos_ >= s_.size())
      return Fail(err, ErrInputPastEnd, line_, FileProblem::FileEndsEarly);
    Item item;
    item.line = line_;
    if (pos_ < s_.size() && s_[pos_] == '"') {
      item.quoted = true;
      const std::size_t close = s_.find_first_of("\"\r\n", pos_ + 1);
      if (close == std::string_view::npos || s_[close] != '"')
        return Fail(err, ErrBadFileData, line_, FileProblem::ClosingQuoteMissing);
      item.text.assign(s_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      SkipBlanks();
      if (pos_ < s_.size() && !IsSeparator(s_[pos_]))
        return Fail(err, ErrTypeMismatch, line_, FileProblem::CommaExpected);
    } else {
      const std::size_t start = pos_;
      while (pos_ < s_.size() && !IsSeparator(s_[pos_])) ++pos_;
      std::string_view raw = s_.substr(start, pos_ - start);
      while (!raw.empty() && IsBlank(raw.back())) raw.remove_suffix(1);
      item.text.assign(raw);
    }
    TakeSeparator();
    return item;
  }

  // True when nothing but blanks and line ends is left.
  bool OnlyBlanksLeft() {
    if (atEnd_) return true;
    if (!lineStart_) return false;  // a comma after the last item starts one more item
    SkipBlankLines();
    SkipBlanks();
    return pos_ >= s_.size();
  }
  int Line() const { return line_; }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  static bool IsSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

  static std::nullopt_t Fail(Status& err, int number, int line, FileProblem problem) {
    SetLineError(err, number, line, problem);
    return std::nullopt;
  }

  void SkipBlanks() {
    while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
  }
  // Skips lines holding nothing but blanks.
  void SkipBlankLines() {
    for (;;) {
      std::size_t p = pos_;
      while (p < s_.size() && IsBlank(s_[p])) ++p;
      if (p < s_.size() && (s_[p] == '\r' || s_[p] == '\n')) {
        pos_ = p;
        TakeLineEnd();
      } else {
        return;
      }
    }
  }
  void TakeLineEnd() {
    if (s_[pos_] == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }
  void TakeSeparator() {
    if (pos_ >= s_.size()) {
      atEnd_ = true;
      lineStart_ = true;
    } else if (s_[pos_] == ',') {
      ++pos_;
      lineStart_ = false;
    } else {
      TakeLineEnd();
      lineStart_ = true;
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool lineStart_ = true;  // the last separator was a line end (or nothing was read yet)
  bool atEnd_ = false;
};

// Reads the items of a file into a model, checking each on the way.
class ModelParser {
 public:
  ModelParser(std::string_view text, Status& err) : items_(text), err_(err) {}

  // A text item of at most MaxNameLength characters: the 10-character fields of the entry screens
  // could neither address, edit nor delete a longer one. An unquoted one may not hold a double
  // quote: the model could not be saved again in a form that reads back.
  bool Text(std::string& out, const char* field) {
    auto item = items_.Next(err_);
    if (!item) return false;
    line_ = item->line;
    if (item->text.find('"') != std::string::npos)
      return Refuse(ErrBadFileData, FileProblem::QuoteInsideText);
    if (item->text.size() > static_cast<std::size_t>(MaxNameLength))
      return Refuse(ErrBadFileData, FileProblem::TextTooLong, 0, field);
    out = std::move(item->text);
    return true;
  }

  // A number item as written, the writer's forms of the infinities and NaN included.
  bool AnyNumber(double& out) {
    auto item = items_.Next(err_);
    if (!item) return false;
    line_ = item->line;
    const std::string& t = item->text;
    if (!item->quoted && !t.empty()) {
      std::size_t used = 0;
      const double v = NumericValue(t, &used);
      if (used == t.size()) {
        out = v;
        return true;
      }
      if (SameIgnoringCase(t, "INF") || SameIgnoringCase(t, "+INF")) {
        out = HUGE_VAL;
        return true;
      }
      if (SameIgnoringCase(t, "-INF")) {
        out = -HUGE_VAL;
        return true;
      }
      if (SameIgnoringCase(t, "NAN")) {
        out = std::nan("");
        return true;
      }
    }
    return Refuse(ErrTypeMismatch, FileProblem::NumberExpected);
  }

  // A value of the model: only a finite number is one. An infinity, a NaN or a number too large
  // for a double (1E+999) is refused with its field named.
  bool Number(double& out, const char* field) {
    double v = 0;
    if (!AnyNumber(v)) return false;
    if (!std::isfinite(v)) return Refuse(ErrBadFileData, FileProblem::NotAFiniteNumber, 0, field);
    out = v;
    return true;
  }

  // A number converted to the nearest integer, which must lie within lo..hi.
  bool Whole(int& out, int lo, int hi, FileProblem what) {
    double v = 0;
    if (!AnyNumber(v)) return false;
    const double r = std::nearbyint(v);
    if (!(r >= lo && r <= hi)) return Refuse(ErrBadFileData, what);
    out = static_cast<int>(r);
    return true;
  }

  bool Refuse(int number, FileProblem what, int line = 0, const char* field = nullptr) {
    SetLineError(err_, number, line == 0 ? line_ : line, what, field);
    return false;
  }

  ItemReader& Items() { return items_; }

 private:
  ItemReader items_;
  Status& err_;
  int line_ = 1;  // line of the last item read
};

bool Parse(std::string_view text, NetworkModel& m, Status& err) {
  ModelParser p(text, err);
  constexpr FileProblem counterRange = FileProblem::CounterOutOfRange;
  if (!p.Whole(m.EquipmentCount, 0, MaxEquipment, counterRange) ||
      !p.Whole(m.NodeCount, 0, MaxNodes, counterRange) ||
      !p.Whole(m.InOutCount, 0, MaxEquipment, counterRange) ||
      !p.Whole(m.PipeCount, 0, MaxEquipment, counterRange) ||
      !p.Whole(m.PumpCount, 0, MaxEquipment, counterRange) ||
      !p.Whole(m.ValveCount, 0, MaxEquipment, counterRange) ||
      !p.Whole(m.LiquidEntered, 0, 1, FileProblem::LiquidEnteredNotZeroOrOne) ||
      !p.Number(m.LiquidDensity, "DENSITY") || !p.Number(m.LiquidViscosity, "VISCOSITY") ||
      !p.Text(m.LiquidName, "LIQUID NAME"))
    return false;

  int seen[5] = {0, 0, 0, 0, 0};
  for (int i = 1; i <= m.EquipmentCount; ++i) {
    Equipment& e = m.EquipmentTable[i];
    if (!p.Text(e.EName, "NAME") || !p.Text(e.UpNode, "UPSTREAM NODE") ||
        !p.Text(e.DnNode, "DOWNSTREAM NODE") || !p.Number(e.D1, "D1") || !p.Number(e.D2, "D2") ||
        !p.Number(e.D3, "D3") || !p.Number(e.D4, "D4") || !p.Number(e.D5, "D5") ||
        !p.Whole(e.EType, TypeNone, TypeInOut, FileProblem::ETypeOutOfRange))
      return false;
    ++seen[e.EType];
  }
  for (int i = 1; i <= m.NodeCount; ++i) {
    Node& n = m.NodeTable[i];
    if (!p.Text(n.NodeName, "NODE NAME") || !p.Number(n.NodeElev, "ELEVATION") ||
        !p.Number(n.NetFlow, "NET FLOW"))
      return false;
  }
  if (!p.Items().OnlyBlanksLeft())
    return p.Refuse(ErrBadFileData, FileProblem::DataAfterLastRecord, p.Items().Line());
  if (seen[TypePipe] != m.PipeCount || seen[TypeValve] != m.ValveCount ||
      seen[TypePump] != m.PumpCount || seen[TypeInOut] != m.InOutCount)
    return p.Refuse(ErrBadFileData, FileProblem::TypeCountersDisagree, 1);
  return true;
}

}  // namespace

const char* FileProblemText(FileProblem problem) {
  switch (problem) {
    case FileProblem::None: return "";
    case FileProblem::FileEndsEarly: return "FILE ENDS EARLY";
    case FileProblem::ClosingQuoteMissing: return "CLOSING QUOTE MISSING";
    case FileProblem::CommaExpected: return "COMMA EXPECTED";
    case FileProblem::QuoteInsideText: return "DOUBLE QUOTE INSIDE A TEXT";
    case FileProblem::NumberExpected: return "NUMBER EXPECTED";
    case FileProblem::CounterOutOfRange: return "COUNTER OUT OF RANGE";
    case FileProblem::LiquidEnteredNotZeroOrOne: return "LIQUIDENTERED NOT 0 OR 1";
    case FileProblem::ETypeOutOfRange: return "ETYPE OUT OF RANGE";
    case FileProblem::DataAfterLastRecord: return "DATA AFTER LAST RECORD";
    case FileProblem::TypeCountersDisagree: return "TYPE COUNTERS DISAGREE WITH RECORDS";
    case FileProblem::NotAFiniteNumber: return "NOT A FINITE NUMBER";
    case FileProblem::TextTooLong: return "LONGER THAN 10 CHARACTERS";
    case FileProblem::FileTooLarge: return "FILE TOO LARGE FOR A MODEL";
  }
  return "";
}

namespace {

// True for a model as it starts: no records, no liquid, every slot empty. Such a model can be
// parsed into directly: a failure puts it back as it was.
bool InInitialState(const NetworkModel& m) {
  if (m.EquipmentCount != 0 || m.NodeCount != 0 || m.PipeCount != 0 || m.ValveCount != 0 ||
      m.PumpCount != 0 || m.InOutCount != 0 || m.LiquidEntered != 0 || m.NotCompiled != 1 ||
      !m.LiquidName.empty() || m.LiquidDensity != 0 || m.LiquidViscosity != 0)
    return false;
  for (const Equipment& e : m.EquipmentTable)
    if (!e.EName.empty() || e.EType != TypeNone || !e.UpNode.empty() || !e.DnNode.empty() ||
        e.D1 != 0 || e.D2 != 0 || e.D3 != 0 || e.D4 != 0 || e.D5 != 0)
      return false;
  for (const Node& n : m.NodeTable)
    if (!n.NodeName.empty() || n.NodeElev != 0 || n.NetFlow != 0) return false;
  return true;
}

// Empties the model again after a parse into it failed, keeping its titles.
void BackToInitialState(NetworkModel& m) {
  for (int i = 0; i <= MaxEquipment; ++i) m.EquipmentTable[i] = Equipment{};
  for (int i = 0; i <= MaxNodes; ++i) m.NodeTable[i] = Node{};
  m.LiquidName.clear();
  m.LiquidDensity = m.LiquidViscosity = 0;
  m.EquipmentCount = m.NodeCount = m.PipeCount = m.ValveCount = m.PumpCount = m.InOutCount = 0;
  m.LiquidEntered = 0;
  m.NotCompiled = 1;
}

}  // namespace

Status ParseModelText(std::string_view text, NetworkModel& model) {
  Status err;
  if (InInitialState(model)) {
    // Nothing to keep: the records go straight into the model (a batch command's fresh one).
    if (!Parse(text, model, err)) {
      BackToInitialState(model);
      return err;
    }
    model.NotCompiled = 1;
    return err;
  }
  auto loaded = std::make_unique<NetworkModel>();
  if (!Parse(text, *loaded, err)) return err;
  loaded->EngineerTitle = std::move(model.EngineerTitle);
  loaded->ProjectTitle = std::move(model.ProjectTitle);
  loaded->NetworkTitle = std::move(model.NetworkTitle);
  loaded->OtherTitle = std::move(model.OtherTitle);
  loaded->NotCompiled = 1;
  model = std::move(*loaded);
  return err;
}

Status ReadModelFile(const std::string& typed, NetworkModel& model, std::string* loadedPath) {
  auto fail = [](int number) { return FileSystemFailure(StatusCode::FileUnreadable, number); };
  std::string path;
  if (!TypedNamePath(typed, path)) return fail(ErrBadFileName);
  path = MatchFileIgnoringCase(path);

  std::string text;
  InputFailure failure;
  if (!ReadInputFile(path, MaxModelFileBytes, text, failure, EndOfFileMark)) {
    switch (failure.refusal) {
      case InputRefusal::TooLarge: {
        Status refused{.code = StatusCode::FileRefused,
                       .text = FileProblemText(FileProblem::FileTooLarge)};
        refused.number = ErrBadFileData;
        return refused;
      }
      case InputRefusal::ReadFailed:
        return fail(FileErrorNumber(failure.cause) == ErrFileNotFound
                        ? ErrDeviceIO
                        : FileErrorNumber(failure.cause));
      case InputRefusal::CannotOpen: return fail(FileErrorNumber(failure.cause));
      default: return fail(ErrBadFileName);  // a folder, a FIFO, a device
    }
  }
  if (loadedPath) *loadedPath = path;
  return ParseModelText(text, model);
}

}  // namespace vorta
