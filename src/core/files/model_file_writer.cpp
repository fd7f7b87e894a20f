// Writing the model file: the text itself, and the save that replaces a file only when the new
// one is complete (core/files/atomic_file.h).
#include <cmath>
#include <optional>

#include "core/files/atomic_file.h"
#include "core/files/file_names.h"
#include "core/files/model_file.h"
#include "core/model/number_text.h"
#include "core/model/visible_text.h"
#include "core/error_numbers.h"

namespace vorta {
namespace {

// A number item: number text without the sign blank.
std::string NumberItem(double v) { return PlainNumberText(v); }

// Nothing inside the text is escaped, so the caller must keep double quotes out. The quotes let
// the text hold commas and keep its outer blanks, which the reader strips from an unquoted item.
std::string TextItem(std::string_view s) {
  std::string t = "\"";
  t += s;
  t += '"';
  return t;
}

// Why `text` would not read back as it is, or nothing.
std::optional<std::string> TextProblem(std::string_view text) {
  // The reader ends a quoted item at the next double quote: AB"C would be taken as AB, and the C
  // after it refused where a comma must follow.
  if (text.find('"') != std::string_view::npos) return "holds a double quote";
  // A line end inside the quotes would leave the item without its closing quote, and character 26
  // would end the whole file there.
  for (char c : text)
    if (IsControlByte(static_cast<unsigned char>(c))) return "holds a control character";
  // The same limit as in ModelParser::Text, counted in bytes.
  if (text.size() > static_cast<std::size_t>(MaxNameLength))
    return "is longer than " + std::to_string(MaxNameLength) + " characters";
  return std::nullopt;
}

// Why `v` would not read back as a finite number, or nothing.
std::optional<std::string> NumberProblem(double v) {
  // The reader knows INF and NAN as numbers, but ModelParser::Number refuses them as values of a
  // model.
  if (!std::isfinite(v))
    return std::string("is not a finite number (") + (std::isnan(v) ? "NaN" : "infinite") + ")";
  // The written form is rounded: a value at the very top of the range could round past it.
  if (!std::isfinite(NumericValue(PlainNumberText(v))))
    return "is too large for a model file (" + PlainNumberText(v) + ")";
  return std::nullopt;
}

}  // namespace

// The three helpers share `found` and do nothing once it is set, so the first problem in file
// order is the one reported. An index of 0 for both equipment and node means the header.
std::optional<UnwritableValue> FindUnwritableValue(const NetworkModel& m) {
  std::optional<UnwritableValue> found;
  auto text = [&found](int e, int n, const char* field, std::string_view t) {
    if (found) return;
    if (std::optional<std::string> why = TextProblem(t)) found = UnwritableValue{e, n, field, *why};
  };
  auto number = [&found](int e, int n, const char* field, double v) {
    if (found) return;
    if (std::optional<std::string> why = NumberProblem(v))
      found = UnwritableValue{e, n, field, *why};
  };
  auto counter = [&found](const char* field, int v, int hi) {
    if (!found && (v < 0 || v > hi))
      found = UnwritableValue{0, 0, field, "is outside 0.." + std::to_string(hi)};
  };
  counter("EQUIPMENT COUNT", m.EquipmentCount, MaxEquipment);
  counter("NODE COUNT", m.NodeCount, MaxNodes);
  counter("INOUT COUNT", m.InOutCount, MaxEquipment);
  counter("PIPE COUNT", m.PipeCount, MaxEquipment);
  counter("PUMP COUNT", m.PumpCount, MaxEquipment);
  counter("VALVE COUNT", m.ValveCount, MaxEquipment);
  counter("LIQUIDENTERED", m.LiquidEntered, 1);
  number(0, 0, "DENSITY", m.LiquidDensity);
  number(0, 0, "VISCOSITY", m.LiquidViscosity);
  text(0, 0, "LIQUID NAME", m.LiquidName);
  // A counter out of range has already set `found`, so neither loop runs on a bad count; a problem
  // in a record ends the loop after that record.
  for (int i = 1; i <= m.EquipmentCount && i <= MaxEquipment && !found; ++i) {
    const Equipment& e = m.EquipmentTable[i];
    text(i, 0, "NAME", e.EName);
    text(i, 0, "UPSTREAM NODE", e.UpNode);
    text(i, 0, "DOWNSTREAM NODE", e.DnNode);
    number(i, 0, "D1", e.D1);
    number(i, 0, "D2", e.D2);
    number(i, 0, "D3", e.D3);
    number(i, 0, "D4", e.D4);
    number(i, 0, "D5", e.D5);
    if (!found && (e.EType < TypeNone || e.EType > TypeInOut))
      found = UnwritableValue{i, 0, "ETYPE", "is outside 0..4"};
  }
  for (int i = 1; i <= m.NodeCount && i <= MaxNodes && !found; ++i) {
    const Node& n = m.NodeTable[i];
    text(0, i, "NODE NAME", n.NodeName);
    number(0, i, "ELEVATION", n.NodeElev);
    number(0, i, "NET FLOW", n.NetFlow);
  }
  if (found) return found;
  // Anything the checks above do not foresee: the text must read back.
  NetworkModel back;
  // This catches what no single value shows. With PipeCount 2 and only one pipe record every range
  // check passes, but Parse counts the types and refuses the file; `part` is then empty, as no
  // field is to blame.
  if (const Status read = ParseModelText(ModelFileText(m), back); !read)
    return UnwritableValue{0, 0, read.part, "does not read back: " + read.text};
  return std::nullopt;
}

// Looks the value up again by index and field name, so `m` must be the unchanged model the problem
// was found in, and the names compared here must match those in FindUnwritableValue. A
// LiquidEntered of 2 gives "the model's header: LIQUIDENTERED is outside 0..1".
std::string UnwritableValueText(const NetworkModel& m, const UnwritableValue& v) {
  std::string where = "the model's header";
  std::string value;
  if (v.equipment > 0 && v.equipment <= MaxEquipment) {
    const Equipment& e = m.EquipmentTable[v.equipment];
    where = "item " + EchoText(e.EName);
    if (v.field == "UPSTREAM NODE") value = e.UpNode;
    if (v.field == "DOWNSTREAM NODE") value = e.DnNode;
    if (v.field == "NAME") value = e.EName;
  } else if (v.node > 0 && v.node <= MaxNodes) {
    where = "node " + EchoText(m.NodeTable[v.node].NodeName);
    if (v.field == "NODE NAME") value = m.NodeTable[v.node].NodeName;
  } else if (v.field == "LIQUID NAME") {
    where = "the liquid";
    value = m.LiquidName;
  }
  std::string text = where + ": " + v.field;
  // Only text fields fill `value`; for a number the reason alone describes what is wrong.
  if (!value.empty()) text += " " + EchoText(value);
  return text + " " + v.reason;
}

// The file holds no field names, so the order of items here must match the order in which Parse
// takes them. A change in one needs the same change in the other.
std::string ModelFileText(const NetworkModel& m) {
  // The reader counts CR LF as one line end, so equipment i stands on line i + 1 and node i on
  // line EquipmentCount + i + 1, which is what its error messages refer to.
  const std::string eol = "\r\n";
  std::string out;
  out += NumberItem(m.EquipmentCount) + "," + NumberItem(m.NodeCount) + "," +
         NumberItem(m.InOutCount) + "," + NumberItem(m.PipeCount) + "," + NumberItem(m.PumpCount) +
         "," + NumberItem(m.ValveCount) + "," + NumberItem(m.LiquidEntered) + "," +
         NumberItem(m.LiquidDensity) + "," + NumberItem(m.LiquidViscosity) + "," +
         TextItem(m.LiquidName) + eol;
  // Records start at index 1; slot 0 is not written. The second bound keeps the loop inside the
  // table even when the counter is too high, though the header carries the counter as it stands.
  for (int i = 1; i <= m.EquipmentCount && i <= MaxEquipment; ++i) {
    const Equipment& e = m.EquipmentTable[i];
    out += TextItem(e.EName) + "," + TextItem(e.UpNode) + "," + TextItem(e.DnNode) + "," +
           NumberItem(e.D1) + "," + NumberItem(e.D2) + "," + NumberItem(e.D3) + "," +
           NumberItem(e.D4) + "," + NumberItem(e.D5) + "," + NumberItem(e.EType) + eol;
  }
  for (int i = 1; i <= m.NodeCount && i <= MaxNodes; ++i) {
    const Node& n = m.NodeTable[i];
    out += TextItem(n.NodeName) + "," + NumberItem(n.NodeElev) + "," + NumberItem(n.NetFlow) + eol;
  }
  return out;
}

// Writes the model as it stands and does not call FindUnwritableValue; a caller who wants the file
// to read back must ask that first.
Status WriteModelFile(const std::string& typed, const NetworkModel& model) {
  Status err;
  std::string path;
  // A path ending in a slash names a folder, so it is refused here with the same number as a bad
  // name.
  if (!TypedNamePath(typed, path) || path.back() == '/') {
    err = {.code = StatusCode::FileUnwritable, .text = FileErrorText(ErrBadFileName)};
    err.number = ErrBadFileName;
    return err;
  }
  FileWriteFailure failure;
  // The name is matched as in ReadModelFile, so a save goes to the file that a load of the same
  // typed name would read.
  if (WriteFileAtomically(MatchFileIgnoringCase(path), ModelFileText(model), failure)) return err;
  err = {.code = StatusCode::FileUnwritable, .text = failure.reason};
  err.number = failure.number;
  return err;
}

}  // namespace vorta
