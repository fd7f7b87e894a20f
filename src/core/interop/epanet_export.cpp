/*
 * Turns a compiled model into the text of an EPANET input file. The names and node records are
 * checked first, and a refusal returns there; after that a Network is filled with nodes, links,
 * curves and options, and WriteInpText makes the text of it. The nodes must come before the links,
 * which find their ends by name. Comment notes written beside the data keep what EPANET has no
 * field for, in the word order epanet_import.cpp looks for.
 */
#include "core/interop/epanet_export.h"

#include <charconv>
#include <set>

#include "core/interop/epanet_units.h"
#include "core/interop/inp_notes.h"
#include "core/interop/pump_curve_conversion.h"
#include "core/network/inp_writer.h"
#include "core/network/network.h"

namespace vorta::epanet {
namespace {

const std::string Eol = "\r\n";

// A name EPANET can hold as an ID: no blank, tab, semicolon, double quote or control character.
bool UsableId(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    // Where char is signed, the bytes of a non-ASCII letter are negative and would pass for
    // control characters in the comparison with a blank.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || c == ';' || c == '"' || u == 127) return false;
  }
  return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string InpNumber(double value) {
  // Negative zero compares equal to 0 too, so "-0" is never written.
  if (value == 0) return "0";
  char buf[64];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes no terminating zero, so the end comes from r.ptr. The shortest form of a
  // double is far below 64 characters, so the conversion cannot run out of room.
  return std::string(buf, r.ptr);
}

// Both refusals come before the first warning and before any text, so a refused export leaves the
// file empty.
Status ExportEpanet(const NetworkModel& model, const CompiledNetwork& net, ExportedFile& file) {
  file = {};
  const double density = model.LiquidDensity;
  const double feetPerPsi = 1 / PsiPerFoot(density);

  // Every name becomes an EPANET ID; the ones EPANET cannot hold are named together.
  std::string unusable;
  std::set<std::string> seen;
  auto checkId = [&](const std::string& name) {
    // The insert runs only for an unusable name, and fails for one already listed: a node shared
    // by three pipes is named once.
    if (!UsableId(name) && seen.insert(name).second)
      unusable += (unusable.empty() ? "" : ", ") + Quoted(name);
  };
  for (int s = 1; s <= model.EquipmentCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    // An inlet/outlet's own name and outside name go only into the quoted note of its reservoir,
    // not into an ID, so they are not checked here.
    if (e.EType != TypeInOut) {
      checkId(e.EName);
      checkId(e.UpNode);
    }
    checkId(e.DnNode);
  }
  if (!unusable.empty())
    return {.code = StatusCode::NotExportable,
            .text =
                "EPANET cannot hold a name with a blank, tab, semicolon or control "
                "character, nor an empty one: " +
                unusable + "; rename them and export again"};

  // The nodes held by inlets/outlets become reservoirs; the rest of the compiled nodes are
  // junctions. Node records the network does not name are left out.
  std::vector<int> held(static_cast<std::size_t>(model.NodeCount) + 1, 0);  // node slot -> item
  // Both tables are indexed by node slot, which starts at 1; slot 0 is FindNode's answer for a
  // name without a record.
  std::vector<bool> named(static_cast<std::size_t>(model.NodeCount) + 1, false);
  for (int k = 1; k <= net.CompiledNodeCount; ++k) {
    const int slot = FindNode(model, net.CompiledNodes[k]);
    if (slot == 0)
      return {.code = StatusCode::NotExportable,
              .text = "NO DATA FOR NODE " + net.CompiledNodes[k],
              .node = net.CompiledNodes[k],
              .place = StatusPlace::Node};
    named[slot] = true;
  }
  for (int s = net.FirstIoItem; s <= model.EquipmentCount; ++s)
    if (model.EquipmentTable[s].EType == TypeInOut)
      held[FindNode(model, model.EquipmentTable[s].DnNode)] = s;
  for (int n = 1; n <= model.NodeCount; ++n)
    if (!named[n])
      file.warnings.push_back("node " + model.NodeTable[n].NodeName +
                              " is not a node of the compiled network and is left out");

  // The network EPANET is given, with the notes that say how VORTA's data became EPANET's.
  Network inp;
  InpWriteOptions layout;
  layout.lineEnd = Eol;
  // The return type is spelled out to give a reference; plain auto would return a copy, and the
  // notes pushed to it would be lost.
  auto notes = [&layout](InpSection s) -> std::vector<std::string>& {
    return layout.notes[static_cast<std::size_t>(s)];
  };
  for (const std::string* title :
       {&model.EngineerTitle, &model.ProjectTitle, &model.NetworkTitle, &model.OtherTitle})
    if (!title->empty()) inp.title += (inp.title.empty() ? "" : "\n") + *title;
  notes(InpSection::Title)
      .push_back("VORTA model exported for EPANET 2.2: flows in gpm, heads in feet of the liquid");

  notes(InpSection::Junctions)
      .push_back(
          "VORTA: every node not held by an inlet/outlet; demand = the node's net flow [gpm], "
          "positive where liquid leaves");
  for (int n = 1; n <= model.NodeCount; ++n) {
    if (!named[n] || held[n] != 0) continue;
    const Node& node = model.NodeTable[n];
    NetworkNode j;
    j.name = node.NodeName;
    j.elevation = node.NodeElev;
    j.demands.push_back({node.NetFlow, kNone, ""});
    inp.nodes.push_back(std::move(j));
  }

  notes(InpSection::Reservoirs)
      .push_back(
          "VORTA: the node of each inlet/outlet, held at head = elevation + pressure x 144 / "
          "density [ft]; the note keeps the inlet/outlet");
  for (int n = 1; n <= model.NodeCount; ++n) {
    if (held[n] == 0) continue;
    const Node& node = model.NodeTable[n];
    const Equipment& io = model.EquipmentTable[held[n]];
    NetworkNode r;
    r.name = node.NodeName;
    r.kind = NodeKind::Reservoir;
    // For example, at elevation 100 ft, 10 psi and density 62.4: 100 + 10 x 144 / 62.4 = 123.08
    // ft.
    r.elevation = node.NodeElev + io.D1 * feetPerPsi;
    // The importer reads these words by position and takes the note only when elevation and
    // pressure give the reservoir's head again within 1E-9, so the order and the exact decimals
    // matter.
    r.comment = std::string(NoteMark) + " " + NoteInOut + " " + Quoted(io.EName) + " FROM " +
                Quoted(io.UpNode) + " ELEVATION " + InpNumber(node.NodeElev) + " PRESSURE " +
                InpNumber(io.D1) + " NETFLOW " + InpNumber(node.NetFlow);
    inp.nodes.push_back(std::move(r));
  }
  IndexNames(inp);

  // Use the returned reference before the next call: adding another link may move the stored ones.
  auto link = [&](const Equipment& e, LinkKind kind) -> Link& {
    Link k;
    k.name = e.EName;
    k.kind = kind;
    k.from = FindNode(inp, e.UpNode);
    k.to = FindNode(inp, e.DnNode);
    inp.links.push_back(std::move(k));
    return inp.links.back();
  };
  notes(InpSection::Pipes)
      .push_back(
          "VORTA: diameter [in], length [ft], roughness = absolute roughness [millifeet] = stored "
          "ratio x diameter x 1000");
  // EPANET refuses a roughness of 0 (error 202): a smooth pipe gets 1E-6 millifeet, whose
  // loss is a smooth pipe's to far more digits than EPANET prints.
  constexpr double SmoothRoughness = 1e-6;
  int smooth = 0;
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    if (e.EType != TypePipe) continue;
    Link& k = link(e, LinkKind::Pipe);
    k.length = e.D2;
    k.diameter = e.D1;
    // The stored ratio is feet of roughness per inch of diameter, hence millifeet after x 1000:
    // 0.000025 x 6 in x 1000 = 0.15 millifeet.
    k.roughness = e.D3 * e.D1 * 1000;
    if (!(k.roughness > 0)) {
      k.roughness = SmoothRoughness;
      ++smooth;
    }
  }
  if (smooth > 0)
    file.warnings.push_back(std::to_string(smooth) + (smooth == 1 ? " pipe" : " pipes") +
                            " of roughness 0 (smooth) written with roughness " +
                            InpNumber(SmoothRoughness) +
                            " millifeet, which EPANET accepts and which loses the same");
  notes(InpSection::Pumps)
      .push_back("VORTA: each pump follows the head curve of its own name, sampled from its cubic");
  notes(InpSection::Curves)
      .push_back(
          "VORTA: flow [gpm] and head [ft of liquid]: the straight part below a tenth of the rated "
          "flow, then the cubic to 150 % of it");
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    if (e.EType != TypePump) continue;
    Link& k = link(e, LinkKind::Pump);
    // The index this pump's curve will have once it is pushed at the end of the pass; each pass
    // must push exactly one curve.
    k.headCurve = static_cast<ElementId>(inp.curves.size());
    Curve curve;
    curve.name = e.EName;
    curve.kind = CurveKind::Pump;
    // With this note the importer gets the rated flow back as typed; without it, it takes the last
    // flow over 1.5, such as 900 / 1.5 = 600.
    curve.comment = "PUMP: " + e.EName + " " + NoteMark + " " + NotePump + " " + Quoted(e.EName) +
                    " RATED " + InpNumber(e.D5);
    const std::vector<CurvePoint> points = SampledPumpCurve(e, density);
    // A negative answer means the curve falls throughout; 0 is a real flow, so it counts as a
    // rise. The curve is written all the same.
    if (const double rise = FirstRiseOfCurve(points); rise >= 0)
      file.warnings.push_back("pump " + e.EName +
                              ": its curve does not fall with rising flow from " + InpNumber(rise) +
                              " gpm on; EPANET refuses such a head curve");
    for (const CurvePoint& p : points) {
      curve.x.push_back(p.flow);
      curve.y.push_back(p.head);
    }
    inp.curves.push_back(std::move(curve));
  }
  notes(InpSection::Valves)
      .push_back("VORTA: each Cv valve is a throttle control valve of " + InpNumber(ValveDiameter) +
                 " in whose loss coefficient K = (144 / 62.4) x 448.831^2 x D^4 / (0.02517 Cv^2) "
                 "gives the "
                 "same loss");
  for (int s = 1; s <= net.NonIoItemCount; ++s) {
    const Equipment& e = model.EquipmentTable[s];
    if (e.EType != TypeValve) continue;
    Link& k = link(e, LinkKind::Valve);
    k.valveKind = ValveKind::TCV;
    // Active leaves the valve to its setting; a valve fixed open would ignore the loss
    // coefficient.
    k.status = LinkStatus::Active;
    k.diameter = ValveDiameter;
    // At 12 in, D is 1 ft and D^4 is 1, so a Cv of 100 gives K of about 1847.
    k.setting = ThrottleLossCoefficient(e.D1, ValveDiameter);
  }

