/*
 * Turns a network held in memory into the text of an EPANET input file. One writer object per call
 * walks the element vectors section by section and appends to a single output string, which is
 * handed over at the end. A section first scans its elements to learn whether it has anything to
 * say, then asks for its header, and writes its rows only if the header was written. References
 * between elements are ids in the network and become names in the text. Many values equal to their
 * defaults are left out, so the defaults in the network's structures decide part of what appears.
 */
#include "core/network/inp_writer.h"

#include <charconv>
#include <cstdlib>

#include "core/network/file_unit_names.h"

namespace vorta {
namespace {

// Default field width: a shorter field is filled up to 11 characters, a longer one pushes the rest
// of its line to the right.
constexpr std::size_t kColumn = 11;

const char* ValveName(ValveKind v) {
  switch (v) {
    case ValveKind::PRV: return "PRV";
    case ValveKind::PSV: return "PSV";
    case ValveKind::PBV: return "PBV";
    case ValveKind::FCV: return "FCV";
    case ValveKind::TCV: return "TCV";
    case ValveKind::GPV: return "GPV";
    case ValveKind::PCV: return "PCV";
  }
  // Reached only by a value outside the enumeration, as the switch names each kind.
  return "TCV";
}

// These are the words written after a curve's first point when its uses do not already tell its
// kind.
const char* CurveKindName(CurveKind k) {
  switch (k) {
    case CurveKind::Generic: return "GENERIC";
    case CurveKind::Pump: return "PUMP";
    case CurveKind::Efficiency: return "EFFICIENCY";
    case CurveKind::Volume: return "VOLUME";
    case CurveKind::Headloss: return "HEADLOSS";
    case CurveKind::Valve: return "VALVE";
  }
  return "GENERIC";
}

// Builds one file in `out_`. It keeps references to the network and the options, so both must
// outlive it, and it is good for a single Run, which moves the text out.
class Writer {
 public:
  Writer(const Network& net, const InpWriteOptions& options)
      : net_(net), options_(options), eol_(options.lineEnd) {}

  std::string Run() {
    // Title comes first and always writes its header, so from here on `out_` is not empty and
    // Header puts a blank line before each section.
    Title();
    Nodes();
    Links();
    Tags();
    Demands();
    Status();
    Patterns();
    Energy();
    Curves();
    Kept(InpSection::Controls, net_.controls);
    Kept(InpSection::Rules, net_.rules);
    Emitters();
    Leakage();
    Quality();
    Sources();
    Reactions();
    Mixing();
    Times();
    Options();
    Kept(InpSection::Report, net_.report);
    Coordinates();
    Vertices();
    Kept(InpSection::Labels, net_.labels);
    Kept(InpSection::Backdrop, net_.backdrop);
    out_ += eol_ + "[END]" + eol_;
    // `out_` is a member, so without the move the whole text would be copied on return.
    return std::move(out_);
  }

 private:
  // The array has InpSection::None entries, so `s` must be a real section, not None.
  const std::vector<std::string>& Notes(InpSection s) const {
    return options_.notes[static_cast<std::size_t>(s)];
  }

  // A section header, its notes and its column heading; false (nothing written) when the section
  // has no data and no notes.
  bool Header(InpSection s, bool hasData, const std::string& columns = {}) {
    // Callers that may have no data use the result to skip their rows; otherwise rows would land
    // under the section before. [OPTIONS] passes even without data or notes.
    if (!hasData && Notes(s).empty() && s != InpSection::Options) return false;
    if (!out_.empty()) out_ += eol_;
    out_ += "[" + std::string(InpSectionName(s)) + "]" + eol_;
    // Notes and the column heading get a leading ';', which makes them comments to a reader of the
    // file.
    for (const std::string& note : Notes(s)) out_ += ";" + note + eol_;
    if (!columns.empty()) out_ += ";" + columns + eol_;
    return true;
  }

