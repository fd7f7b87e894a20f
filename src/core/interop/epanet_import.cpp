#include "core/interop/epanet_import.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>

#include "core/interop/epanet_export.h"
#include "core/interop/epanet_units.h"
#include "core/interop/inp_notes.h"
#include "core/interop/pump_curve_conversion.h"
#include "core/network/file_unit_names.h"
#include "core/network/inp_errors.h"
#include "core/network/inp_reader.h"
#include "core/network/inp_sections.h"
#include "core/network/inp_values.h"

namespace vorta::epanet {
namespace {

// Stops the import with the problem; caught once, in ImportEpanet.
struct ImportFailure {
  Status problem;
};

// Every reason a file cannot become a model, gathered in one run; the size first.
struct ImportRefusals {
  std::vector<Status> problems;
};

[[noreturn]] void Fail(long line, const std::string& text) {
  throw ImportFailure{ImportRefusal(line, text)};
}

// The units a file's numbers are in, as factors to VORTA's.
struct FileUnits {
  double flowToGpm = 1;
  double lengthToFeet = 1;  // lengths, elevations, heads
  double diameterToInches = 1;
  double roughnessToFeet = 0.001;  // D-W roughness: millifeet, or mm in SI units
  bool si = false;
};

bool UnitsNamed(const std::string& name, FileUnits& u) {
  // Flow units per cubic foot per second, as EPANET defines them.
  const std::map<std::string, std::pair<double, bool>> perCfs = {
      {"CFS", {1, false}},       {"GPM", {GpmPerCfs, false}}, {"MGD", {0.64632, false}},
      {"IMGD", {0.5382, false}}, {"AFD", {1.9837, false}},    {"LPS", {28.317, true}},
      {"LPM", {1699.0, true}},   {"MLD", {2.4466, true}},     {"CMH", {101.94, true}},
      {"CMD", {2446.6, true}},   {"CMS", {0.028317, true}},   {"SI", {28.317, true}}};
  const auto it = perCfs.find(name);
  if (it == perCfs.end()) return false;
  u.flowToGpm = name == "GPM" ? 1 : GpmPerCfs / it->second.first;
  u.si = it->second.second;
  u.lengthToFeet = u.si ? FeetPerMetre : 1;
  u.diameterToInches = u.si ? InchesPerMillimetre : 1;
  u.roughnessToFeet = u.si ? FeetPerMetre / 1000 : 0.001;
  return true;
}

struct FileNode {
  std::string id;
  int line = 0;
  std::string section;
  int kind = 0;                // 0 junction, 1 reservoir, 2 tank
  double elevation = 0;        // ft (junction); the held node's elevation (reservoir, tank)
  double demand = 0;           // gpm
  bool demandsListed = false;  // [DEMANDS] has replaced the junction's own demand
  double pressure = 0;         // psig held at a reservoir or tank
  std::string ioName;          // the inlet/outlet's name, from a note
  std::string outside;         // the outside name, from a note
  std::string name;            // the VORTA name
};

// A link as gathered from the file. The values depend on the type: a pipe has diameter [in],
// length [ft] and roughness over diameter; a valve has its Cv in d1; a pump has the four fitted
// values and in d5 the rated flow. Ends hold file IDs, not VORTA names.
struct FileLink {
  std::string id;
  int line = 0;
  std::string section;
  int type = 0;  // TypePipe, TypePump, TypeValve
  std::string n1, n2;
  bool closed = false;
  double d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0;
  std::string name;
};

// Points and rated flow stay unconverted until a pump or a valve uses the curve, because the same
// section serves both.
struct Curve {
  int line = 0;
  std::vector<CurvePoint> points;  // in the file's units
  double rated = 0;                // from a VORTA PUMP note, 0 if none
};

// The words of a note (a comment's text), split as EPANET splits a line.
std::vector<std::string> InpTokens(std::string_view text) {
  InpWords w;
  SplitInpLine(text, w);
  std::vector<std::string> tokens;
  for (int i = 0; i < w.count; ++i) tokens.emplace_back(w.word[static_cast<std::size_t>(i)]);
  return tokens;
}

bool InpNumberValue(const std::string& token, double& value) {
  return !token.empty() && InpNumberOf(token, value);
}

// `v` rounded to `digits` significant digits.
double Rounded(double v, int digits) {
  // The logarithm below has no finite value for these.
  if (v == 0 || !std::isfinite(v)) return v;
  // For 123.456 and 4 digits: floor(log10) is 2, the scale 10^(4 - 1 - 2) = 10, so 1234.56 rounds
  // to 1235 and comes back as 123.5.
  const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(std::fabs(v))));
  return std::round(v * scale) / scale;
}

