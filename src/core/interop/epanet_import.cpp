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
#include "core/network/inp_errors.h"

namespace vorta::epanet {
namespace {

// Stops the import with the problem; caught once, in ImportEpanet.
struct ImportFailure {
  InpProblem problem;
};

// Every reason a file cannot become a model, gathered in one run; the size first.
struct ImportRefusals {
  std::vector<InpProblem> problems;
};

[[noreturn]] void Fail(int line, const std::string& text) { throw ImportFailure{{line, text}}; }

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

struct Curve {
  int line = 0;
  std::vector<CurvePoint> points;  // in the file's units
  double rated = 0;                // from a VORTA PUMP note, 0 if none
};

FileNode NewNode(const InpLine& l, const char* section, int kind) {
  FileNode n;
  n.id = l.tokens[0];
  n.line = l.number;
  n.section = section;
  n.kind = kind;
  return n;
}

FileLink NewLink(const InpLine& l, const char* section, int type) {
  FileLink k;
  k.id = l.tokens[0];
  k.line = l.number;
  k.section = section;
  k.type = type;
  return k;
}

// `v` rounded to `digits` significant digits.
double Rounded(double v, int digits) {
  if (v == 0 || !std::isfinite(v)) return v;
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
  std::string name = id.size() <= static_cast<std::size_t>(MaxNameLength)
                         ? id
                         : id.substr(0, 4) + "~" + id.substr(id.size() - 5);
  for (int n = 1; used.contains(name); ++n) {
    const std::string tail = "~" + std::to_string(n);
    name = id.substr(0, MaxNameLength - tail.size()) + tail;
  }
  used.insert(name);
  return name;
}

class Importer {
 public:
  Importer(const ImportSettings& settings, ImportedNetwork& out) : settings_(settings), out_(out) {}

  // The reasons found so far that the file cannot become a model, each about an element whose
  // own data are whole, so that reading goes on and the next reason is found too.
  std::vector<InpProblem> refusals_;
  std::set<std::string> refusedLinks_;  // links refused and left out
  void Refuse(int line, const std::string& text) { refusals_.push_back({line, text}); }

  // Every reason found before a fault that stops the reading comes with it.
  std::vector<InpProblem> RefusalsWith(const InpProblem& last) const {
    std::vector<InpProblem> all = refusals_;
    all.push_back(last);
    return all;
  }

  void Run(std::string_view text) {
    InpProblem problem;
    if (!ReadInpSections(text, sections_, problem)) Fail(problem.line, problem.text);
    ReadOptions();
    ReadPatterns();
    ReadCurves();
    ReadNodes();
    ReadDemands();
    ReadLinks();
    ReadStatus();
    CheckOtherSections();
    Build();
    ReadCoordinates();
  }

 private:
  std::vector<const InpLine*> Lines(const std::string& section) const {
    std::vector<const InpLine*> lines;
    for (const InpSection& s : sections_)
      if (s.name == section)
        for (const InpLine& l : s.lines)
          if (!l.tokens.empty()) lines.push_back(&l);
    return lines;
  }
  std::vector<const InpLine*> AllLines(const std::string& section) const {
    std::vector<const InpLine*> lines;
    for (const InpSection& s : sections_)
      if (s.name == section)
        for (const InpLine& l : s.lines) lines.push_back(&l);
    return lines;
  }

  double Number(const InpLine& l, std::size_t k, const std::string& where,
                const std::string& what) {
    double v = 0;
    if (!InpNumberValue(l.tokens[k], v))
      Fail(l.number, where + what + " \"" + EchoedText(l.tokens[k]) + "\" is not a number");
    return v;
  }
  void Need(const InpLine& l, std::size_t n, const std::string& where, const std::string& columns) {
    if (l.tokens.size() < n) Fail(l.number, where + "the line is cut short: it needs " + columns);
  }

