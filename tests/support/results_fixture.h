// Test support for the reports: results state filled by hand (model, compiled network, solver
// values) the way a compile and a solve leave it, and golden report files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/solver_state.h"

namespace vorta::test {

struct ResultsFixture {
  NetworkModel model;
  CompiledNetwork net;
  SolverState solver;

  // Appends compiled node n (and its node record in the same slot, as after a solve) with the
  // given pressure; interior nodes must all come before the nodes of inlets/outlets.
  int AddNode(const std::string& name, double pressure, double imbalance = 0, bool interior = true,
              double elevation = 0) {
    const int n = ++net.CompiledNodeCount;
    if (interior) net.InteriorNodeCount = n;
    net.CompiledNodes[static_cast<std::size_t>(n)] = name;
    model.NodeTable[static_cast<std::size_t>(n)] = Node{name, elevation, 0};
    model.NodeCount = n;
    solver.NodeHead[static_cast<std::size_t>(n)] =
        pressure + solver.PsiPerFoot * (elevation - solver.DatumElevation);
    solver.NodeImbalance[static_cast<std::size_t>(n)] = imbalance;
    return n;
  }

  int NodeNumber(const std::string& name) const {
    for (int n = 1; n <= net.CompiledNodeCount; ++n)
      if (net.CompiledNodes[static_cast<std::size_t>(n)] == name) return n;
    return 0;
  }

  // Appends an equipment item between two nodes already added, with its flowrate.
  int AddItem(const std::string& name, int type, const std::string& up, const std::string& dn,
              double flow) {
    Equipment e;
    e.EName = name;
    e.EType = type;
    e.UpNode = up;
    e.DnNode = dn;
    const int slot = AppendEquipment(model, e);
    ++*TypeCounter(model, type);
    net.UpIndex[static_cast<std::size_t>(slot)] = NodeNumber(up);
    net.DownIndex[static_cast<std::size_t>(slot)] = NodeNumber(dn);
    solver.ItemFlow[static_cast<std::size_t>(slot)] = flow;
    return slot;
  }
};

// Compares a report with a golden file of tests/core/printed_reports/golden, byte for byte. With
// UPDATE_GOLDEN=1 in the environment the golden file is written instead.
inline void ExpectGolden(const std::string& actual, const std::string& name) {
  const std::string path =
      std::string(VORTA_SOURCE_DIR) + "/tests/core/printed_reports/golden/" + name;
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "report differs from " << name;
}

}  // namespace vorta::test