  // A text that fills the width still gets one blank, so two fields never run together: "P1" is
  // filled to 11 characters, while an 11-character name becomes 12.
  static std::string Pad(const std::string& text, std::size_t width = kColumn) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
  }
  static std::string Heading(std::initializer_list<const char*> names) {
    std::string s;
    std::size_t i = 0;
    for (const char* n : names) {
      // The first name is padded to 10, not 11, because Header puts a ';' before the heading: ';'
      // and 10 characters line up with the 11-character first column of the data. The last name
      // gets no trailing blanks.
      const bool last = ++i == names.size();
      s += last ? std::string(n) : Pad(n, i == 1 ? kColumn - 1 : kColumn);
    }
    return s;
  }

  // Apart from Heading because the type column is 5 wide, as LinkLine writes it; change the two
  // together.
  static std::string ValveHeading() {
    return Pad("ID", kColumn - 1) + Pad("Node1") + Pad("Node2") + Pad("Diameter") + Pad("Type", 5) +
           Pad("Setting") + "MinorLoss";
  }

  // One data line: every field padded but the last, then the comment.
  void Line(const std::vector<std::string>& fields, const std::string& comment = {}) {
    // The last field is padded only when a comment follows, which keeps the ';' off the value and
    // leaves no trailing blanks otherwise.
    for (std::size_t i = 0; i < fields.size(); ++i)
      out_ += i + 1 < fields.size() || !comment.empty() ? Pad(fields[i]) : fields[i];
    if (!comment.empty()) out_ += ";" + comment;
    out_ += eol_;
  }

  static std::string N(double v) { return InpNumberText(v); }
  // The id must be a valid position: kNone (-1) would turn into a huge index. Optional patterns
  // and curves are therefore tested against kNone before their names are asked for, while both
  // ends of a link must be set.
  const std::string& NodeName(ElementId id) const {
    return net_.nodes[static_cast<std::size_t>(id)].name;
  }
  const std::string& PatternName(ElementId id) const {
    return net_.patterns[static_cast<std::size_t>(id)].name;
  }
  const std::string& CurveName(ElementId id) const {
    return net_.curves[static_cast<std::size_t>(id)].name;
  }

  void Title() {
    if (!out_.empty()) out_ += eol_;
    out_ += "[TITLE]" + eol_;
    std::size_t start = 0;
    // The `<=` keeps a final empty line: for "a\n" the first pass writes "a" and moves start to 2,
    // the size, and the second pass writes an empty line. An empty title writes no line at all.
    while (!net_.title.empty() && start <= net_.title.size()) {
      std::size_t end = net_.title.find('\n', start);
      if (end == std::string::npos) end = net_.title.size();
      out_ += net_.title.substr(start, end - start) + eol_;
      start = end + 1;
    }
    for (const std::string& note : Notes(InpSection::Title)) out_ += ";" + note + eol_;
  }

