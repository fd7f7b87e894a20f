// The .inp reader and writer on a grid of 300 x 300 junctions (179,400 pipes, a 15 MB file) made
// in memory: ReadInpText of the whole text, and WriteInpText of the network read. The reader's
// time is part of every `vorta solve NET.inp`; these show its share.
#include <benchmark/benchmark.h>

#include <string>

#include "core/network/inp_reader.h"
#include "core/network/inp_writer.h"

namespace {

std::string GridText(int n) {
  std::string text = "[JUNCTIONS]\n";
  auto j = [](int r, int c) { return "J" + std::to_string(r) + "_" + std::to_string(c); };
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      text += j(r, c) + " " + std::to_string(100 + (r + c) % 7) + " 1.5\n";
  text += "[RESERVOIRS]\nR1 200\n[PIPES]\nP0 R1 J0_0 100 12 130\n";
  int k = 1;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      if (c + 1 < n)
        text += "P" + std::to_string(k++) + " " + j(r, c) + " " + j(r, c + 1) + " 1000 8 130\n";
      if (r + 1 < n)
        text += "P" + std::to_string(k++) + " " + j(r, c) + " " + j(r + 1, c) + " 1000 8 130\n";
    }
  return text + "[END]\n";
}

const std::string& Grid300() {
  static const std::string text = GridText(300);
  return text;
}

void ReadInpGrid300(benchmark::State& state) {
  const std::string& text = Grid300();
  for (auto _ : state) {
    vorta::InpReadResult r = vorta::ReadInpText(text);
    if (!r.ok()) state.SkipWithError("the grid was refused");
    benchmark::DoNotOptimize(r.network.links.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void WriteInpGrid300(benchmark::State& state) {
  const vorta::InpReadResult r = vorta::ReadInpText(Grid300());
  for (auto _ : state) {
    std::string text = vorta::WriteInpText(r.network);
    benchmark::DoNotOptimize(text.data());
  }
}

}  // namespace

BENCHMARK(ReadInpGrid300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WriteInpGrid300)->Unit(benchmark::kMillisecond)->UseRealTime();
