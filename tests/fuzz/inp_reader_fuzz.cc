// Fuzzes the .inp reader with arbitrary bytes. Whatever the input, reading must not crash or
// touch memory it does not own; a refused file must say why; an accepted file must give a
// network whose written text reads back to the same network and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/network/inp_reader.h"
#include "core/network/inp_writer.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vorta::InpReadResult r = vorta::ReadInpText(text);
  if (!r.ok()) {
    Require(!r.file ? !r.file.text.empty() && r.errors.empty() : !r.errors.empty());
    Require(r.errors.size() <= vorta::kMaxInpErrors);
    for (const vorta::Status& e : r.errors)
      Require(e.code == vorta::StatusCode::NetworkFault && !vorta::InpErrorText(e).empty());
    return 0;
  }
  for (const vorta::Link& k : r.network.links)
    Require(k.from >= 0 && k.to >= 0 && static_cast<std::size_t>(k.from) < r.network.nodes.size() &&
            static_cast<std::size_t>(k.to) < r.network.nodes.size() && k.from != k.to);
  const std::string written = vorta::WriteInpText(r.network);
  const vorta::InpReadResult again = vorta::ReadInpText(written);
  Require(again.ok());
  Require(again.network == r.network);
  Require(vorta::WriteInpText(again.network) == written);
  return 0;
}