  void Nodes() {
    bool junctions = false;
    // The heading goes out before the rows, so whether there is a junction must be known first.
    // The same scan, then header, then rows is used by the sections below.
    for (const NetworkNode& n : net_.nodes) junctions = junctions || n.kind == NodeKind::Junction;
    if (Header(InpSection::Junctions, junctions, Heading({"ID", "Elev", "Demand"})))
      for (const NetworkNode& n : net_.nodes) {
        if (n.kind != NodeKind::Junction) continue;
        std::vector<std::string> f = {n.name, N(n.elevation)};
        // Only the first demand fits on this line; Demands() lists them all when there are several
        // or when one has a category. A junction without demands is written with 0.
        const Demand d = n.demands.empty() ? Demand{} : n.demands.front();
        f.push_back(N(d.base));
        // A missing pattern is left off, not written as a word, so that the default pattern
        // applies on reading.
        if (d.pattern != kNone) f.push_back(PatternName(d.pattern));
        Line(f, n.comment);
      }
    // Reservoirs and tanks in id order: a new header each time the kind changes.
    bool any = false;
    // The outer loop stops at the start of each run of equal kind and the inner loop consumes the
    // run. Nodes R1, T1, R2 give [RESERVOIRS], [TANKS] and [RESERVOIRS] again, which keeps their
    // order.
    for (std::size_t i = 0; i < net_.nodes.size();) {
      const NodeKind kind = net_.nodes[i].kind;
      if (kind == NodeKind::Junction) {
        ++i;
        continue;
      }
      const bool tank = kind == NodeKind::Tank;
      Header(tank ? InpSection::Tanks : InpSection::Reservoirs, true,
             tank ? Heading({"ID", "Elevation", "InitLevel", "MinLevel", "MaxLevel", "Diameter",
                             "MinVol", "VolCurve", "Overflow"})
                  : Heading({"ID", "Head"}));
      any = true;
      for (; i < net_.nodes.size() && net_.nodes[i].kind == kind; ++i) {
        const NetworkNode& n = net_.nodes[i];
        if (!tank) {
          std::vector<std::string> f = {n.name, N(n.elevation)};
          if (n.headPattern != kNone) f.push_back(PatternName(n.headPattern));
          Line(f, n.comment);
        } else {
          std::vector<std::string> f = {n.name,
                                        N(n.elevation),
                                        N(n.initialLevel),
                                        N(n.minimumLevel),
                                        N(n.maximumLevel),
                                        N(n.diameter),
                                        N(n.minimumVolume)};
          // Fields are read by position, so an overflow flag without a volume curve needs "*" to
          // hold the curve's place.
          if (n.volumeCurve != kNone || n.canOverflow)
            f.push_back(n.volumeCurve != kNone ? CurveName(n.volumeCurve) : "*");
          if (n.canOverflow) f.push_back("YES");
          Line(f, n.comment);
        }
      }
    }
    if (!any) Header(InpSection::Reservoirs, false, Heading({"ID", "Head"}));
  }

  // The place of a link's section in the file: 0 pipes, 1 pumps, 2 valves. A ModelItem ranks with
  // the pipes and is written as one.
  static int Rank(LinkKind k) { return k == LinkKind::Pump ? 1 : k == LinkKind::Valve ? 2 : 0; }

  void LinkHeader(int rank, bool hasData) {
    if (rank == 0)
      Header(
          InpSection::Pipes, hasData,
          Heading({"ID", "Node1", "Node2", "Length", "Diameter", "Roughness", "MinorLoss Status"}));
    else if (rank == 1)
      Header(InpSection::Pumps, hasData, Heading({"ID", "Node1", "Node2", "Parameters"}));
    else
      Header(InpSection::Valves, hasData, ValveHeading());
  }

  // Pipes, pumps and valves in id order: one section each where the ids run in that order (an
  // empty one in its place where it has notes), otherwise a new header where the kind changes.
  void Links() {
    // True when the ranks never fall from one link to the next; an empty list counts as sorted.
    bool sorted = true;
    for (std::size_t i = 1; i < net_.links.size(); ++i)
      sorted = sorted && Rank(net_.links[i - 1].kind) <= Rank(net_.links[i].kind);
    bool seen[3] = {false, false, false};
    std::size_t i = 0;
    for (int rank = 0; rank < 3; ++rank) {
      while (i < net_.links.size()) {
        const int r = Rank(net_.links[i].kind);
        // With sorted links each pass takes its own rank and leaves the rest: for a pipe and a
        // valve, pass 1 stops at once and offers an empty [PUMPS]. Unsorted links never break
        // here, so pass 0 writes them all, as in pipe, valve, pump: three sections in that order.
        if (sorted && r != rank) break;
        LinkHeader(r, true);
        seen[r] = true;
        for (; i < net_.links.size() && Rank(net_.links[i].kind) == r; ++i) LinkLine(net_.links[i]);
      }
      if (sorted && !seen[rank]) LinkHeader(rank, false);
    }
    // With unsorted links, a kind that did not occur gets its header only now, after all links,
    // and only if it has notes.
    for (int rank = 0; rank < 3 && !sorted; ++rank)
      if (!seen[rank]) LinkHeader(rank, false);
  }