// IDs and values are echoed cut (core/network/inp_errors.h): a file's megabyte-long ID must not
// become a megabyte of message.
std::string Element(const std::string& section, const std::string& id) {
  return "[" + section + "] " + EchoedText(id) + ": ";
}

// At most 20 names, each cut, then how many more.
std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  std::size_t shown = 0;
  for (const std::string& n : names) {
    if (shown == 20) return s + " and " + std::to_string(names.size() - shown) + " more";
    s += (s.empty() ? "" : ", ") + EchoedText(n);
    ++shown;
  }
  return s;
}

// A name VORTA's model file can hold: no double quote, no control character.
bool HoldableName(const std::string& name) {
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || u < ' ' || u == 127) return false;
  }
  return true;
}

// A name of at most 10 characters not in `used`: the file's ID when it fits, otherwise its
// first four and last five characters around "~", or a prefix and a number when that is taken.
std::string ShortName(const std::string& id, std::set<std::string>& used) {
  // RESERVOIR-NORTH becomes RESE~NORTH, exactly 10 characters.
  std::string name = id.size() <= static_cast<std::size_t>(MaxNameLength)
                         ? id
                         : id.substr(0, 4) + "~" + id.substr(id.size() - 5);
  // If that is taken too, the start of the ID gets a number: RESERVOI~1, then ~2. The start is cut
  // shorter as the number grows, so the result stays within the limit. The name chosen is entered
  // in `used` before it is returned, so a second call cannot give it again.
  for (int n = 1; used.contains(name); ++n) {
    const std::string tail = "~" + std::to_string(n);
    name = id.substr(0, MaxNameLength - tail.size()) + tail;
  }
  used.insert(name);
  return name;
}

// How much more a smooth pipe loses than `formula` (H-W or C-M) gives at the match velocity,
// as a share: f of Swamee-Jain with no roughness against the formula's f.
double SmoothLossExcess(const std::string& formula, double coefficient, double diameter,
                        double viscosity) {
  const double v = RoughnessMatchVelocity;
  const double q = v * std::numbers::pi * diameter * diameter / 4;
  const double slope =
      formula == "H-W"
          ? 4.727 * std::pow(q, 1.852) / (std::pow(coefficient, 1.852) * std::pow(diameter, 4.871))
          : 4.66 * coefficient * coefficient * q * q / std::pow(diameter, 5.33);
  const double f = slope * 2 * 32.2 * diameter / (v * v);
  const double reynolds = v * diameter / viscosity;
  const double smooth = 0.25 / std::pow(std::log10(5.74 / std::pow(reynolds, 0.9)), 2);
  return f > 0 ? smooth / f - 1 : 0;
}

class Importer {
 public:
  Importer(const ImportSettings& settings, ImportedNetwork& out) : settings_(settings), out_(out) {}

  // The reasons found so far that the file cannot become a model, each about an element whose
  // own data are whole, so that reading goes on and the next reason is found too.
  std::vector<Status> refusals_;
  std::set<std::string> refusedLinks_;  // links refused and left out
  int unmatched_ = 0;                   // converted pipes that lose less than a smooth pipe
  double worstExcess_ = 0;              // the largest share by which such a smooth pipe loses more
  void Refuse(long line, const std::string& text) {
    refusals_.push_back(ImportRefusal(line, text));
  }

  // Every reason found before a fault that stops the reading comes with it.
  std::vector<Status> RefusalsWith(const Status& last) const {
    std::vector<Status> all = refusals_;
    all.push_back(last);
    return all;
  }

  void Run(std::string_view text) {
    // The file as EPANET reads it; what EPANET refuses stops here with its first fault.
    read_ = ReadInpText(text, InpReadOptions{.checkNetwork = false});
    if (!read_.file) Fail(0, read_.file.text);
    if (!read_.errors.empty()) {
      Status first = read_.errors.front();
      const long line = first.line;
      first.line = 0;
      Fail(line, InpErrorText(first));
    }
    ScanNotes(text);
    ReadOptions();
    ReadCurves();
    ReadNodes();
    ReadLinks();
    CheckOtherSections();
    Build();
    ReadCoordinates();
  }

 private:
  const Network& Net() const { return read_.network; }
  int NodeLine(std::size_t i) const { return static_cast<int>(read_.nodeLines[i]); }
  int LinkLine(std::size_t k) const { return static_cast<int>(read_.linkLines[k]); }

