/*
 * Streams the solution held in the model, compiled and solver tables as one JSON document, or a
 * one-line error object in its place. The figures go out as the solver holds them, with no unit
 * conversion. Keys and punctuation are literal text here, while values pass through the small
 * formatting functions, which the schema-2 writer uses too.
 */
#include "batch/solve/solve_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/cp437.h"
#include "core/printed_reports/reported_values.h"

namespace vorta {
namespace {

const char* JsonBool(bool b) { return b ? "true" : "false"; }

}  // namespace

std::string JsonNumber(double value) {
  // JSON has no literal for NaN or infinity, and to_chars would write nan or inf, which a parser
  // rejects.
  if (!std::isfinite(value)) return "null";
  char buf[64];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string JsonUtf8Text(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // the test below 0x20. As unsigned values they are copied unchanged.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonText(const std::string& cp437) { return JsonUtf8Text(Cp437StringToUtf8(cp437)); }

void WriteSolveJson(const NetworkModel& model, const CompiledNetwork& net,
                    const SolverState& solver, bool converged, std::ostream& out,
                    const char* method) {
  out << "{\n";
  out << "  \"converged\": " << JsonBool(converged) << ",\n";
  out << "  \"iterations\": " << solver.IterationCount << ",\n";
  // The name is not escaped, so it must hold no quote or backslash. A null pointer leaves the key
  // out.
  if (method) out << "  \"method\": \"" << method << "\",\n";
  out << "  \"max_imbalance\": " << JsonNumber(solver.MaxImbalance) << ",\n";
  out << "  \"max_imbalance_node\": " << JsonText(net.CompiledNodes[solver.MaxImbalanceNode])
      << ",\n";
  out << "  \"tolerance\": " << JsonNumber(solver.FlowTolerance) << ",\n";
  out << "  \"psi_per_foot\": " << JsonNumber(solver.PsiPerFoot) << ",\n";
  out << "  \"datum_elevation\": " << JsonNumber(solver.DatumElevation) << ",\n";
  out << "  \"items\": [";
  // Slots and compiled nodes count from 1, so both loops include the count itself.
  for (int s = 1; s <= model.EquipmentCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    // For this type up_pressure is null and UpIndex is not read, though the up name is still
    // written.
    const bool inOut = e.EType == TypeInOut;
    out << (s == 1 ? "\n" : ",\n");
    out << "    {\"slot\": " << s << ", \"name\": " << JsonText(e.EName)
        << ", \"type\": " << e.EType << ", \"up\": " << JsonText(e.UpNode)
        << ", \"dn\": " << JsonText(e.DnNode) << ", \"flow\": " << JsonNumber(solver.ItemFlow[s])
        << ", \"up_pressure\": "
        << (inOut ? std::string("null") : JsonNumber(NodePressure(model, solver, net.UpIndex[s])))
        << ", \"dn_pressure\": " << JsonNumber(NodePressure(model, solver, net.DownIndex[s]))
        << "}";
  }
  // With no rows the bracket closes on the same line, giving [].
  out << (model.EquipmentCount > 0 ? "\n  ],\n" : "],\n");
  out << "  \"nodes\": [";
  for (int k = 1; k <= net.CompiledNodeCount; ++k) {
    out << (k == 1 ? "\n" : ",\n");
    out << "    {\"index\": " << k << ", \"name\": " << JsonText(net.CompiledNodes[k])
        << ", \"interior\": " << JsonBool(k <= net.InteriorNodeCount)
        << ", \"head\": " << JsonNumber(solver.NodeHead[k])
        << ", \"pressure\": " << JsonNumber(NodePressure(model, solver, k))
        << ", \"imbalance\": " << JsonNumber(solver.NodeImbalance[k]) << "}";
  }
  out << (net.CompiledNodeCount > 0 ? "\n  ]\n" : "]\n");
  out << "}\n";
}

void WriteSolveJsonError(const std::string& text, const std::string& key, const std::string& name,
                         std::ostream& out) {
  out << "{\"error\": " << JsonText(text);
  // With an empty key the name is dropped.
  if (!key.empty()) out << ", " << JsonText(key) << ": " << JsonText(name);
  out << "}\n";
}

}  // namespace vorta