  void LinkLine(const Link& k) {
    const std::string& a = NodeName(k.from);
    const std::string& b = NodeName(k.to);
    if (k.kind == LinkKind::Pipe || k.kind == LinkKind::ModelItem) {
      // The check valve wins over the status, since one word has to carry both. It shares a field
      // with the minor loss, as in the heading.
      const char* status =
          k.checkValve ? "CV" : (k.status == LinkStatus::Closed ? "Closed" : "Open");
      Line(
          {k.name, a, b, N(k.length), N(k.diameter), N(k.roughness), N(k.minorLoss) + " " + status},
          k.comment);
    } else if (k.kind == LinkKind::Pump) {
      // The keyword and value pairs are joined into one field with single blanks; a speed of 1 is
      // the default and is left out. A curve "C1" at speed 1.2 gives "HEAD C1 SPEED 1.2".
      std::string p;
      if (k.headCurve != kNone) p += "HEAD " + CurveName(k.headCurve);
      if (k.power > 0) p += std::string(p.empty() ? "" : " ") + "POWER " + N(k.power);
      if (k.speed != 1) p += std::string(p.empty() ? "" : " ") + "SPEED " + N(k.speed);
      if (k.speedPattern != kNone)
        p += std::string(p.empty() ? "" : " ") + "PATTERN " + PatternName(k.speedPattern);
      Line({k.name, a, b, p}, k.comment);
    } else {
      std::vector<std::string> f = {k.name, a, b, N(k.diameter)};
      f.push_back(ValveName(k.valveKind));
      // A GPV has its head-loss curve's name where other valves have their numeric setting.
      if (k.valveKind == ValveKind::GPV && k.valveCurve != kNone)
        f.push_back(CurveName(k.valveCurve));
      else
        f.push_back(N(k.setting));
      f.push_back(N(k.minorLoss));
      // A PCV keeps its setting, so its curve comes as an extra field after the minor loss.
      if (k.valveKind == ValveKind::PCV && k.valveCurve != kNone)
        f.push_back(CurveName(k.valveCurve));
      // The type keeps a column of 5.
      std::string line;
      // Line() pads all fields alike, so the valve row is put together here; index 4 is the type.
      for (std::size_t i = 0; i < f.size(); ++i) {
        const bool last = i + 1 == f.size() && k.comment.empty();
        line += last ? f[i] : (i == 4 ? Pad(f[i], 5) : Pad(f[i]));
      }
      if (!k.comment.empty()) line += ";" + k.comment;
      out_ += line + eol_;
    }
  }

  void Tags() { Kept(InpSection::Tags, net_.tags); }

  void Demands() {
    // A single demand without a category is already complete on the junction's own line. Once a
    // junction is listed, all its demands are written, the first included, because [DEMANDS] lines
    // replace the one in [JUNCTIONS].
    auto listed = [](const NetworkNode& n) {
      return n.kind == NodeKind::Junction &&
             (n.demands.size() > 1 || (n.demands.size() == 1 && !n.demands[0].category.empty()));
    };
    bool any = false;
    for (const NetworkNode& n : net_.nodes) any = any || listed(n);
    if (!Header(InpSection::Demands, any, Heading({"Junction", "Demand", "Pattern", "Category"})))
      return;
    for (const NetworkNode& n : net_.nodes) {
      if (!listed(n)) continue;
      for (const Demand& d : n.demands) {
        std::vector<std::string> f = {n.name, N(d.base)};
        if (d.pattern != kNone) f.push_back(PatternName(d.pattern));
        // The category is passed as the line's comment, as it is the text after ';' in this
        // section.
        Line(f, d.category);
      }
    }
  }

