// EPANET as the peer of the EPANET export and import tests: runs tests/peer/run-epanet.mjs
// (epanet-js under Node, installed by scripts/install-deps) on an .inp file, and compares its
// answer with `vorta solve --json` by the figures VORTA promises: flows within 1 % for every
// valve, pump and turbulent pipe, interior node pressures within 0.05 psi.
#pragma once

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/model/network_model.h"

namespace vorta {

inline constexpr double PeerFlowTolerance = 0.01;      // relative
inline constexpr double PeerPressureTolerance = 0.05;  // psi
inline constexpr double TurbulentReynolds = 5000;      // VORTA's pipe law holds from here

inline std::string PeerDirectory() { return std::string(VORTA_SOURCE_DIR) + "/tests/peer"; }

// Why EPANET cannot be run here, or nothing when it can.
inline std::optional<std::string> EpanetPeerMissing() {
  if (std::system("node --version >/dev/null 2>&1") != 0)
    return "node is not installed: the EPANET peer comparison is skipped (scripts/install-deps "
           "installs nodejs and npm)";
  if (!std::filesystem::exists(PeerDirectory() + "/node_modules/epanet-js/package.json"))
    return "epanet-js is not installed in tests/peer: the EPANET peer comparison is skipped "
           "(scripts/install-deps runs npm ci there)";
  return std::nullopt;
}

// Runs EPANET on `inpPath`. Returns its JSON answer: {"nodes": [...], "links": [...]} or
// {"error": TEXT}.
inline nlohmann::json RunEpanetPeer(const std::string& inpPath) {
  const std::string command =
      "node '" + PeerDirectory() + "/run-epanet.mjs' '" + inpPath + "' 2>/dev/null";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    ::pclose(pipe);
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    return {{"error", "run-epanet.mjs wrote no JSON document: " + text}};
  return doc;
}

// The disagreements between VORTA's solve (`vorta solve --json` of `model`) and EPANET's answer
// for the same network, one text each; empty when the two agree. `compared` counts the figures
// compared.
inline std::vector<std::string> PeerDisagreements(const NetworkModel& model,
                                                  const nlohmann::json& vorta,
                                                  const nlohmann::json& epanet,
                                                  int* compared = nullptr) {
  std::vector<std::string> out;
  std::map<std::string, double> flows, pressures;
  for (const auto& l : epanet["links"]) flows[l["id"].get<std::string>()] = l["flow"].get<double>();
  for (const auto& n : epanet["nodes"])
    pressures[n["id"].get<std::string>()] = n["pressure"].get<double>();
  int count = 0;
  for (const auto& item : vorta["items"]) {
    const int type = item["type"].get<int>();
    if (type == TypeInOut) continue;
    const std::string name = item["name"].get<std::string>();
    const double q = item["flow"].get<double>();
    if (!flows.contains(name)) {
      out.push_back("EPANET has no link " + name);
      continue;
    }
    const double peer = flows[name];
    if (type == TypePipe) {
      // Below Reynolds 5000 VORTA's pipes follow a straight line, EPANET's the laminar and
      // transition laws: only turbulent pipes are held to the same flow.
      const int slot = FindEquipment(model, name);
      const Equipment& pipe = model.EquipmentTable[slot];
      auto reynolds = [&](double flow) {
        return 50.6 * std::fabs(flow) * model.LiquidDensity / (pipe.D1 * model.LiquidViscosity);
      };
      if (reynolds(q) < TurbulentReynolds || reynolds(peer) < TurbulentReynolds) continue;
    }
    ++count;
    if (std::fabs(peer - q) > PeerFlowTolerance * std::fabs(q))
      out.push_back("flow of " + name + ": VORTA " + std::to_string(q) + " gpm, EPANET " +
                    std::to_string(peer) + " gpm");
  }
  for (const auto& node : vorta["nodes"]) {
    if (!node["interior"].get<bool>()) continue;
    const std::string name = node["name"].get<std::string>();
    if (!pressures.contains(name)) {
      out.push_back("EPANET has no node " + name);
      continue;
    }
    ++count;
    const double p = node["pressure"].get<double>();
    if (std::fabs(pressures[name] - p) > PeerPressureTolerance)
      out.push_back("pressure at " + name + ": VORTA " + std::to_string(p) + " psi, EPANET " +
                    std::to_string(pressures[name]) + " psi");
  }
  if (compared) *compared = count;
  return out;
}

}  // namespace vorta