  // What the Network does not hold and the conversion needs: the [OPTIONS] lines of HEADLOSS
  // and of a PDA demand model, the ;VORTA LIQUID note, and the first lines of [EMITTERS] and
  // [LEAKAGE].
  void ScanNotes(std::string_view text) {
    InpLineCursor lines(text);
    std::string_view line;
    InpWords w;
    vorta::InpSection section = vorta::InpSection::None;
    while (lines.Next(line)) {
      SplitInpLine(line, w);
      if (w.count > 0 && w.word[0].starts_with('[')) {
        section = InpSectionOfHeader(w.word[0]);
        if (section == vorta::InpSection::End) break;
        continue;
      }
      const int number = static_cast<int>(lines.Number());
      if (section == vorta::InpSection::Options) {
        if (w.count == 0) {
          InpWords note;
          SplitInpLine(w.comment, note);
          if (note.count >= 3 && note.word[0] == NoteMark && note.word[1] == NoteLiquid) {
            liquidName_ = std::string(note.word[2].substr(0, MaxNameLength));
            out_.liquidLine = number;
          }
          continue;
        }
        if (InpMatch(w.word[0], "HEADL") && w.count > 1) headlossLine_ = number;
        if (InpMatch(w.word[0], "DEMAND") && w.count > 2 && InpMatch(w.word[1], "MODEL") &&
            InpMatch(w.word[2], "PDA"))
          pdaLines_.push_back(number);
      } else if (w.count > 0 && (section == vorta::InpSection::Emitters ||
                                 section == vorta::InpSection::Leakage)) {
        const bool emitters = section == vorta::InpSection::Emitters;
        auto& first = emitters ? firstEmitter_ : firstLeakage_;
        if (first.first == 0) first = {number, std::string(w.word[0])};
      }
    }
  }

  void ReadOptions() {
    const Options& o = Net().options;
    UnitsNamed(FlowUnitsKeyword(o.flowUnits), units_);
    static constexpr const char* formulas[] = {"H-W", "D-W", "C-M"};
    headloss_ = formulas[static_cast<int>(o.headloss)];
    specificGravity_ = o.specificGravity;
    relativeViscosity_ = o.viscosity;
    demandMultiplier_ = o.demandMultiplier;
    for (int line : pdaLines_)
      out_.warnings.push_back("LINE " + std::to_string(line) +
                              ": [OPTIONS] DEMAND: PDA ignored: VORTA's demands are fixed flows "
                              "(DDA)");
  }

  // The first multiplier of a pattern (kNone: the default pattern, 1 when there is none).
  double FirstMultiplier(ElementId pattern) const {
    if (pattern == kNone) {
      const std::string& def =
          Net().options.defaultPattern.empty() ? std::string("1") : Net().options.defaultPattern;
      pattern = FindPattern(Net(), def);
      if (pattern == kNone) return 1;
    }
    const std::vector<double>& m = Net().patterns[static_cast<std::size_t>(pattern)].multipliers;
    return m.empty() ? 1 : m.front();
  }

  void ReadCurves() {
    for (std::size_t c = 0; c < Net().curves.size(); ++c) {
      const vorta::Curve& in = Net().curves[c];
      Curve& curve = curves_[in.name];
      curve.line = static_cast<int>(read_.curveLines[c]);
      for (std::size_t i = 0; i < in.x.size(); ++i) curve.points.push_back({in.x[i], in.y[i]});
      // ";PUMP: PUMP1 VORTA PUMP "PUMP1" RATED 600" before the curve's points.
      InpWords note;
      SplitInpLine(in.comment, note);
      double rated = 0;
      for (int k = 0; k + 4 < note.count; ++k)
        if (note.word[static_cast<std::size_t>(k)] == NoteMark &&
            note.word[static_cast<std::size_t>(k) + 1] == NotePump &&
            note.word[static_cast<std::size_t>(k) + 3] == "RATED" &&
            note.word[static_cast<std::size_t>(k) + 2] == in.name &&
            InpNumberValue(std::string(note.word[static_cast<std::size_t>(k) + 4]), rated))
          curve.rated = rated;
    }
  }

  void AddNode(const FileNode& n) {
    nodeIndex_[n.id] = nodes_.size();
    nodes_.push_back(n);
  }