  // The status a link reads with when [STATUS] says nothing.
  static LinkStatus DefaultStatus(const Link& k) {
    // Must agree with what a reader assumes, since Status() leaves out links that have this
    // status. A valve controls to its setting, except a GPV with a curve, which counts as open.
    if (k.kind == LinkKind::Valve)
      return k.valveKind == ValveKind::GPV && k.valveCurve != kNone ? LinkStatus::Open
                                                                    : LinkStatus::Active;
    return LinkStatus::Open;
  }

  void Status() {
    // Pipes are not listed here because LinkLine writes their status on their own line.
    auto listed = [](const Link& k) {
      return (k.kind == LinkKind::Pump || k.kind == LinkKind::Valve) &&
             k.status != DefaultStatus(k);
    };
    bool any = false;
    for (const Link& k : net_.links) any = any || listed(k);
    if (!Header(InpSection::Status, any, Heading({"ID", "Status/Setting"}))) return;
    for (const Link& k : net_.links)
      if (listed(k)) Line({k.name, k.status == LinkStatus::Closed ? "CLOSED" : "OPEN"});
  }

  void Patterns() {
    if (!Header(InpSection::Patterns, !net_.patterns.empty())) return;
    for (const Pattern& p : net_.patterns) {
      if (!p.comment.empty()) out_ += ";" + p.comment + eol_;
      // Six multipliers to a line, the name repeated on each: 13 multipliers make lines of 6, 6
      // and 1. A pattern without multipliers leaves no data line.
      for (std::size_t i = 0; i < p.multipliers.size(); i += 6) {
        out_ += Pad(p.name);
        for (std::size_t j = i; j < i + 6 && j < p.multipliers.size(); ++j)
          out_ += (j > i ? " " : "") + N(p.multipliers[j]);
        out_ += eol_;
      }
    }
  }

  void Energy() {
    // Inside the class the plain name Energy means this method, so the type needs its full name;
    // Times and Options do the same.
    const ::vorta::Energy& e = net_.energy;
    const ::vorta::Energy defaults;
    // The lines are collected first because only their number tells whether the section has data.
    std::vector<std::string> lines;
    if (e.globalEfficiency != defaults.globalEfficiency)
      lines.push_back("GLOBAL EFFIC " + N(e.globalEfficiency));
    if (e.globalPrice != defaults.globalPrice) lines.push_back("GLOBAL PRICE " + N(e.globalPrice));
    if (e.globalPricePattern != kNone)
      lines.push_back("GLOBAL PATTERN " + PatternName(e.globalPricePattern));
    if (e.demandCharge != defaults.demandCharge)
      lines.push_back("DEMAND CHARGE " + N(e.demandCharge));
    for (const Link& k : net_.links) {
      if (k.kind != LinkKind::Pump) continue;
      if (k.efficiencyCurve != kNone)
        lines.push_back("PUMP " + k.name + " EFFIC " + CurveName(k.efficiencyCurve));
      if (k.energyPrice != 0) lines.push_back("PUMP " + k.name + " PRICE " + N(k.energyPrice));
      if (k.pricePattern != kNone)
        lines.push_back("PUMP " + k.name + " PATTERN " + PatternName(k.pricePattern));
    }
    if (!Header(InpSection::Energy, !lines.empty())) return;
    for (const std::string& l : lines) out_ += l + eol_;
  }