  void ReadOptions() {
    bool headlossGiven = false;
    for (const InpLine* l : AllLines("OPTIONS")) {
      if (l->tokens.empty()) {
        const std::vector<std::string> note = InpTokens(l->comment);
        if (note.size() >= 3 && note[0] == NoteMark && note[1] == NoteLiquid) {
          liquidName_ = note[2].substr(0, MaxNameLength);
          out_.liquidLine = l->number;
        }
        continue;
      }
      const std::string key = UpperAscii(l->tokens[0]);
      const std::string second = l->tokens.size() > 1 ? UpperAscii(l->tokens[1]) : "";
      const std::string where = "[OPTIONS] " + key + ": ";
      if (key == "UNITS") {
        Need(*l, 2, where, "a flow unit");
        if (!UnitsNamed(second, units_))
          Fail(l->number,
               where + "unknown flow unit " + EchoedText(l->tokens[1]) +
                   " (EPANET's are CFS, GPM, MGD, IMGD, AFD, LPS, LPM, MLD, CMH, CMD, CMS)");
      } else if (key == "HEADLOSS") {
        Need(*l, 2, where, "a formula");
        headlossGiven = true;
        headlossLine_ = l->number;
        headloss_ = second;
      } else if (key == "SPECIFIC" && second == "GRAVITY") {
        Need(*l, 3, where, "a value");
        specificGravity_ = Number(*l, 2, "[OPTIONS] SPECIFIC GRAVITY: ", "the value");
        if (specificGravity_ <= 0) Fail(l->number, "[OPTIONS] SPECIFIC GRAVITY: must be above 0");
      } else if (key == "VISCOSITY") {
        Need(*l, 2, where, "a value");
        viscosity_ = Number(*l, 1, where, "the value");
        if (viscosity_ <= 0) Fail(l->number, where + "must be above 0");
      } else if (key == "PATTERN") {
        Need(*l, 2, where, "a pattern ID");
        defaultPattern_ = l->tokens[1];
      } else if (key == "DEMAND" && second == "MODEL") {
        if (l->tokens.size() > 2 && UpperAscii(l->tokens[2]) == "PDA")
          out_.warnings.push_back("LINE " + std::to_string(l->number) + ": " + where +
                                  "PDA ignored: VORTA's demands are fixed flows (DDA)");
      } else if (key == "DEMAND" && second == "MULTIPLIER") {
        Need(*l, 3, where, "a value");
        demandMultiplier_ = Number(*l, 2, "[OPTIONS] DEMAND MULTIPLIER: ", "the value");
      }
    }
    if (!headlossGiven) headloss_ = "H-W";
  }

  // EPANET's VISCOSITY: relative to water's above 1E-3, otherwise the value itself [ft^2/s or
  // m^2/s].
  double RelativeViscosity() const {
    return viscosity_ > 1E-3 ? viscosity_
                             : viscosity_ / (units_.si ? 0.3048 * 0.3048 : 1) / WaterViscosity;
  }

  void ReadPatterns() {
    for (const InpLine* l : Lines("PATTERNS")) {
      const std::string& id = l->tokens[0];
      for (std::size_t k = 1; k < l->tokens.size(); ++k) {
        const double m = Number(*l, k, Element("PATTERNS", id), "multiplier");
        if (!patterns_.contains(id)) patterns_[id] = m;
      }
      if (!patterns_.contains(id)) patterns_[id] = 1;  // EPANET: a pattern without values is 1
    }
  }

  // The first multiplier of pattern `id` (empty: the default pattern, 1 when there is none).
  double FirstMultiplier(const std::string& id, const InpLine& l, const std::string& where) {
    if (id.empty()) {
      const std::string def = defaultPattern_.empty() ? "1" : defaultPattern_;
      const auto it = patterns_.find(def);
      return it == patterns_.end() ? 1 : it->second;
    }
    const auto it = patterns_.find(id);
    if (it == patterns_.end())
      Fail(l.number, where + "pattern " + EchoedText(id) + " is not in [PATTERNS]");
    return it->second;
  }

  void ReadCurves() {
    double noteRated = 0;
    std::string noteCurve;
    for (const InpLine* l : AllLines("CURVES")) {
      if (l->tokens.empty()) {
        // ";PUMP: PUMP1 VORTA PUMP "PUMP1" RATED 600"
        const std::vector<std::string> note = InpTokens(l->comment);
        for (std::size_t k = 0; k + 4 < note.size(); ++k)
          if (note[k] == NoteMark && note[k + 1] == NotePump && note[k + 3] == "RATED" &&
              InpNumberValue(note[k + 4], noteRated))
            noteCurve = note[k + 2];
        continue;
      }
      const std::string& id = l->tokens[0];
      const std::string where = Element("CURVES", id);
      Need(*l, 3, where, "ID, X value and Y value");
      Curve& c = curves_[id];
      if (c.points.empty()) {
        c.line = l->number;
        if (id == noteCurve) c.rated = noteRated;
      }
      c.points.push_back({Number(*l, 1, where, "X value"), Number(*l, 2, where, "Y value")});
    }
  }