  void ReadNodes() {
    const double density = DensityOf(specificGravity_);
    const Network& net = Net();
    for (std::size_t i = 0; i < net.nodes.size(); ++i) {
      const NetworkNode& in = net.nodes[i];
      FileNode n;
      n.id = in.name;
      n.line = NodeLine(i);
      if (in.kind == NodeKind::Junction) {
        n.section = "JUNCTIONS";
        n.kind = 0;
        n.elevation = in.elevation * units_.lengthToFeet;
        // The [DEMANDS] lines replace the junction's own demand, each at its pattern's first
        // multiplier.
        bool first = true;
        for (const Demand& d : in.demands) {
          const double q =
              d.base * FirstMultiplier(d.pattern) * demandMultiplier_ * units_.flowToGpm;
          n.demand = first ? q : n.demand + q;
          first = false;
        }
      } else if (in.kind == NodeKind::Reservoir) {
        n.section = "RESERVOIRS";
        n.kind = 1;
        double head = in.elevation * units_.lengthToFeet;
        if (in.headPattern != kNone) head *= FirstMultiplier(in.headPattern);
        n.elevation = head;
        ReadInOutNote(in.comment, head, density, n);
      } else {
        n.section = "TANKS";
        n.kind = 2;
        const std::string where = Element(n.section, n.id);
        n.elevation = (in.elevation + in.initialLevel) * units_.lengthToFeet;
        const double elevation = in.elevation * units_.lengthToFeet;
        const double level = in.initialLevel * units_.lengthToFeet;
        n.elevation = elevation + level;
        out_.warnings.push_back("LINE " + std::to_string(n.line) + ": " + where +
                                "the tank is held at its initial level (head " +
                                InpNumber(n.elevation) + " ft): VORTA computes one steady state");
      }
      AddNode(n);
    }
  }

  // A reservoir line's ";VORTA INOUT" note, used when it gives the same head.
  void ReadInOutNote(const std::string& comment, double head, double density, FileNode& n) {
    const std::vector<std::string> t = InpTokens(comment);
    if (t.size() < 11 || t[0] != NoteMark || t[1] != NoteInOut || t[3] != "FROM" ||
        t[5] != "ELEVATION" || t[7] != "PRESSURE" || t[9] != "NETFLOW")
      return;
    double elevation = 0, pressure = 0, netFlow = 0;
    if (!InpNumberValue(t[6], elevation) || !InpNumberValue(t[8], pressure) ||
        !InpNumberValue(t[10], netFlow))
      return;
    const double noted = elevation + pressure / PsiPerFoot(density);
    if (units_.si || std::fabs(noted - head) > 1E-9 * std::max(1.0, std::fabs(head))) return;
    n.elevation = elevation;
    n.pressure = pressure;
    n.demand = netFlow;
    n.ioName = t[2];
    n.outside = t[4];
  }

