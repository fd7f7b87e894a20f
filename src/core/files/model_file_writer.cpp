// Writing the model file: the text itself, and the save that replaces a file only when the new
// one is complete (core/files/atomic_file.h).
#include "core/files/atomic_file.h"
#include "core/files/file_names.h"
#include "core/files/model_file.h"
#include "core/model/number_text.h"
#include "core/error_numbers.h"

namespace vorta {
namespace {

// A number item: number text without the sign blank.
std::string NumberItem(double v) { return PlainNumberText(v); }

std::string TextItem(std::string_view s) {
  std::string t = "\"";
  t += s;
  t += '"';
  return t;
}

void Fail(ModelFileError& err, int number) {
  err.number = number;
  err.line = 0;
  err.reason = FileErrorText(number);
}

}  // namespace

std::string ModelFileText(const NetworkModel& m) {
  const std::string eol = "\r\n";
  std::string out;
  out += NumberItem(m.EquipmentCount) + "," + NumberItem(m.NodeCount) + "," +
         NumberItem(m.InOutCount) + "," + NumberItem(m.PipeCount) + "," + NumberItem(m.PumpCount) +
         "," + NumberItem(m.ValveCount) + "," + NumberItem(m.LiquidEntered) + "," +
         NumberItem(m.LiquidDensity) + "," + NumberItem(m.LiquidViscosity) + "," +
         TextItem(m.LiquidName) + eol;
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

bool WriteModelFile(const std::string& typed, const NetworkModel& model, ModelFileError& err) {
  err = {};
  std::string path;
  if (!TypedNamePath(typed, path) || path.back() == '/') {
    Fail(err, ErrBadFileName);
    return false;
  }
  FileWriteFailure failure;
  if (WriteFileAtomically(MatchFileIgnoringCase(path), ModelFileText(model), failure)) return true;
  err.number = failure.number;
  err.reason = failure.reason;
  return false;
}

}  // namespace vorta