  void AddNode(const FileNode& n) {
    if (const auto it = nodeLines_.find(n.id); it != nodeLines_.end())
      Fail(n.line, Element(n.section, n.id) + "node ID " + n.id + " is already given on line " +
                       std::to_string(it->second));
    nodeLines_[n.id] = n.line;
    nodeIndex_[n.id] = nodes_.size();
    nodes_.push_back(n);
  }

  void ReadNodes() {
    for (const InpLine* l : Lines("JUNCTIONS")) {
      FileNode n = NewNode(*l, "JUNCTIONS", 0);
      const std::string where = Element(n.section, n.id);
      Need(*l, 2, where, "ID and elevation");
      n.elevation = Number(*l, 1, where, "elevation") * units_.lengthToFeet;
      if (l->tokens.size() > 2) {
        const double base = Number(*l, 2, where, "demand");
        const std::string pattern = l->tokens.size() > 3 ? l->tokens[3] : "";
        n.demand =
            base * FirstMultiplier(pattern, *l, where) * demandMultiplier_ * units_.flowToGpm;
      }
      AddNode(n);
    }
    const double density = DensityOf(specificGravity_);
    for (const InpLine* l : Lines("RESERVOIRS")) {
      FileNode n = NewNode(*l, "RESERVOIRS", 1);
      const std::string where = Element(n.section, n.id);
      Need(*l, 2, where, "ID and head");
      double head = Number(*l, 1, where, "head") * units_.lengthToFeet;
      if (l->tokens.size() > 2) head *= FirstMultiplier(l->tokens[2], *l, where);
      n.elevation = head;
      ReadInOutNote(*l, head, density, n);
      AddNode(n);
    }
    for (const InpLine* l : Lines("TANKS")) {
      // As EPANET reads it: a [TANKS] line of at most three words, or a tank of diameter 0, is
      // a reservoir at that head.
      double diameter = 0;
      if (l->tokens.size() <= 3 ||
          (l->tokens.size() >= 6 && InpNumberValue(l->tokens[5], diameter) && diameter == 0)) {
        FileNode n = NewNode(*l, "TANKS", 1);
        const std::string where = Element(n.section, n.id);
        Need(*l, 2, where, "ID and head");
        double head = Number(*l, 1, where, "head") * units_.lengthToFeet;
        if (l->tokens.size() == 3) head *= FirstMultiplier(l->tokens[2], *l, where);
        n.elevation = head;
        ReadInOutNote(*l, head, density, n);
        AddNode(n);
        continue;
      }
      FileNode n = NewNode(*l, "TANKS", 2);
      const std::string where = Element(n.section, n.id);
      Need(*l, 3, where, "ID, elevation and initial level");
      const double elevation = Number(*l, 1, where, "elevation") * units_.lengthToFeet;
      const double level = Number(*l, 2, where, "initial level") * units_.lengthToFeet;
      n.elevation = elevation + level;
      out_.warnings.push_back("LINE " + std::to_string(l->number) + ": " + where +
                              "the tank is held at its initial level (head " +
                              InpNumber(n.elevation) + " ft): VORTA computes one steady state");
      AddNode(n);
    }
  }

  // A reservoir line's ";VORTA INOUT" note, used when it gives the same head.
  void ReadInOutNote(const InpLine& l, double head, double density, FileNode& n) {
    const std::vector<std::string> t = InpTokens(l.comment);
    if (t.size() < 11 || t[0] != NoteMark || t[1] != NoteInOut || t[3] != "FROM" ||
        t[5] != "ELEVATION" || t[7] != "PRESSURE" || t[9] != "NETFLOW")
      return;
    double elevation = 0, pressure = 0, netFlow = 0;
    if (!InpNumberValue(t[6], elevation) || !InpNumberValue(t[8], pressure) ||
        !InpNumberValue(t[10 + 0], netFlow))
      return;
    const double noted = elevation + pressure / PsiPerFoot(density);
    if (units_.si || std::fabs(noted - head) > 1E-9 * std::max(1.0, std::fabs(head))) return;
    n.elevation = elevation;
    n.pressure = pressure;
    n.demand = netFlow;
    n.ioName = t[2];
    n.outside = t[4];
  }