  void ReadLinks() {
    const double density = DensityOf(specificGravity_);
    const Network& net = Net();
    bool pipes = false;
    for (const Link& k : net.links) pipes = pipes || k.kind == LinkKind::Pipe;
    const bool convert = headloss_ != "D-W";
    if (pipes && convert &&
        !(settings_.convertRoughness && (headloss_ == "H-W" || headloss_ == "C-M")))
      Fail(headlossLine_,
           (headlossLine_ ? "[OPTIONS] HEADLOSS " + headloss_ + ": "
                          : std::string("the file gives no HEADLOSS, so EPANET uses H-W: ")) +
               "VORTA computes Darcy-Weisbach friction only; set HEADLOSS D-W in EPANET, with "
               "the pipes' absolute roughness (millifeet, or mm in SI units), and import again, "
               "or import with --convert-roughness (H-W and C-M)");
    if (pipes && convert)
      out_.warnings.push_back("HEADLOSS " + headloss_ + ": each pipe's " +
                              (headloss_ == "H-W" ? "Hazen-Williams C" : "Manning n") +
                              " became the absolute roughness of the same head loss at " +
                              InpNumber(RoughnessMatchVelocity) +
                              " ft/s; at other velocities the losses differ");
    const double viscosity = relativeViscosity_ * WaterViscosity;
    for (std::size_t i = 0; i < net.links.size(); ++i) {
      const Link& in = net.links[i];
      FileLink k;
      k.id = in.name;
      k.line = LinkLine(i);
      k.n1 = net.nodes[static_cast<std::size_t>(in.from)].name;
      k.n2 = net.nodes[static_cast<std::size_t>(in.to)].name;
      k.closed = in.status == LinkStatus::Closed;
      if (in.kind == LinkKind::Pipe) {
        k.section = "PIPES";
        k.type = TypePipe;
        const std::string where = Element(k.section, k.id);
        const double length = in.length * units_.lengthToFeet;
        const double diameter = in.diameter * units_.diameterToInches;
        double roughness = in.roughness;
        if (convert && diameter > 0) {
          const double coefficient = roughness;
          roughness = RoughnessOfSameLoss(headloss_, roughness, diameter / 12, viscosity);
          if (roughness < 0)
            Fail(k.line, where + "the " + headloss_ + " coefficient " + InpNumber(in.roughness) +
                             " must be above 0");
          // A formula that loses less than a smooth pipe has no roughness of the same loss: the
          // pipe becomes a smooth one, which loses more.
          if (roughness == 0) {
            ++unmatched_;
            worstExcess_ = std::max(
                worstExcess_, SmoothLossExcess(headloss_, coefficient, diameter / 12, viscosity));
          }
        } else {
          roughness *= units_.roughnessToFeet;
        }
        if (in.minorLoss != 0)
          Refuse(k.line, where + "a minor loss coefficient (" + InpNumber(in.minorLoss) +
                             ") is not part of VORTA's pipe: add the fittings' equivalent length "
                             "to the pipe's length and set the minor loss to 0");
        if (in.checkValve)
          Refuse(k.line, where +
                             "a pipe with a check valve (CV) cannot be represented: VORTA's pipes "
                             "carry flow both ways");
        k.d1 = diameter;
        k.d2 = length;
        k.d3 = roughness / diameter;
      } else if (in.kind == LinkKind::Pump) {
        k.section = "PUMPS";
        k.type = TypePump;
        const std::string where = Element(k.section, k.id);
        if (in.power > 0) {
          Refuse(k.line, where +
                             "a constant-power pump cannot be represented: VORTA's pumps follow a "
                             "head curve; give the pump a HEAD curve");
          refusedLinks_.insert(k.id);
          continue;
        }
        if (in.speedPattern != kNone)
          out_.warnings.push_back("LINE " + std::to_string(k.line) + ": " + where +
                                  "its speed pattern is ignored: one steady state is computed");
        if (in.headCurve == kNone) Fail(k.line, where + "the pump needs HEAD with a curve ID");
        if (!k.closed) {
          if (in.speed <= 0) {
            Refuse(k.line, where + "a pump at speed 0 passes nothing: leave it out");
            refusedLinks_.insert(k.id);
            continue;
          }
          PumpFromCurve(k, net.curves[static_cast<std::size_t>(in.headCurve)].name, in.speed,
                        density, k.line, where);
        }
      } else {
        k.section = "VALVES";
        k.type = TypeValve;
        const std::string where = Element(k.section, k.id);
        const double diameter = in.diameter * units_.diameterToInches;
        switch (in.valveKind) {
          case ValveKind::TCV:
            if (diameter <= 0 || in.setting <= 0)
              Fail(k.line, where +
                               "a TCV needs a diameter and a loss coefficient above 0 to have a "
                               "Cv");
            // Twelve digits: a Cv written by vorta export comes back as typed, not one bit off.
            k.d1 = Rounded(CvOfThrottle(in.setting, diameter), 12);
            break;
          case ValveKind::GPV:
            if (in.valveCurve == kNone) Fail(k.line, where + "a GPV needs its head-loss curve");
            k.d1 = CvOfLossCurve(net.curves[static_cast<std::size_t>(in.valveCurve)].name, k.line,
                                 where);
            break;
          case ValveKind::PCV:
            Refuse(k.line, where +
                               "a PCV sets its loss by how far it is open, which VORTA's valves "
                               "(a fixed Cv) cannot do; replace it by a TCV or a GPV");
            refusedLinks_.insert(k.id);
            continue;
          default: {
            static constexpr const char* names[] = {"PRV", "PSV", "PBV", "FCV"};
            Refuse(k.line, where + "a " + names[static_cast<int>(in.valveKind)] +
                               " holds a pressure or a flow, which VORTA's valves (a fixed Cv) "
                               "cannot do; replace it by a TCV or a GPV");
            refusedLinks_.insert(k.id);
            continue;
          }
        }
      }
      links_.push_back(std::move(k));
    }
    if (unmatched_ > 0)
      out_.warnings.push_back(
          "HEADLOSS " + headloss_ + ": " + std::to_string(unmatched_) +
          (unmatched_ == 1 ? " pipe loses" : " pipes lose") + " less by " +
          (headloss_ == "H-W" ? "Hazen-Williams" : "Manning") + " than a smooth pipe at " +
          InpNumber(RoughnessMatchVelocity) + " ft/s, so no roughness matches: " +
          (unmatched_ == 1 ? "it became a smooth pipe" : "they became smooth pipes") +
          " (roughness 0), whose loss there is up to " +
          InpNumber(std::ceil(worstExcess_ * 1000) / 10) + " % more");
  }

