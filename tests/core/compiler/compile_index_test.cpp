// The compile finds node names through an index; the compile that compared every node's name with
// every item's ends is kept as the reference. Both must give the same notes, the same table order
// and the same compiled structures on every model: the shipped and test models and a few thousand
// random tables with shared, repeated and looping node names, untyped items and counters that
// disagree with the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/compiler/reference_compile.h"

namespace vorta {
namespace {

struct Run {
  bool ok = false;
  NetworkModel model;
  CompiledNetwork net;
  std::vector<CompileNote> notes;
};

// Both compiles from the same model and the same earlier structures (an index a compile does not
// number keeps its earlier value).
void ExpectSameCompile(const NetworkModel& model, const CompiledNetwork& before,
                       const std::string& what) {
  auto indexed = std::make_unique<Run>();
  auto reference = std::make_unique<Run>();
  indexed->model = reference->model = model;
  indexed->net = reference->net = before;
  indexed->ok = CompileNetwork(indexed->model, indexed->net, CollectNotes(indexed->notes)).ok();
  reference->ok = reference::ReferenceCompileNetwork(reference->model, reference->net,
                                                     CollectNotes(reference->notes));
  EXPECT_EQ(indexed->ok, reference->ok) << what;
  EXPECT_EQ(indexed->notes, reference->notes) << what;
  EXPECT_TRUE(indexed->model == reference->model) << what << ": the equipment tables differ";
  EXPECT_TRUE(indexed->net == reference->net) << what << ": the compiled structures differ";
}

TEST(CompileIndex, MatchesTheReferenceOnEveryShippedAndTestModel) {
  int models = 0;
  for (const char* folder : {"/examples", "/tests/e2e/models"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VORTA_SOURCE_DIR) + folder)) {
      if (entry.path().extension() == ".md") continue;
      auto model = std::make_unique<NetworkModel>();
      if (!ReadModelFile(entry.path().string(), *model).ok()) continue;
      ExpectSameCompile(*model, CompiledNetwork{}, entry.path().filename().string());
      ++models;
    }
  }
  EXPECT_GE(models, 10);
}

// A random table: names from small pools so that nodes are shared, repeated and looped. Half of
// the tables are odd: now and then an untyped item, an empty node name, an item with both ends on
// one node, inlets/outlets tied at a node, or counters that disagree with the table. The others
// mostly compile.
NetworkModel RandomTable(std::mt19937& rng) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static const char* const kItemNames[] = {"P1", "P9",  "P10", "P1A", "V2", "VB1", "PU1",
                                           "IN", "OUT", "X",   "A-1", "10", "P 2", ""};
  NetworkModel m;
  const bool odd = pick(0, 1) == 0;
  const int items = pick(0, pick(0, 3) == 0 ? MaxEquipment : 12);
  const int nodePool = pick(1, items < 20 ? 8 : 110);
  for (int s = 1; s <= items; ++s) {
    Equipment e;
    e.EName =
        std::string(kItemNames[pick(0, 13)]) + (pick(0, 1) ? std::to_string(pick(0, 30)) : "");
    e.EType = odd && pick(0, 40) == 0 ? pick(-1, 5) : pick(TypePipe, TypeInOut);
    auto node = [&] {
      return odd && pick(0, 30) == 0 ? std::string() : "N" + std::to_string(pick(1, nodePool));
    };
    e.UpNode = node();
    e.DnNode = odd && pick(0, 15) == 0 ? e.UpNode : node();
    if (!odd && e.EType == TypeInOut) e.DnNode = "T" + std::to_string(s);
    if (!odd && e.EType != TypeInOut && e.DnNode == e.UpNode) e.DnNode += "B";
    e.D1 = s;
    m.EquipmentTable[s] = e;
    ++m.EquipmentCount;
    if (int* counter = TypeCounter(m, e.EType)) ++*counter;
  }
  if (odd && pick(0, 2) == 0) {
    int* counters[] = {&m.EquipmentCount, &m.PumpCount, &m.PipeCount, &m.ValveCount, &m.InOutCount};
    *counters[pick(0, 4)] += pick(-3, 3);
  }
  return m;
}

TEST(CompileIndex, MatchesTheReferenceOnRandomTables) {
  std::mt19937 rng(16);
  auto before = std::make_unique<CompiledNetwork>();
  for (int run = 0; run < 3000; ++run) {
    const NetworkModel model = RandomTable(rng);
    // Every tenth run starts from what an earlier compile left, as a compile in the program does.
    if (run % 10 == 0) *before = CompiledNetwork{};
    ExpectSameCompile(model, *before, "random table " + std::to_string(run));
    if (HasFailure()) return;
    NetworkModel again = model;
    CompileNetwork(again, *before, nullptr);
  }
}

}  // namespace
}  // namespace vorta
