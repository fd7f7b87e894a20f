// Fuzzes the model-file reader with arbitrary bytes. Whatever the input, reading must not crash
// or touch memory outside a table, a refused file must leave the model exactly as it was and say
// why, and an accepted file must give a consistent model that can be saved and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/model_file.h"

namespace {

using vorta::NetworkModel;

// A model in memory before the load, so that "untouched" is tested against real contents.
NetworkModel Earlier() {
  NetworkModel m;
  vorta::AppendEquipment(m, vorta::Equipment{"OLD", vorta::TypeValve, "A", "B", 5, 0, 0, 0, 0});
  m.ValveCount = 1;
  vorta::AppendNode(m, vorta::Node{"A", 1, 2});
  m.LiquidName = "OIL";
  m.ProjectTitle = "TITLE";
  m.NotCompiled = 0;
  return m;
}

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// What every model the reader accepts must satisfy.
void CheckConsistent(const NetworkModel& m) {
  Require(m.EquipmentCount >= 0 && m.EquipmentCount <= vorta::MaxEquipment);
  Require(m.NodeCount >= 0 && m.NodeCount <= vorta::MaxNodes);
  Require(m.LiquidEntered == 0 || m.LiquidEntered == 1);
  Require(m.NotCompiled == 1);
  Require(m.ProjectTitle == "TITLE");
  int counts[5] = {0, 0, 0, 0, 0};
  for (int i = 1; i <= m.EquipmentCount; ++i) {
    const int t = m.EquipmentTable[static_cast<std::size_t>(i)].EType;
    Require(t >= 0 && t <= 4);
    ++counts[t];
  }
  Require(counts[1] == m.PipeCount && counts[2] == m.ValveCount && counts[3] == m.PumpCount &&
          counts[4] == m.InOutCount);
  for (int i = m.EquipmentCount + 1; i <= vorta::MaxEquipment; ++i)
    Require(m.EquipmentTable[static_cast<std::size_t>(i)] == vorta::Equipment{});
  for (int i = m.NodeCount + 1; i <= vorta::MaxNodes; ++i)
    Require(m.NodeTable[static_cast<std::size_t>(i)] == vorta::Node{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const NetworkModel before = Earlier();
  NetworkModel m = before;
  if (const vorta::Status read = vorta::ParseModelText(text, m); !read) {
    Require(m == before);
    Require(read.code == vorta::StatusCode::FileRefused && read.number != 0 && !read.text.empty());
    return 0;
  }
  CheckConsistent(m);
  // What was read is written as the program writes it; that text must read back, and to a model
  // that writes the same text again.
  const std::string written = vorta::ModelFileText(m);
  NetworkModel again = Earlier();
  Require(vorta::ParseModelText(written, again).ok());
  Require(vorta::ModelFileText(again) == written);
  return 0;
}