  // The kind a curve takes from its uses in the file as written (tanks, then valves, then
  // [ENERGY], then pumps' head curves), or Generic when nothing uses it.
  std::vector<CurveKind> KindsByUse() const {
    std::vector<CurveKind> kind(net_.curves.size(), CurveKind::Generic);
    std::vector<bool> used(net_.curves.size(), false);
    // A later use overwrites an earlier one, so the order of the loops below is the order of
    // precedence: a curve used by both a tank and a pump's head ends as Pump. Reordering them
    // changes which kinds Curves() leaves out.
    auto use = [&](ElementId c, CurveKind k) {
      if (c == kNone) return;
      kind[static_cast<std::size_t>(c)] = k;
      used[static_cast<std::size_t>(c)] = true;
    };
    for (const NetworkNode& n : net_.nodes)
      if (n.kind == NodeKind::Tank) use(n.volumeCurve, CurveKind::Volume);
    for (const Link& k : net_.links)
      if (k.kind == LinkKind::Valve && k.valveKind == ValveKind::GPV)
        use(k.valveCurve, CurveKind::Headloss);
      else if (k.kind == LinkKind::Valve && k.valveKind == ValveKind::PCV)
        use(k.valveCurve, CurveKind::Valve);
    for (const Link& k : net_.links)
      if (k.kind == LinkKind::Pump) use(k.efficiencyCurve, CurveKind::Efficiency);
    for (const Link& k : net_.links)
      if (k.kind == LinkKind::Pump) use(k.headCurve, CurveKind::Pump);
    return kind;
  }

  void Curves() {
    if (!Header(InpSection::Curves, !net_.curves.empty())) return;
    const std::vector<CurveKind> byUse = KindsByUse();
    for (std::size_t c = 0; c < net_.curves.size(); ++c) {
      const Curve& curve = net_.curves[c];
      if (!curve.comment.empty()) out_ += ";" + curve.comment + eol_;
      // Points stop at the shorter of the two vectors, so an x without its y is not written.
      for (std::size_t i = 0; i < curve.x.size() && i < curve.y.size(); ++i) {
        // The x column is 24 wide, as the shortest exact text of a double can take up to 24
        // characters; Pad still adds a blank then.
        out_ += Pad(curve.name) + Pad(N(curve.x[i]), 24) + N(curve.y[i]);
        // The kind is written only where the uses would not give it back.
        if (i == 0 && curve.kind != byUse[c]) out_ += std::string(" ") + CurveKindName(curve.kind);
        out_ += eol_;
      }
    }
  }

  // Kept lines go out as they are, in their stored order, without the line numbers they had in the
  // file they came from.
  void Kept(InpSection s, const std::vector<KeptLine>& lines) {
    if (!Header(s, !lines.empty())) return;
    for (const KeptLine& l : lines) out_ += l.text + eol_;
  }

  void Emitters() {
    bool any = false;
    for (const NetworkNode& n : net_.nodes)
      any = any || (n.kind == NodeKind::Junction && n.emitterCoefficient != 0);
    if (!Header(InpSection::Emitters, any, Heading({"Junction", "Coefficient"}))) return;
    for (const NetworkNode& n : net_.nodes)
      if (n.kind == NodeKind::Junction && n.emitterCoefficient != 0)
        Line({n.name, N(n.emitterCoefficient)});
  }

  void Leakage() {
    // One nonzero value is enough to list the pipe, and both are then written because they are
    // read by position.
    auto listed = [](const Link& k) {
      return k.kind == LinkKind::Pipe && (k.leakArea != 0 || k.leakExpansion != 0);
    };
    bool any = false;
    for (const Link& k : net_.links) any = any || listed(k);
    if (!Header(InpSection::Leakage, any, Heading({"Pipe", "Area", "Expansion"}))) return;
    for (const Link& k : net_.links)
      if (listed(k)) Line({k.name, N(k.leakArea), N(k.leakExpansion)});
  }

  void Quality() {
    bool any = false;
    for (const NetworkNode& n : net_.nodes) any = any || n.initialQuality != 0;
    if (!Header(InpSection::Quality, any, Heading({"NetworkNode", "InitQual"}))) return;
    for (const NetworkNode& n : net_.nodes)
      if (n.initialQuality != 0) Line({n.name, N(n.initialQuality)});
  }

  void Sources() {
    bool any = false;
    for (const NetworkNode& n : net_.nodes) any = any || !n.sourceLine.empty();
    if (!Header(InpSection::Sources, any, Heading({"NetworkNode", "Type", "Quality", "Pattern"})))
      return;
    for (const NetworkNode& n : net_.nodes)
      if (!n.sourceLine.empty()) out_ += Pad(n.name) + n.sourceLine + eol_;
  }