  notes(InpSection::Options)
      .push_back(
          "VORTA: SPECIFIC GRAVITY = density / (144 x 0.4333), so that EPANET's pressures are "
          "VORTA's; VISCOSITY gives the Reynolds numbers of VORTA's pipe law");
  notes(InpSection::Options)
      .push_back(std::string(NoteMark) + " " + NoteLiquid + " " + Quoted(model.LiquidName));
  Options& o = inp.options;
  o.flowUnits = FlowUnits::GPM;
  o.headloss = HeadlossFormula::DarcyWeisbach;
  // Density 62.4 gives 62.4 / 62.3952 = 1.00008, not exactly 1, because EPANET's 0.4333 is itself
  // rounded.
  o.specificGravity = SpecificGravityOf(density);
  o.viscosity = RelativeViscosityOf(density, model.LiquidViscosity);
  o.accuracy = ExportAccuracy;
  o.headError = ExportHeadError;
  o.flowChange = ExportFlowChange;
  o.trials = 1000;
  // A run still unbalanced after its trials stops instead of going on with unbalanced results.
  o.unbalancedContinue = false;

  notes(InpSection::Report)
      .push_back("VORTA: every node and every link, as vorta solve reports them");
  inp.report = {{0, "NODES ALL"}, {0, "LINKS ALL"}};
  // Indexed again, since the links and curves were added after the first time.
  IndexNames(inp);
  file.text = WriteInpText(inp, layout);
  return {};
}

}  // namespace vorta::epanet