  void ReadDemands() {
    for (const InpLine* l : Lines("DEMANDS")) {
      const std::string& id = l->tokens[0];
      const std::string where = Element("DEMANDS", id);
      Need(*l, 2, where, "junction ID and demand");
      const auto it = nodeIndex_.find(id);
      if (it == nodeIndex_.end() || nodes_[it->second].kind != 0)
        Fail(l->number, where + id + " is not a junction of [JUNCTIONS]");
      FileNode& n = nodes_[it->second];
      const double base = Number(*l, 1, where, "demand");
      const std::string pattern = l->tokens.size() > 2 ? l->tokens[2] : "";
      const double demand =
          base * FirstMultiplier(pattern, *l, where) * demandMultiplier_ * units_.flowToGpm;
      // The first [DEMANDS] line of a junction replaces its own demand; more lines add to it.
      n.demand = n.demandsListed ? n.demand + demand : demand;
      n.demandsListed = true;
    }
  }

  void AddLink(FileLink k) {
    const std::string where = Element(k.section, k.id);
    if (const auto it = linkLines_.find(k.id); it != linkLines_.end())
      Fail(k.line,
           where + "link ID " + k.id + " is already given on line " + std::to_string(it->second));
    for (const std::string* end : {&k.n1, &k.n2})
      if (!nodeIndex_.contains(*end))
        Fail(k.line, where + "node " + *end + " is not a junction, reservoir or tank of the file");
    if (k.n1 == k.n2) Fail(k.line, where + "both ends are node " + k.n1);
    linkLines_[k.id] = k.line;
    links_.push_back(std::move(k));
  }