  // Input: a pump's head curve. Output: the pump's data values and a warning with the fit.
  void PumpFromCurve(FileLink& k, const std::string& curveId, double speed, double density,
                     int line, const std::string& where) {
    const auto it = curves_.find(curveId);
    if (it == curves_.end())
      Fail(line, where + "curve " + EchoedText(curveId) + " is not in [CURVES]");
    const Curve& curve = it->second;
    std::vector<CurvePoint> points;
    for (const CurvePoint& p : curve.points)
      points.push_back(
          {p.flow * units_.flowToGpm * speed, p.head * units_.lengthToFeet * speed * speed});
    double rated = 0;
    std::vector<CurvePoint> followed;  // the curve EPANET follows
    const std::size_t n = points.size();
    if (n == 1 || (n == 3 && points[0].flow == 0)) {
      followed = n == 1 ? PowerFunctionCurve(1.33334 * points[0].head, points[0].flow,
                                             points[0].head, 2 * points[0].flow, 0)
                        : PowerFunctionCurve(points[0].head, points[1].flow, points[1].head,
                                             points[2].flow, points[2].head);
      rated = n == 1 ? points[0].flow : points[1].flow;
      if (followed.empty())
        Fail(curve.line, Element("CURVES", curveId) +
                             "EPANET itself refuses this pump curve (error 227): its heads must "
                             "fall and its flows rise");
    } else {
      bool falls = true;
      for (std::size_t i = 1; i < n; ++i) {
        if (points[i].flow <= points[i - 1].flow)
          Fail(curve.line,
               Element("CURVES", curveId) + "a pump curve's flows must rise from point to point");
        falls = falls && points[i].head < points[i - 1].head;
      }
      // EPANET refuses such a curve (error 227); vorta export writes one for a cubic that
      // rises, and the fit takes it as it is.
      if (!falls)
        out_.warnings.push_back("LINE " + std::to_string(curve.line) + ": " +
                                Element("CURVES", curveId) +
                                "the head does not fall all along the curve, which EPANET "
                                "refuses (error 227); VORTA fits it as it is");
      followed = points;
      const double noted = curve.rated * speed * units_.flowToGpm;
      rated = noted > 0 && n > 1 && std::fabs(points[1].flow - 0.1 * noted) <= 1E-9 * noted
                  ? noted
                  : points.back().flow / 1.5;
    }
    if (rated <= 0) Fail(curve.line, Element("CURVES", curveId) + "the curve has no flow above 0");
    const FittedPump fit = FitPumpCurve(followed, rated, density);
    // Ten significant digits are far finer than any fit, and give a curve sampled from round
    // pressures back as those pressures.
    k.d1 = Rounded(fit.d1, 10), k.d2 = Rounded(fit.d2, 10), k.d3 = Rounded(fit.d3, 10);
    k.d4 = Rounded(fit.d4, 10);
    k.d5 = fit.d5;
    out_.warnings.push_back("LINE " + std::to_string(line) + ": " + where + "head curve " +
                            EchoedText(curveId) + " fitted by VORTA's cubic, worst head error " +
                            InpNumber(std::round(fit.worstError * 1000) / 1000) + " ft");
  }