  void Reactions() {
    bool any = !net_.reactions.empty();
    for (const Link& k : net_.links) any = any || k.hasBulkCoefficient || k.hasWallCoefficient;
    if (!Header(InpSection::Reactions, any)) return;
    // The section's general lines come first, then the coefficients of single links.
    for (const KeptLine& l : net_.reactions) out_ += l.text + eol_;
    for (const Link& k : net_.links) {
      // The flag decides, not the value, so a coefficient given as 0 is still written.
      if (k.hasBulkCoefficient) Line({"BULK", k.name, N(k.bulkCoefficient)});
      if (k.hasWallCoefficient) Line({"WALL", k.name, N(k.wallCoefficient)});
    }
  }

  void Mixing() {
    bool any = false;
    for (const NetworkNode& n : net_.nodes)
      any = any || (n.kind == NodeKind::Tank && !n.mixingLine.empty());
    if (!Header(InpSection::Mixing, any, Heading({"Tank", "Model"}))) return;
    for (const NetworkNode& n : net_.nodes)
      if (n.kind == NodeKind::Tank && !n.mixingLine.empty())
        out_ += Pad(n.name) + n.mixingLine + eol_;
  }

  void Times() {
    const ::vorta::Times& t = net_.times;
    const ::vorta::Times defaults;
    // All or nothing: one value off its default writes them all, so that no step is left for the
    // reader to derive from another, as the quality step is from the hydraulic one.
    if (!Header(InpSection::Times, !(t == defaults))) return;
    Line({"DURATION", InpTimeText(t.duration)});
    Line({"HYDRAULIC TIMESTEP", InpTimeText(t.hydraulicStep)});
    Line({"QUALITY TIMESTEP", InpTimeText(t.qualityStep)});
    Line({"RULE TIMESTEP", InpTimeText(t.ruleStep)});
    Line({"PATTERN TIMESTEP", InpTimeText(t.patternStep)});
    Line({"PATTERN START", InpTimeText(t.patternStart)});
    Line({"REPORT TIMESTEP", InpTimeText(t.reportStep)});
    Line({"REPORT START", InpTimeText(t.reportStart)});
    Line({"START CLOCKTIME", InpTimeText(t.startClockTime)});
    Line({"STATISTIC", t.statistic});
  }

  // The longest keys used, such as "DEMAND MULTIPLIER", have 17 characters, so 18 keeps the values
  // in one column.
  void Option(const std::string& key, const std::string& value) {
    out_ += Pad(key, 18) + value + eol_;
  }

