#include "core/interop/epanet_export.h"

#include <charconv>
#include <set>

#include "core/interop/epanet_units.h"
#include "core/interop/inp_notes.h"
#include "core/interop/pump_curve_conversion.h"

namespace vorta::epanet {
namespace {

const std::string Eol = "\r\n";

// A name EPANET can hold as an ID: no blank, tab, semicolon, double quote or control character.
bool UsableId(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || c == ';' || c == '"' || u == 127) return false;
  }
  return true;
}

std::string Column(const std::string& text, std::size_t width = 11) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string InpNumber(double value) {
  if (value == 0) return "0";
  char buf[64];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::optional<std::string> ExportEpanet(const NetworkModel& model, const CompiledNetwork& net,
                                        ExportedFile& file) {
  file = {};
  const double density = model.LiquidDensity;
  const double feetPerPsi = 1 / PsiPerFoot(density);

  // Every name becomes an EPANET ID; the ones EPANET cannot hold are named together.
  std::string unusable;
  std::set<std::string> seen;
  auto checkId = [&](const std::string& name) {
    if (!UsableId(name) && seen.insert(name).second)
      unusable += (unusable.empty() ? "" : ", ") + Quoted(name);
  };
  for (int s = 1; s <= model.EquipmentCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    if (e.EType != TypeInOut) {
      checkId(e.EName);
      checkId(e.UpNode);
    }
    checkId(e.DnNode);
  }
  if (!unusable.empty())
    return "EPANET cannot hold a name with a blank, tab, semicolon or control character, nor an "
           "empty one: " +
           unusable + "; rename them and export again";

  // The nodes held by inlets/outlets become reservoirs; the rest of the compiled nodes are
  // junctions. Node records the network does not name are left out.
  std::vector<int> held(static_cast<std::size_t>(model.NodeCount) + 1, 0);  // node slot -> item
  std::vector<bool> named(static_cast<std::size_t>(model.NodeCount) + 1, false);
  for (int k = 1; k <= net.CompiledNodeCount; ++k) {
    const int slot = FindNode(model, net.CompiledNodes[k]);
    if (slot == 0) return "NO DATA FOR NODE " + net.CompiledNodes[k];
    named[slot] = true;
  }
  for (int s = net.FirstIoItem; s <= model.EquipmentCount; ++s)
    if (model.EquipmentTable[s].EType == TypeInOut)
      held[FindNode(model, model.EquipmentTable[s].DnNode)] = s;
  for (int n = 1; n <= model.NodeCount; ++n)
    if (!named[n])
      file.warnings.push_back("node " + model.NodeTable[n].NodeName +
                              " is not a node of the compiled network and is left out");

  std::string& out = file.text;
  out += "[TITLE]" + Eol;
  for (const std::string* title :
       {&model.EngineerTitle, &model.ProjectTitle, &model.NetworkTitle, &model.OtherTitle})
    if (!title->empty()) out += *title + Eol;
  out += ";VORTA model exported for EPANET 2.2: flows in gpm, heads in feet of the liquid" + Eol;

  out += Eol + "[JUNCTIONS]" + Eol;
  out +=
      ";VORTA: every node not held by an inlet/outlet; demand = the node's net flow [gpm], "
      "positive where liquid leaves" +
      Eol;
  out += ";" + Column("ID", 10) + Column("Elev") + "Demand" + Eol;
  for (int n = 1; n <= model.NodeCount; ++n) {
    if (!named[n] || held[n] != 0) continue;
    const Node& node = model.NodeTable[n];
    out += Column(node.NodeName) + Column(InpNumber(node.NodeElev)) + InpNumber(node.NetFlow) + Eol;
  }

  out += Eol + "[RESERVOIRS]" + Eol;
  out +=
      ";VORTA: the node of each inlet/outlet, held at head = elevation + pressure x 144 / "
      "density [ft]; the note keeps the inlet/outlet" +
      Eol;
  out += ";" + Column("ID", 10) + "Head" + Eol;
  for (int n = 1; n <= model.NodeCount; ++n) {
    if (held[n] == 0) continue;
    const Node& node = model.NodeTable[n];
    const Equipment& io = model.EquipmentTable[held[n]];
    const double head = node.NodeElev + io.D1 * feetPerPsi;
    out += Column(node.NodeName) + Column(InpNumber(head)) + ";" + NoteMark + " " + NoteInOut +
           " " + Quoted(io.EName) + " FROM " + Quoted(io.UpNode) + " ELEVATION " +
           InpNumber(node.NodeElev) + " PRESSURE " + InpNumber(io.D1) + " NETFLOW " +
           InpNumber(node.NetFlow) + Eol;
  }

  out += Eol + "[PIPES]" + Eol;
  out +=
      ";VORTA: diameter [in], length [ft], roughness = absolute roughness [millifeet] = "
      "stored ratio x diameter x 1000" +
      Eol;
  out += ";" + Column("ID", 10) + Column("Node1") + Column("Node2") + Column("Length") +
         Column("Diameter") + Column("Roughness") + "MinorLoss Status" + Eol;
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    if (e.EType != TypePipe) continue;
    out += Column(e.EName) + Column(e.UpNode) + Column(e.DnNode) + Column(InpNumber(e.D2)) +
           Column(InpNumber(e.D1)) + Column(InpNumber(e.D3 * e.D1 * 1000)) + "0 Open" + Eol;
  }

  out += Eol + "[PUMPS]" + Eol;
  out += ";VORTA: each pump follows the head curve of its own name, sampled from its cubic" + Eol;
  out += ";" + Column("ID", 10) + Column("Node1") + Column("Node2") + "Parameters" + Eol;
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    if (e.EType != TypePump) continue;
    out += Column(e.EName) + Column(e.UpNode) + Column(e.DnNode) + "HEAD " + e.EName + Eol;
  }

  out += Eol + "[VALVES]" + Eol;
  out += ";VORTA: each Cv valve is a throttle control valve of " + InpNumber(ValveDiameter) +
         " in whose loss coefficient K = (144 / 62.4) x 448.831^2 x D^4 / (0.02517 Cv^2) "
         "gives the same loss" +
         Eol;
  out += ";" + Column("ID", 10) + Column("Node1") + Column("Node2") + Column("Diameter") +
         Column("Type", 5) + Column("Setting") + "MinorLoss" + Eol;
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    if (e.EType != TypeValve) continue;
    out += Column(e.EName) + Column(e.UpNode) + Column(e.DnNode) +
           Column(InpNumber(ValveDiameter)) + "TCV  " +
           Column(InpNumber(ThrottleLossCoefficient(e.D1, ValveDiameter))) + "0" + Eol;
  }

  out += Eol + "[CURVES]" + Eol;
  out +=
      ";VORTA: flow [gpm] and head [ft of liquid]: the straight part below a tenth of the "
      "rated flow, then the cubic to 150 % of it" +
      Eol;
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    if (e.EType != TypePump) continue;
    const std::vector<CurvePoint> curve = SampledPumpCurve(e, density);
    if (const double rise = FirstRiseOfCurve(curve); rise >= 0)
      file.warnings.push_back("pump " + e.EName +
                              ": its curve does not fall with rising flow from " + InpNumber(rise) +
                              " gpm on; EPANET refuses such a head curve");
    out += ";PUMP: " + e.EName + " " + NoteMark + " " + NotePump + " " + Quoted(e.EName) +
           " RATED " + InpNumber(e.D5) + Eol;
    for (const CurvePoint& p : curve)
      out += Column(e.EName) + Column(InpNumber(p.flow), 24) + InpNumber(p.head) + Eol;
  }

  out += Eol + "[OPTIONS]" + Eol;
  out +=
      ";VORTA: SPECIFIC GRAVITY = density / (144 x 0.4333), so that EPANET's pressures are "
      "VORTA's; VISCOSITY gives the Reynolds numbers of VORTA's pipe law" +
      Eol;
  out += ";" + std::string(NoteMark) + " " + NoteLiquid + " " + Quoted(model.LiquidName) + Eol;
  out += Column("UNITS", 18) + "GPM" + Eol;
  out += Column("HEADLOSS", 18) + "D-W" + Eol;
  out += Column("SPECIFIC GRAVITY", 18) + InpNumber(SpecificGravityOf(density)) + Eol;
  out += Column("VISCOSITY", 18) + InpNumber(RelativeViscosityOf(density, model.LiquidViscosity)) +
         Eol;
  out += Column("ACCURACY", 18) + InpNumber(ExportAccuracy) + Eol;
  out += Column("HEADERROR", 18) + InpNumber(ExportHeadError) + Eol;
  out += Column("FLOWCHANGE", 18) + InpNumber(ExportFlowChange) + Eol;
  out += Column("TRIALS", 18) + "1000" + Eol;
  out += Column("UNBALANCED", 18) + "STOP" + Eol;

  out += Eol + "[REPORT]" + Eol;
  out += ";VORTA: every node and every link, as vorta solve reports them" + Eol;
  out += "NODES ALL" + Eol;
  out += "LINKS ALL" + Eol;
  out += Eol + "[END]" + Eol;
  return std::nullopt;
}

}  // namespace vorta::epanet