  void ReadLinks() {
    const double density = DensityOf(specificGravity_);
    const std::vector<const InpLine*> pipes = Lines("PIPES");
    const bool convert = headloss_ != "D-W";
    if (!pipes.empty() && convert &&
        !(settings_.convertRoughness && (headloss_ == "H-W" || headloss_ == "C-M")))
      Fail(headlossLine_,
           (headlossLine_ ? "[OPTIONS] HEADLOSS " + headloss_ + ": "
                          : std::string("the file gives no HEADLOSS, so EPANET uses H-W: ")) +
               "VORTA computes Darcy-Weisbach friction only; set HEADLOSS D-W in EPANET, with "
               "the pipes' absolute roughness (millifeet, or mm in SI units), and import again, "
               "or import with --convert-roughness (H-W and C-M)");
    if (!pipes.empty() && convert)
      out_.warnings.push_back("HEADLOSS " + headloss_ + ": each pipe's " +
                              (headloss_ == "H-W" ? "Hazen-Williams C" : "Manning n") +
                              " became the absolute roughness of the same head loss at " +
                              InpNumber(RoughnessMatchVelocity) +
                              " ft/s; at other velocities the losses differ");
    const double viscosity = RelativeViscosity() * WaterViscosity;
    for (const InpLine* l : pipes) {
      FileLink k = NewLink(*l, "PIPES", TypePipe);
      const std::string where = Element(k.section, k.id);
      Need(*l, 6, where, "ID, node 1, node 2, length, diameter and roughness");
      k.n1 = l->tokens[1];
      k.n2 = l->tokens[2];
      const double length = Number(*l, 3, where, "length") * units_.lengthToFeet;
      const double diameter = Number(*l, 4, where, "diameter") * units_.diameterToInches;
      double roughness = Number(*l, 5, where, "roughness");
      if (convert && diameter > 0) {
        roughness = RoughnessOfSameLoss(headloss_, roughness, diameter / 12, viscosity);
        if (roughness < 0)
          Fail(l->number, where + "the " + headloss_ + " coefficient " + EchoedText(l->tokens[5]) +
                              " must be above 0");
      } else {
        roughness *= units_.roughnessToFeet;
      }
      if (length <= 0 || diameter <= 0 || roughness < 0)
        Fail(l->number, where + "length and diameter must be above 0 and roughness not below 0");
      if (l->tokens.size() > 6 && Number(*l, 6, where, "minor loss") != 0)
        Refuse(l->number, where + "a minor loss coefficient (" + EchoedText(l->tokens[6]) +
                              ") is not part of VORTA's pipe: add the fittings' equivalent length "
                              "to the pipe's length and set the minor loss to 0");
      if (l->tokens.size() > 7) {
        const std::string status = UpperAscii(l->tokens[7]);
        if (status == "CV")
          Refuse(l->number, where +
                                "a pipe with a check valve (CV) cannot be represented: "
                                "VORTA's pipes carry flow both ways");
        if (status == "CLOSED")
          k.closed = true;
        else if (status != "OPEN" && status != "CV")
          Fail(l->number,
               where + "unknown status " + EchoedText(l->tokens[7]) + " (OPEN, CLOSED or CV)");
      }
      k.d1 = diameter;
      k.d2 = length;
      k.d3 = roughness / diameter;
      AddLink(k);
    }
    for (const InpLine* l : Lines("PUMPS")) {
      FileLink k = NewLink(*l, "PUMPS", TypePump);
      const std::string where = Element(k.section, k.id);
      Need(*l, 3, where, "ID, node 1, node 2 and HEAD with a curve ID");
      k.n1 = l->tokens[1];
      k.n2 = l->tokens[2];
      std::string curveId;
      double speed = 1;
      bool power = false;
      for (std::size_t t = 3; t < l->tokens.size(); t += 2) {
        const std::string key = UpperAscii(l->tokens[t]);
        if (t + 1 >= l->tokens.size()) Fail(l->number, where + key + " needs a value");
        if (key == "HEAD")
          curveId = l->tokens[t + 1];
        else if (key == "SPEED")
          speed = Number(*l, t + 1, where, "speed");
        else if (key == "POWER")
          power = true;
        else if (key == "PATTERN")
          out_.warnings.push_back("LINE " + std::to_string(l->number) + ": " + where +
                                  "its speed pattern is ignored: one steady state is computed");
        else
          Fail(l->number, where + "unknown keyword " + EchoedText(l->tokens[t]) +
                              " (HEAD, SPEED, PATTERN, POWER)");
      }
      if (power && curveId.empty()) {
        Refuse(l->number, where +
                              "a constant-power pump cannot be represented: VORTA's pumps "
                              "follow a head curve; give the pump a HEAD curve");
        refusedLinks_.insert(k.id);
        continue;
      }
      if (curveId.empty()) Fail(l->number, where + "the pump needs HEAD with a curve ID");
      if (speed <= 0) {
        Refuse(l->number, where + "a pump at speed 0 passes nothing: leave it out");
        refusedLinks_.insert(k.id);
        continue;
      }
      PumpFromCurve(k, curveId, speed, density, *l, where);
      AddLink(k);
    }
    for (const InpLine* l : Lines("VALVES")) {
      FileLink k = NewLink(*l, "VALVES", TypeValve);
      const std::string where = Element(k.section, k.id);
      Need(*l, 6, where, "ID, node 1, node 2, diameter, type and setting");
      k.n1 = l->tokens[1];
      k.n2 = l->tokens[2];
      const double diameter = Number(*l, 3, where, "diameter") * units_.diameterToInches;
      const std::string type = UpperAscii(l->tokens[4]);
      if (type == "TCV") {
        const double setting = Number(*l, 5, where, "setting");
        if (diameter <= 0 || setting <= 0)
          Fail(l->number, where +
                              "a TCV needs a diameter and a loss coefficient above 0 to have "
                              "a Cv");
        // Twelve digits: a Cv written by vorta export comes back as typed, not one bit off.
        k.d1 = Rounded(CvOfThrottle(setting, diameter), 12);
      } else if (type == "GPV") {
        k.d1 = CvOfLossCurve(l->tokens[5], *l, where);
      } else if (type == "PRV" || type == "PSV" || type == "PBV" || type == "FCV") {
        Refuse(l->number, where + "a " + type +
                              " holds a pressure or a flow, which VORTA's "
                              "valves (a fixed Cv) cannot do; replace it by a TCV or a GPV");
        refusedLinks_.insert(k.id);
        continue;
      } else {
        Fail(l->number, where + "unknown valve type " + EchoedText(l->tokens[4]));
      }
      AddLink(k);
    }
  }

  // Input: a pump's head curve. Output: the pump's data values and a warning with the fit.
  void PumpFromCurve(FileLink& k, const std::string& curveId, double speed, double density,
                     const InpLine& l, const std::string& where) {
    const auto it = curves_.find(curveId);
    if (it == curves_.end())
      Fail(l.number, where + "curve " + EchoedText(curveId) + " is not in [CURVES]");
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
    out_.warnings.push_back("LINE " + std::to_string(l.number) + ": " + where + "head curve " +
                            EchoedText(curveId) + " fitted by VORTA's cubic, worst head error " +
                            InpNumber(std::round(fit.worstError * 1000) / 1000) + " ft");
  }