  // Input: a GPV's head-loss curve. Output: the Cv of the quadratic loss it follows.
  double CvOfLossCurve(const std::string& curveId, int line, const std::string& where) {
    const auto it = curves_.find(curveId);
    if (it == curves_.end())
      Fail(line, where + "curve " + EchoedText(curveId) + " is not in [CURVES]");
    // Least squares of loss = a q^2 over the points; the curve must stay within 2 % of the
    // largest loss of that parabola.
    double sxy = 0, sxx = 0, largest = 0;
    for (const CurvePoint& p : it->second.points) {
      const double q = p.flow * units_.flowToGpm, h = p.head * units_.lengthToFeet;
      sxy += h * q * q;
      sxx += q * q * q * q;
      largest = std::max(largest, std::fabs(h));
    }
    const double a = sxx > 0 ? sxy / sxx : 0;
    // EPANET follows the curve in straight lines between its points: each point and each
    // halfway flow must lie on the parabola.
    bool quadratic = a > 0;
    const std::vector<CurvePoint>& points = it->second.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double q = points[i].flow * units_.flowToGpm, h = points[i].head * units_.lengthToFeet;
      quadratic = quadratic && std::fabs(a * q * q - h) <= 0.02 * largest;
      if (i + 1 == points.size()) break;
      const double q2 = points[i + 1].flow * units_.flowToGpm;
      const double h2 = points[i + 1].head * units_.lengthToFeet;
      const double mid = 0.5 * (q + q2);
      quadratic = quadratic && std::fabs(a * mid * mid - 0.5 * (h + h2)) <= 0.02 * largest;
    }
    if (!quadratic)
      Fail(line, where + "its head-loss curve " + EchoedText(curveId) +
                     " is not a loss in proportion to the square of the flow, the only law "
                     "a valve of fixed Cv follows");
    return std::sqrt(ValveFeetPerGpm2 / a);
  }

  void CheckOtherSections() {
    if (!Net().controls.empty())
      out_.warnings.push_back("[CONTROLS] ignored: one steady state is computed");
    if (!Net().rules.empty())
      out_.warnings.push_back("[RULES] ignored: one steady state is computed");
    for (const auto* first : {&firstEmitter_, &firstLeakage_})
      if (first->first != 0)
        Refuse(first->first,
               std::string(first == &firstEmitter_ ? "[EMITTERS] " : "[LEAKAGE] ") +
                   EchoedText(first->second) +
                   ": flow that depends on pressure cannot be represented; remove the "
                   "section and import again");
  }

  void Build() {
    // Closed links are left out.
    std::vector<FileLink> kept;
    for (FileLink& k : links_) {
      if (k.closed)
        out_.warnings.push_back("LINE " + std::to_string(k.line) + ": " + Element(k.section, k.id) +
                                "closed, left out");
      else
        kept.push_back(k);
    }
    int held = 0;
    for (const FileNode& n : nodes_) held += n.kind != 0;
    const int items = static_cast<int>(kept.size()) + held;
    const int nodeCount = static_cast<int>(nodes_.size());
    if (nodeCount == 0) Fail(0, "the file holds no junction, reservoir or tank: nothing to import");
    // The size comes first: no other change makes a network too large for the tables fit.
    // The items counted are those the file holds, the ones refused above included.
    const int counted = items + static_cast<int>(refusedLinks_.size());
    if (counted > MaxEquipment || nodeCount > MaxNodes)
      refusals_.insert(
          refusals_.begin(),
          ImportRefusal(0, "the network has " + std::to_string(counted) +
                               " items (pipes, pumps and valves, and one inlet/outlet "
                               "for each reservoir and tank) and " +
                               std::to_string(nodeCount) + " nodes; VORTA holds at most " +
                               std::to_string(MaxEquipment) + " items and " +
                               std::to_string(MaxNodes) + " nodes"));

    std::vector<std::string> unholdable, tooLong;
    for (const FileNode& n : nodes_) {
      if (!HoldableName(n.id))
        unholdable.push_back(n.id);
      else if (n.id.size() > static_cast<std::size_t>(MaxNameLength))
        tooLong.push_back(n.id);
    }
    for (const FileLink& k : kept) {
      if (!HoldableName(k.id))
        unholdable.push_back(k.id);
      else if (k.id.size() > static_cast<std::size_t>(MaxNameLength))
        tooLong.push_back(k.id);
    }
    if (!unholdable.empty())
      Refuse(0,
             "IDs with a double quote or a control character cannot be names in a VORTA "
             "model: " +
                 Joined(unholdable));
    if (!tooLong.empty() && !settings_.rename)
      Refuse(0, "IDs longer than " + std::to_string(MaxNameLength) + " characters: " +
                    Joined(tooLong) + "; --rename shortens them and prints the new names");
    if (!refusals_.empty()) throw ImportRefusals{refusals_};

    // Node names, then item names (links, then the inlets/outlets), each its own name space.
    std::set<std::string> nodeNames, itemNames;
    for (const FileNode& n : nodes_)
      if (n.id.size() <= static_cast<std::size_t>(MaxNameLength)) nodeNames.insert(n.id);
    for (FileNode& n : nodes_) {
      n.name = n.id.size() <= static_cast<std::size_t>(MaxNameLength) ? n.id
                                                                      : ShortName(n.id, nodeNames);
      if (n.name != n.id) out_.renamed.push_back({n.id, n.name});
    }
    for (const FileLink& k : kept)
      if (k.id.size() <= static_cast<std::size_t>(MaxNameLength)) itemNames.insert(k.id);
    for (FileLink& k : kept) {
      k.name = k.id.size() <= static_cast<std::size_t>(MaxNameLength) ? k.id
                                                                      : ShortName(k.id, itemNames);
      if (k.name != k.id) out_.renamed.push_back({k.id, k.name});
    }
    std::map<std::string, std::string> nodeName;
    for (const FileNode& n : nodes_) nodeName[n.id] = n.name;
    const std::string outside = nodeNames.contains("OUTSIDE") ? "" : "OUTSIDE";

    NetworkModel& m = out_.model;
    m = NetworkModel{};
    const double density = DensityOf(specificGravity_);
    m.LiquidDensity = density;
    const double relative = relativeViscosity_;
    m.LiquidViscosity = ViscosityOf(density, relative);
    m.LiquidName = !liquidName_.empty()                     ? liquidName_
                   : specificGravity_ == 1 && relative == 1 ? "WATER"
                                                            : "LIQUID";
    m.LiquidEntered = 1;
    auto add = [&m](const Equipment& e) {
      AppendEquipment(m, e);
      ++*TypeCounter(m, e.EType);
    };
    for (const FileLink& k : kept) {
      Equipment e;
      e.EName = k.name;
      e.EType = k.type;
      e.UpNode = nodeName[k.n1];
      e.DnNode = nodeName[k.n2];
      e.D1 = k.d1, e.D2 = k.d2, e.D3 = k.d3, e.D4 = k.d4, e.D5 = k.d5;
      add(e);
      out_.equipmentLines.push_back(k.line);
    }
    for (const FileNode& n : nodes_) {
      if (n.kind == 0) continue;
      Equipment e;
      e.EType = TypeInOut;
      std::string base = !n.ioName.empty() ? n.ioName : n.name;
      if (itemNames.contains(base) || base.size() > static_cast<std::size_t>(MaxNameLength) ||
          !HoldableName(base)) {
        const bool taken = itemNames.contains(base);
        const std::string wanted = base;
        base = ShortName(base.substr(0, MaxNameLength) + "~", itemNames);
        // Said as --rename says its names: the model's item is not called what the file calls
        // the node.
        if (taken)
          out_.warnings.push_back(Element(n.section, n.id) + "its inlet/outlet is named " + base +
                                  ", since " + wanted + " is also the ID of a link");
      } else {
        itemNames.insert(base);
      }
      e.EName = base;
      e.UpNode = !n.ioName.empty() ? n.outside : outside;
      e.DnNode = n.name;
      e.D1 = n.pressure;
      add(e);
      out_.equipmentLines.push_back(n.line);
    }
    for (const FileNode& n : nodes_) {
      Node node;
      node.NodeName = n.name;
      node.NodeElev = n.elevation;
      node.NetFlow = n.demand;
      AppendNode(m, node);
      out_.nodeLines.push_back(n.line);
    }
  }

  void ReadCoordinates() {
    const Network& net = Net();
    for (std::size_t i = 0; i < net.nodes.size(); ++i) {
      const NetworkNode& n = net.nodes[i];
      if (!n.hasCoordinates) continue;
      out_.layout.push_back({nodes_[nodeIndex_.at(n.name)].name, InpNumber(n.x), InpNumber(n.y)});
    }
  }

  const ImportSettings& settings_;
  ImportedNetwork& out_;
  InpReadResult read_;
  FileUnits units_;
  std::string headloss_;
  int headlossLine_ = 0;
  std::vector<int> pdaLines_;
  std::pair<int, std::string> firstEmitter_{0, ""}, firstLeakage_{0, ""};
  double specificGravity_ = 1;
  double relativeViscosity_ = 1;
  double demandMultiplier_ = 1;
  std::string liquidName_;
  std::map<std::string, Curve> curves_;
  std::vector<FileNode> nodes_;
  std::map<std::string, std::size_t> nodeIndex_;
  std::vector<FileLink> links_;
};

}  // namespace