  void Options() {
    const ::vorta::Options& o = net_.options;
    const ::vorta::Options d;
    Header(InpSection::Options, true);
    // Indexed by the HeadlossFormula value, so the order must follow that enumeration.
    static constexpr const char* formulas[] = {"H-W", "D-W", "C-M"};
    Option("UNITS", FlowUnitsKeyword(o.flowUnits));
    Option("HEADLOSS", formulas[static_cast<int>(o.headloss)]);
    Option("SPECIFIC GRAVITY", N(o.specificGravity));
    Option("VISCOSITY", N(o.viscosity));
    Option("ACCURACY", N(o.accuracy));
    Option("HEADERROR", N(o.headError));
    Option("FLOWCHANGE", N(o.flowChange));
    Option("TRIALS", std::to_string(o.trials));
    // CONTINUE carries a count only when there are extra trials: 10 gives "CONTINUE 10", 0 gives
    // "CONTINUE".
    Option("UNBALANCED", o.unbalancedContinue
                             ? "CONTINUE" + (o.unbalancedExtraTrials != 0
                                                 ? " " + std::to_string(o.unbalancedExtraTrials)
                                                 : std::string())
                             : std::string("STOP"));
    // From here on an option appears only where it differs from its default, so a changed default
    // in Options also changes what the text leaves unsaid.
    if (o.checkFrequency != d.checkFrequency) Option("CHECKFREQ", std::to_string(o.checkFrequency));
    if (o.maxCheck != d.maxCheck) Option("MAXCHECK", std::to_string(o.maxCheck));
    if (o.dampLimit != d.dampLimit) Option("DAMPLIMIT", N(o.dampLimit));
    if (o.defaultPattern != d.defaultPattern) Option("PATTERN", o.defaultPattern);
    if (o.demandMultiplier != d.demandMultiplier)
      Option("DEMAND MULTIPLIER", N(o.demandMultiplier));
    if (o.emitterExponent != d.emitterExponent) Option("EMITTER EXPONENT", N(o.emitterExponent));
    if (o.demandModel != d.demandModel) Option("DEMAND MODEL", "PDA");
    // MINIMUM before REQUIRED: a minimum alone moves the required pressure with it.
    if (o.minimumPressure != d.minimumPressure) Option("MINIMUM PRESSURE", N(o.minimumPressure));
    // Written for a changed minimum too, even when the required pressure is at its default,
    // because reading the minimum would have moved it.
    if (o.requiredPressure != d.requiredPressure || o.minimumPressure != d.minimumPressure)
      Option("REQUIRED PRESSURE", N(o.requiredPressure));
    if (o.pressureExponent != d.pressureExponent)
      Option("PRESSURE EXPONENT", N(o.pressureExponent));
    // The default allows backflow, so a difference can only mean NO.
    if (o.emitterBackflow != d.emitterBackflow) Option("BACKFLOW ALLOWED", "NO");
    for (const std::string& l : o.otherLines) out_ += l + eol_;
  }

  void Coordinates() {
    bool any = false;
    // The flag is tested rather than x and y, because 0, 0 is a valid position.
    for (const NetworkNode& n : net_.nodes) any = any || n.hasCoordinates;
    if (!Header(InpSection::Coordinates, any, Heading({"NetworkNode", "X-Coord", "Y-Coord"})))
      return;
    for (const NetworkNode& n : net_.nodes)
      if (n.hasCoordinates) Line({n.name, N(n.x), N(n.y)});
  }

  void Vertices() {
    bool any = false;
    for (const Link& k : net_.links) any = any || !k.vertices.empty();
    if (!Header(InpSection::Vertices, any, Heading({"Link", "X-Coord", "Y-Coord"}))) return;
    // One line per vertex under the link's name; their order is the course of the link, so it must
    // be kept.
    for (const Link& k : net_.links)
      for (const Vertex& v : k.vertices) Line({k.name, N(v.x), N(v.y)});
  }

  const Network& net_;
  const InpWriteOptions& options_;
  const std::string eol_;
  // Text written so far; whether it is empty tells Header if a blank line is due.
  std::string out_;
};

}  // namespace

std::string InpNumberText(double value) {
  // Catches -0.0 as well, which compares equal to 0 and would otherwise come out as "-0".
  if (value == 0) return "0";
  char buf[64];
  // Without a format or precision, to_chars gives the shortest text that reads back to the same
  // double, at most 24 characters, so the buffer cannot run out.
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string InpTimeText(long seconds) {
  // The clock form has no sign here, so a negative time becomes decimal hours: -1800 gives "-0.5".
  if (seconds < 0) return InpNumberText(static_cast<double>(seconds) / 3600.0);
  // Hours do not wrap at a day: 3661 s gives "1:01:01" and 90000 s gives "25:00:00".
  const long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  std::string text = std::to_string(h) + ":";
  text += (m < 10 ? "0" : "") + std::to_string(m) + ":";
  text += (s < 10 ? "0" : "") + std::to_string(s);
  return text;
}

// Each call makes its own Writer, so nothing carries over between calls.
std::string WriteInpText(const Network& net, const InpWriteOptions& options) {
  return Writer(net, options).Run();
}

}  // namespace vorta