  // Input: a GPV's head-loss curve. Output: the Cv of the quadratic loss it follows.
  double CvOfLossCurve(const std::string& curveId, const InpLine& l, const std::string& where) {
    const auto it = curves_.find(curveId);
    if (it == curves_.end())
      Fail(l.number, where + "curve " + EchoedText(curveId) + " is not in [CURVES]");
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
      Fail(l.number, where + "its head-loss curve " + curveId +
                         " is not a loss in proportion to the square of the flow, the only law "
                         "a valve of fixed Cv follows");
    return std::sqrt(ValveFeetPerGpm2 / a);
  }

  void ReadStatus() {
    for (const InpLine* l : Lines("STATUS")) {
      const std::string& id = l->tokens[0];
      const std::string where = Element("STATUS", id);
      Need(*l, 2, where, "link ID and status");
      auto it =
          std::find_if(links_.begin(), links_.end(), [&](const FileLink& k) { return k.id == id; });
      if (it == links_.end() && refusedLinks_.contains(id)) continue;
      if (it == links_.end())
        Fail(l->number, where + id + " is not a pipe, pump or valve of the file");
      const std::string status = UpperAscii(l->tokens[1]);
      if (status == "CLOSED")
        it->closed = true;
      else if (status == "OPEN")
        it->closed = false;
      else
        Refuse(l->number, where + "a status or setting " + EchoedText(l->tokens[1]) +
                              " other than OPEN or CLOSED cannot be represented; give it in the "
                              "link's own section");
    }
  }

  void CheckOtherSections() {
    for (const char* s : {"CONTROLS", "RULES"})
      if (!Lines(s).empty())
        out_.warnings.push_back(std::string("[") + s + "] ignored: one steady state is computed");
    for (const char* s : {"EMITTERS", "LEAKAGE"})
      if (const std::vector<const InpLine*> lines = Lines(s); !lines.empty())
        Refuse(lines[0]->number, std::string("[") + s + "] " + lines[0]->tokens[0] +
                                     ": flow that depends on pressure cannot be represented; "
                                     "remove the section and import again");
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
          InpProblem{0, "the network has " + std::to_string(counted) +
                            " items (pipes, pumps and valves, and one inlet/outlet "
                            "for each reservoir and tank) and " +
                            std::to_string(nodeCount) + " nodes; VORTA holds at most " +
                            std::to_string(MaxEquipment) + " items and " +
                            std::to_string(MaxNodes) + " nodes"});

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
    const double relative = RelativeViscosity();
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
    for (const InpLine* l : Lines("COORDINATES")) {
      const std::string& id = l->tokens[0];
      const std::string where = Element("COORDINATES", id);
      Need(*l, 3, where, "node ID, X and Y");
      const double x = Number(*l, 1, where, "X");
      const double y = Number(*l, 2, where, "Y");
      const auto it = nodeIndex_.find(id);
      if (it == nodeIndex_.end()) continue;
      out_.layout.push_back({nodes_[it->second].name, InpNumber(x), InpNumber(y)});
    }
  }

  const ImportSettings& settings_;
  ImportedNetwork& out_;
  std::vector<InpSection> sections_;
  FileUnits units_;
  std::string headloss_;
  int headlossLine_ = 0;
  double specificGravity_ = 1;
  double viscosity_ = 1;
  double demandMultiplier_ = 1;
  std::string defaultPattern_;
  std::string liquidName_;
  std::map<std::string, double> patterns_;
  std::map<std::string, Curve> curves_;
  std::vector<FileNode> nodes_;
  std::map<std::string, std::size_t> nodeIndex_;
  std::map<std::string, int> nodeLines_;
  std::vector<FileLink> links_;
  std::map<std::string, int> linkLines_;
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

std::vector<InpProblem> ImportEpanetProblems(std::string_view text, const ImportSettings& settings,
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

std::optional<InpProblem> ImportEpanet(std::string_view text, const ImportSettings& settings,
                                       ImportedNetwork& network) {
  std::vector<InpProblem> problems = ImportEpanetProblems(text, settings, network);
  if (problems.empty()) return std::nullopt;
  return std::move(problems.front());
}

}  // namespace vorta::epanet