double RoughnessOfSameLoss(const std::string& formula, double coefficient, double diameter,
                           double viscosity) {
  if (!(coefficient > 0)) return -1;
  const double v = RoughnessMatchVelocity;
  const double q = v * std::numbers::pi * diameter * diameter / 4;  // ft^3/s
  // Head loss per foot by EPANET's formulas (q ft^3/s, d ft).
  const double slope =
      formula == "H-W"
          ? 4.727 * std::pow(q, 1.852) / (std::pow(coefficient, 1.852) * std::pow(diameter, 4.871))
          : 4.66 * coefficient * coefficient * q * q / std::pow(diameter, 5.33);
  // The Darcy factor of that loss, hL / L = f v^2 / (2 g D), and the roughness Swamee-Jain
  // gives it: f = 0.25 / log10(e / (3.7 D) + 5.74 / Re^0.9)^2.
  const double f = slope * 2 * 32.2 * diameter / (v * v);
  const double reynolds = v * diameter / viscosity;
  const double e =
      3.7 * diameter * (std::pow(10.0, -0.5 / std::sqrt(f)) - 5.74 / std::pow(reynolds, 0.9));
  return std::max(0.0, e);
}

Status ImportRefusal(long line, std::string text) {
  Status refusal{.code = StatusCode::NotImportable, .text = std::move(text)};
  refusal.line = line;
  return refusal;
}

std::vector<Status> ImportEpanetProblems(std::string_view text, const ImportSettings& settings,
                                         ImportedNetwork& network) {
  auto result = std::make_unique<ImportedNetwork>();
  Importer importer(settings, *result);
  try {
    importer.Run(text);
  } catch (const ImportFailure& f) {
    return importer.RefusalsWith(f.problem);
  } catch (const ImportRefusals& r) { return r.problems; }
  network = std::move(*result);
  return {};
}

Status ImportEpanet(std::string_view text, const ImportSettings& settings,
                    ImportedNetwork& network) {
  std::vector<Status> problems = ImportEpanetProblems(text, settings, network);
  if (problems.empty()) return {};
  return std::move(problems.front());
}

}  // namespace vorta::epanet
