/*
 * Reads the text of an EPANET input file into a Network in two passes over its lines. The first
 * pass registers pattern and curve IDs; the second reads each line by its section, using the
 * current line's words, number and section, which are shared by the section methods and the fault
 * reports. Content faults are collected while reading goes on. Junctions and fixed-grade nodes
 * stay in separate tables until the end, when they are joined, link ends get their final indices
 * and the time steps are settled. A network without faults may then be checked as a whole.
 */
#include "core/network/inp_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "core/files/input_file.h"
#include "core/network/inp_sections.h"
#include "core/network/inp_values.h"

namespace vorta {
namespace {

using namespace inp_error;

// Name lookups by the words of a line, without a string per lookup; moved into the Network at
// the end.
using NameMap = NameIndex;

// A missing name gives kNone, which callers must test before they use the result as an index.
ElementId Lookup(const NameMap& map, std::string_view name) {
  const auto it = map.find(name);
  return it == map.end() ? kNone : it->second;
}

// EPANET's defaults that the reader needs (input1.c).
constexpr double kMinPressureDifference = 0.1;  // MINPDIFF
// Slack for comparing tank levels with the ends of a volume curve, and the smallest step between
// the points of a pump curve.
constexpr double kTiny = 1E-6;
constexpr long kSecondsPerDay = 86400;

// A node while the file is read: junctions and fixed-grade nodes (reservoirs and tanks) are
// numbered apart, as EPANET does, and joined at the end (junctions first).
struct NodeRef {
  // Says which table `index` belongs to. Junction 0 and tank 0 can both exist, so an index alone
  // names no node, and the comparison takes in both fields.
  bool fixedGrade = false;
  ElementId index = kNone;
  bool operator==(const NodeRef&) const = default;
};

std::string Joined(const InpWords& w, int from) {
  std::string s;
  for (int i = from; i < w.count; ++i) {
    if (i > from) s += ' ';
    const std::string_view word = w.word[static_cast<std::size_t>(i)];
    // Empty words and words with blanks are quoted again; without the quotes an empty word would
    // vanish and "P 1" would turn into two words.
    const bool quote = word.empty() || word.find_first_of(" \t") != std::string_view::npos;
    if (quote) s += '"';
    s += word;
    if (quote) s += '"';
  }
  return s;
}

// Works through one text and is then spent: its tables are moved out at the end and its flags are
// not reset. `net_` is the network inside `result_`, so a text with faults still leaves a partly
// filled network there.
class Reader {
 public:
  Reader(InpReadResult& result, const InpReadOptions& options)
      : result_(result), net_(result.network), options_(options) {}

  void Run(std::string_view text) {
    // A refused text leaves the network untouched, and result_.file is where the caller learns of
    // it.
    if (!CheckText(text)) return;
    RegisterPatternsAndCurves(text);
    ReadLines(text);
    // The first pass's faults among the others, in line order.
    std::stable_sort(
        result_.errors.begin(), result_.errors.end(),
        [](const vorta::Status& a, const vorta::Status& b) { return a.line < b.line; });
    // Runs even when faults were found, so the result still holds joined nodes and links.
    Finish();
    // Needs the final indices that Finish gives. It is skipped after a fault, since an element
    // left out or half read would draw further faults that follow from the first.
    if (result_.errors.empty() && options_.checkNetwork) Validate();
  }

 private:
  // ---- The file as a whole -------------------------------------------------------------------

  // Empty and binary files; false when the file is one.
  bool CheckText(std::string_view text) {
    // A UTF-8 byte order mark is three bytes long. It is passed over here so that a file with
    // nothing but the mark and blanks counts as empty.
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (text.find_first_not_of(" \t\r\n\f\v", start) == std::string_view::npos) {
      result_.file = {.code = StatusCode::FileRefused, .text = "the file is empty"};
      return false;
    }
    // Text without a NUL byte, the usual case, is accepted without a walk over its lines.
    if (text.find('\0') == std::string_view::npos) return true;
    // NUL bytes after [END] are padding EPANET never reads.
    InpLineCursor lines(text);
    std::string_view line;
    InpWords w;
    while (lines.Next(line)) {
      // Tested before the header, so a NUL on the [END] line itself still refuses the file, while
      // those on later lines are not looked at.
      if (line.find('\0') != std::string_view::npos) {
        result_.file = {
            .code = StatusCode::FileRefused,
            .text = "not a text file (a NUL byte on line " + std::to_string(lines.Number()) + ")",
            .line = lines.Number()};
        return false;
      }
      SplitInpLine(line, w);
      if (w.count > 0 && InpSectionOfHeader(w.word[0]) == InpSection::End) break;
    }
    return true;
  }

  // EPANET's first pass: the IDs of patterns and curves, in file order, so that a line may name
  // one that the file defines further down; and counts to reserve the tables.
  void RegisterPatternsAndCurves(std::string_view text) {
    InpLineCursor lines(text);
    std::string_view line;
    InpWords w;
    InpSection section = InpSection::None;
    // One slot per section; lines outside a known section go to the slot of None. The size is
    // taken from None, so None must stay the highest value of the sections.
    std::size_t counts[static_cast<std::size_t>(InpSection::None) + 1] = {};
    while (lines.Next(line)) {
      // Outside [PATTERNS] and [CURVES] a line is only counted: its words are not needed unless
      // it may be a header (or starts with a quoted word, which may be one).
      std::size_t lead = 0;
      while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
      if (lead == line.size() || line[lead] == ';') continue;
      if (line[lead] != '[' && line[lead] != '"' && section != InpSection::Patterns &&
          section != InpSection::Curves) {
        ++counts[static_cast<std::size_t>(section)];
        continue;
      }
      SplitInpLine(line, w);
      if (w.count == 0) continue;
      const std::string_view first = w.word[0];
      if (first.starts_with('[')) {
        section = InpSectionOfHeader(first);
        // ReadLines stops at [END] too, so an ID defined after it is not registered.
        if (section == InpSection::End) break;
        continue;
      }
      ++counts[static_cast<std::size_t>(section)];
      if (section != InpSection::Patterns && section != InpSection::Curves) continue;
      const bool patterns = section == InpSection::Patterns;
      NameMap& index = patterns ? patternIds_ : curveIds_;
      // A pattern or curve repeats its ID on each of its lines; the first one creates the entry
      // and the others fall out here.
      if (index.contains(first)) continue;
      if (first.size() > static_cast<std::size_t>(kMaxElementName)) {
        // Error takes its line number, section and words from the shared members, which this pass
        // does not otherwise set. As the ID is not entered, each further line that starts with it
        // gives the fault again.
        line_ = lines.Number();
        section_ = section;
        words_ = w;
        Error(InvalidId, 0, " (longer than 31 characters)");
        continue;
      }
      // The index is the table's size before the push below, which keeps the map and the table in
      // step.
      const auto id = static_cast<ElementId>(patterns ? net_.patterns.size() : net_.curves.size());
      index.emplace(std::string(first), id);
      if (patterns) {
        net_.patterns.push_back({std::string(first), {}, {}});
      } else {
        net_.curves.push_back({std::string(first), CurveKind::Generic, {}, {}, {}});
        // Grows together with net_.curves. The 0 stands until CurveLine reads the curve's first
        // point.
        curveLine_.push_back(0);
      }
    }
    auto count = [&](InpSection s) { return counts[static_cast<std::size_t>(s)]; };
    // The junctions' table becomes the network's nodes, the reservoirs and tanks after them.
    junctions_.reserve(count(InpSection::Junctions) + count(InpSection::Reservoirs) +
                       count(InpSection::Tanks));
    // The counts are of lines, refused ones included, so they may be too high. They save
    // reallocations and decide nothing else.
    fixedGrade_.reserve(count(InpSection::Reservoirs) + count(InpSection::Tanks));
    nodeIds_.reserve(count(InpSection::Junctions) + count(InpSection::Reservoirs) +
                     count(InpSection::Tanks));
    const std::size_t links =
        count(InpSection::Pipes) + count(InpSection::Pumps) + count(InpSection::Valves);
    net_.links.reserve(links);
    linkFrom_.reserve(links);
    linkTo_.reserve(links);
    linkLine_.reserve(links);
    linkIds_.reserve(links);
  }

  void ReadLines(std::string_view text) {
    InpLineCursor lines(text);
    std::string_view line;
    // The first pass may have left a section here when it reported an ID that was too long.
    section_ = InpSection::None;
    while (lines.Next(line)) {
      line_ = lines.Number();
      raw_ = line;
      // The section methods see the line through `words_`, `raw_` and `line_`, so these must be
      // set before ReadLine is called.
      SplitInpLine(line, words_);
      if (words_.count == 0) {
        // A comment line names the pattern or curve that follows it; a blank line forgets it. A
        // comment that starts with a second ';' is a column heading.
        if (section_ == InpSection::Patterns || section_ == InpSection::Curves)
          lineComment_ = words_.comment.starts_with(';') ? std::string_view() : words_.comment;
        continue;
      }
      // Refused, and read all the same so that the lines after it are judged on their own.
      if (line.size() > kMaxInpLineLength)
        Error(LineTooLong, -1,
              " (" + std::to_string(line.size()) + "; EPANET reads at most " +
                  std::to_string(kMaxInpLineLength) + ")");
      if (words_.word[0].starts_with('[')) {
        section_ = InpSectionOfHeader(words_.word[0]);
        // Ends the reading altogether: headers and data after [END] have no effect.
        if (section_ == InpSection::End) return;
        if (section_ == InpSection::None) {
          Add(InpFault(line_, "", "", UnknownSection,
                       std::string(InpErrorMessage(UnknownSection)) + " " +
                           EchoedText(words_.word[0]) + ": section contents ignored"));
        }
        // After an unknown header section_ is None, and ReadLine passes over the lines until a
        // known header comes.
        continue;
      }
      // The remembered comment is dropped after one data line, so that it does not pass on to a
      // later pattern or curve.
      ReadLine();
      lineComment_ = {};
    }
  }

  // The section methods give nothing back. A fault goes on record through Error, and the next line
  // is read whatever happened to this one.
  void ReadLine() {
    switch (section_) {
      case InpSection::Title: return Title();
      case InpSection::Junctions: return Junction();
      case InpSection::Reservoirs:
      case InpSection::Tanks: return Tank();
      case InpSection::Pipes: return Pipe();
      case InpSection::Pumps: return Pump();
      case InpSection::Valves: return Valve();
      case InpSection::Patterns: return PatternLine();
      case InpSection::Curves: return CurveLine();
      case InpSection::Demands: return DemandLine();
      case InpSection::Controls: return Control();
      case InpSection::Rules: return Rule();
      case InpSection::Sources: return Source();
      case InpSection::Emitters: return Emitter();
      case InpSection::Leakage: return Leakage();
      case InpSection::Quality: return Quality();
      case InpSection::Status: return Status();
      case InpSection::Energy: return EnergyLine();
      case InpSection::Reactions: return Reaction();
      case InpSection::Mixing: return Mixing();
      case InpSection::Report: return Report();
      case InpSection::Times: return TimesLine();
      case InpSection::Options: return Option();
      case InpSection::Tags: return Tag();
      case InpSection::Coordinates: return Coordinate();
      case InpSection::Vertices: return VertexLine();
      case InpSection::Labels: return Keep(net_.labels);
      case InpSection::Backdrop: return Keep(net_.backdrop);
      case InpSection::Roughness:  // read and ignored, as EPANET does
      case InpSection::End:
      case InpSection::None: return;
    }
  }

  // ---- Words and faults ----------------------------------------------------------------------

  int N() const { return words_.count; }
  // Not checked against the number of words; a caller must first make sure with N() that the word
  // is there.
  std::string_view W(int i) const { return words_.word[static_cast<std::size_t>(i)]; }

  void Add(vorta::Status e) {
    // The list stops growing at kMaxInpErrors and the rest are counted: 130 faults leave 100 in
    // the list and 30 in errorsLeftOut.
    if (result_.errors.size() >= kMaxInpErrors) {
      ++result_.errorsLeftOut;
      return;
    }
    result_.errors.push_back(std::move(e));
  }

  // A fault of the current line: EPANET's message, the word it is about (-1: none) and more.
  void Error(int code, int word, std::string_view more = {}) {
    // Code 203 with the word J9 gives "undefined node J9". The line's first word becomes the
    // fault's element, whichever word was wrong, and long words are cut in both places.
    std::string text(InpErrorMessage(code));
    if (word >= 0 && word < N()) text += " " + EchoedText(W(word));
    text += more;
    Add(InpFault(line_, std::string(InpSectionName(section_)), N() > 0 ? EchoedText(W(0)) : "",
                 code, std::move(text)));
  }

  // A missing word fails in the same way as one that is not a number, so callers can test both at
  // once.
  bool Number(int i, double& v) { return i < N() && InpNumberOf(W(i), v); }

  // The line number stays with the text, so that a later parse of the kept lines can still say
  // where a problem stands.
  void Keep(std::vector<KeptLine>& lines) { lines.push_back({line_, std::string(words_.data)}); }

  std::string Comment() const { return std::string(words_.comment); }

  // ---- Nodes and links -----------------------------------------------------------------------

  NodeRef FindNodeRef(std::string_view name) const {
    // One map holds both kinds of node: values below kFixedGradeBase are junctions, the others are
    // the base plus the place in fixedGrade_. The third reservoir or tank is stored as 1073741826
    // and comes back as {true, 2}.
    const ElementId id = Lookup(nodeIds_, name);
    if (id == kNone) return {};
    return id >= 0 && static_cast<std::size_t>(id) < kFixedGradeBase
               ? NodeRef{false, id}
               : NodeRef{true, static_cast<ElementId>(id - kFixedGradeBase)};
  }
  // The node of a [COORDINATES] line. Files list the nodes' coordinates in the nodes' order
  // (junctions, then reservoirs and tanks) as a rule: the node after the last line's is tried
  // before the name is looked up.
  NodeRef CoordinateNodeRef(std::string_view name) {
    NodeRef next = coordinateNext_;
    // Past the last junction the guess moves on to the first reservoir or tank.
    if (!next.fixedGrade && static_cast<std::size_t>(next.index) >= junctions_.size())
      next = {true, 0};
    const std::vector<NetworkNode>& nodes = next.fixedGrade ? fixedGrade_ : junctions_;
    const auto at = static_cast<std::size_t>(next.index);
    // The name at the guessed place is compared first, so a wrong guess costs a lookup but cannot
    // give a wrong node. Files in another order are read just as well, only more slowly.
    const NodeRef ref = at < nodes.size() && nodes[at].name == name ? next : FindNodeRef(name);
    // A name that is not found leaves the guess where it was, so one stray line does not upset the
    // lines after it.
    if (ref.index != kNone) coordinateNext_ = {ref.fixedGrade, ref.index + 1};
    return ref;
  }
  // The pointer holds until its table grows, so it is for use within the current line.
  NetworkNode* NodeOf(NodeRef ref) {
    if (ref.index == kNone) return nullptr;
    return ref.fixedGrade ? &fixedGrade_[static_cast<std::size_t>(ref.index)]
                          : &junctions_[static_cast<std::size_t>(ref.index)];
  }

  // EPANET's addnodeID: false (and the fault given) for an ID already used or too long.
  bool NewNodeId(bool fixedGrade) {
    // This is the place the node will take in its table, so the caller must append the node right
    // after a true result. As both kinds share nodeIds_, a tank cannot take the ID of a junction.
    const std::size_t index = fixedGrade ? kFixedGradeBase + fixedGrade_.size() : junctions_.size();
    return NewId(nodeIds_, static_cast<ElementId>(index));
  }

  // The index is that of the next link, so NewLink must follow before another ID is entered.
  bool NewLinkId() { return NewId(linkIds_, static_cast<ElementId>(net_.links.size())); }

  // The line's ID entered in `ids` as `index` (one lookup of the name); false, with the fault
  // given, when it is already there (EPANET's 215) or longer than EPANET allows.
  bool NewId(NameMap& ids, ElementId index) {
    const std::string_view id = W(0);
    if (id.size() > static_cast<std::size_t>(kMaxElementName)) {
      if (ids.contains(id))
        Error(DuplicateId, 0);
      else
        Error(InvalidId, 0, " (longer than 31 characters)");
      return false;
    }
    // try_emplace leaves an existing entry alone: on a duplicate the first element keeps the ID.
    if (!ids.try_emplace(std::string(id), index).second) {
      Error(DuplicateId, 0);
      return false;
    }
    return true;
  }

  ElementId FindLinkId(std::string_view name) const { return Lookup(linkIds_, name); }
  ElementId FindPatternId(std::string_view name) const { return Lookup(patternIds_, name); }
  ElementId FindCurveId(std::string_view name) const { return Lookup(curveIds_, name); }
  bool IsSi() const { return IsUsCustomary(net_.options.flowUnits) == false; }

  void Title() {
    // Title lines after the third are dropped without a fault.
    if (titleLines_ >= 3) return;
    // The line as written (a comment included), cut to EPANET's 79 characters.
    std::string line(raw_.substr(0, 79));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    // Lines without words do not reach this method, but a line whose words begin after the 79th
    // character is blank once it is cut. It does not use up one of the three.
    if (line.find_first_not_of(" \t") == std::string::npos ||
        line[line.find_first_not_of(" \t")] == ';')
      return;
    if (titleLines_ > 0) net_.title += '\n';
    net_.title += line;
    ++titleLines_;
  }

  // [JUNCTIONS] id elevation (demand) (pattern)
  void Junction() {
    if (!NewNodeId(false)) return;
    NetworkNode& node = junctions_.emplace_back();
    node.name = std::string(W(0));
    node.kind = NodeKind::Junction;
    node.comment = Comment();
    double el = 0, d = 0;
    ElementId p = kNone;
    // The first fault stops the reading of further words, and those values keep their defaults.
    // The junction is added all the same, so that pipes and demands that name it are not reported
    // as well.
    int fault = 0, word = -1;
    if (N() > 1 && !Number(1, el)) fault = IllegalNumber, word = 1, el = 0;
    if (!fault && N() > 2 && !Number(2, d)) fault = IllegalNumber, word = 2, d = 0;
    // An empty quoted word stands for no pattern, here as on the other lines that may name one.
    if (!fault && N() > 3 && !W(3).empty()) {
      p = FindPatternId(W(3));
      if (p == kNone) fault = UndefinedPattern, word = 3;
    }
    node.elevation = el;
    // Added even when the demand is 0: DemandLine takes entry 0 to be the one that came from this
    // line.
    node.demands.push_back({d, p, ""});
    // junctionLine_ and demandsReplaced_ are indexed like junctions_ and must grow with it.
    junctionLine_.push_back(line_);
    demandsReplaced_.push_back(false);
    if (fault) Error(fault, word);
  }

  double TankValue(int i, double fallback, int& fault, int& word) {
    // Once a fault is set the later calls fall through to their fallback, so a run of calls
    // reports its first fault alone.
    if (fault) return fallback;
    double v = 0;
    if (!Number(i, v)) {
      fault = IllegalNumber, word = i;
      return fallback;
    }
    if (v < 0) {
      fault = IllegalNodeValue, word = i;
      return fallback;
    }
    return v;
  }

  // [RESERVOIRS] id head (pattern); [TANKS] id elevation initial minimum maximum diameter
  // (minimum volume) (volume curve) (overflow). A line of at most three words is a reservoir,
  // and so is a tank of diameter 0, whichever section it stands in (EPANET's tankdata).
  void Tank() {
    if (!NewNodeId(true)) return;
    NetworkNode node;
    node.name = std::string(W(0));
    node.comment = Comment();
    int fault = 0, word = -1;
    double el = 0, initial = 0, minimum = 0, maximum = 0, diameter = 0, volume = 0;
    ElementId pattern = kNone, curve = kNone;
    bool overflow = false;
    // Even a line with nothing but an ID goes on to be added, as a reservoir at 0, so that links
    // to it still find their node.
    if (N() < 2) fault = Syntax;
    if (!fault && !Number(1, el)) fault = IllegalNumber, word = 1, el = 0;
    if (N() <= 3) {
      if (N() == 3 && !fault && !W(2).empty()) {
        pattern = FindPatternId(W(2));
        if (pattern == kNone) fault = UndefinedPattern, word = 2;
      }
    } else if (!fault) {
      if (N() < 6) {
        fault = Syntax;
      } else {
        initial = TankValue(2, 0, fault, word);
        minimum = TankValue(3, 0, fault, word);
        maximum = TankValue(4, 0, fault, word);
        diameter = TankValue(5, 0, fault, word);
        if (N() >= 7) volume = TankValue(6, 0, fault, word);
        // An empty word or one that starts with '*' holds the curve's place, so that the overflow
        // word can follow without a curve: "T1 100 15 5 25 120 0 * YES".
        if (!fault && N() >= 8 && !W(7).empty() && W(7)[0] != '*') {
          curve = FindCurveId(W(7));
          if (curve == kNone)
            fault = UndefinedCurve, word = 7;
          else
            net_.curves[static_cast<std::size_t>(curve)].kind = CurveKind::Volume;
        }
        if (!fault && N() >= 9) {
          if (InpMatch(W(8), "YES"))
            overflow = true;
          else if (!InpMatch(W(8), "NO"))
            fault = IllegalOption, word = 8;
        }
      }
    }
    node.elevation = el;
    // `pattern` is set from lines of three words alone, so a reservoir written as a tank of
    // diameter 0 has no head pattern.
    if (diameter == 0) {
      node.kind = NodeKind::Reservoir;
      node.headPattern = pattern;
    } else {
      node.kind = NodeKind::Tank;
      node.initialLevel = initial;
      node.minimumLevel = minimum;
      node.maximumLevel = maximum;
      node.diameter = diameter;
      node.minimumVolume = volume;
      node.volumeCurve = curve;
      node.canOverflow = overflow;
    }
    fixedGrade_.push_back(std::move(node));
    fixedGradeLine_.push_back(line_);
    if (fault) Error(fault, word);
  }

  // The two end nodes of a link line; false (the fault given) when one is missing.
  bool EndNodes(NodeRef& from, NodeRef& to) {
    // The lookup knows the nodes read so far, so the node sections must stand before the links in
    // the file; a node defined further down counts as undefined.
    from = FindNodeRef(W(1));
    if (from.index == kNone) {
      Error(UndefinedNode, 1);
      return false;
    }
    to = FindNodeRef(W(2));
    if (to.index == kNone) {
      Error(UndefinedNode, 2);
      return false;
    }
    if (from == to) {
      Error(SameEndNodes, 0);
      return false;
    }
    return true;
  }

  // The ends are kept as NodeRefs beside the link, because the final index of a tank is not known
  // until the number of junctions is. linkFrom_, linkTo_ and linkLine_ are indexed like
  // net_.links, so a link must be added through this method.
  Link& NewLink(LinkKind kind, NodeRef from, NodeRef to) {
    Link& link = net_.links.emplace_back();
    link.name = std::string(W(0));
    link.kind = kind;
    link.comment = Comment();
    linkFrom_.push_back(from);
    linkTo_.push_back(to);
    linkLine_.push_back(line_);
    return link;
  }

  // [PIPES] id node1 node2 (length) (diameter) (roughness) (minor loss) (status)
  void Pipe() {
    if (N() < 3) return Error(Syntax, -1, ": a pipe needs its ID and its two nodes");
    NodeRef from, to;
    // The ends are checked first, so a pipe refused for its nodes does not use up its ID.
    if (!EndNodes(from, to) || !NewLinkId()) return;
    Link& link = NewLink(LinkKind::Pipe, from, to);
    // These defaults serve lines that end early. The pipe is in the table by now, and a bad word
    // further on is reported but leaves the pipe there for later lines to name.
    link.length = IsSi() ? 100.0 : 330.0;
    link.diameter = IsSi() ? 254.0 : 10.0;
    switch (net_.options.headloss) {
      case HeadlossFormula::HazenWilliams: link.roughness = 130; break;
      case HeadlossFormula::DarcyWeisbach: link.roughness = 0.0005; break;
      case HeadlossFormula::ChezyManning: link.roughness = 0.01; break;
    }
    double x = 0;
    if (N() > 3) {
      if (!Number(3, x) || x <= 0) return Error(IllegalNumber, 3);
      link.length = x;
    }
    if (N() > 4) {
      if (!Number(4, x) || x <= 0) return Error(IllegalNumber, 4);
      link.diameter = x;
    }
    if (N() > 5) {
      if (!Number(5, x) || x <= 0) return Error(IllegalNumber, 5);
      link.roughness = x;
    }
    auto status = [&](std::string_view word) {
      if (InpMatch(word, "CV"))
        link.checkValve = true;
      else if (InpMatch(word, "CLOSED"))
        link.status = LinkStatus::Closed;
      else if (InpMatch(word, "OPEN"))
        link.status = LinkStatus::Open;
      else
        return false;
      return true;
    };
    // The seventh word may be a status or a minor loss when it is the last: "P1 J1 J2 100 8 130
    // CV" makes a check valve, and 0.5 in its place is a loss. With eight words the loss must come
    // first and the status second.
    if (N() == 7 && !status(W(6))) {
      if (!Number(6, x) || x < 0) return Error(IllegalNumber, 6);
      link.minorLoss = x;
    }
    if (N() > 7) {
      if (!Number(6, x) || x < 0) return Error(IllegalNumber, 6);
      link.minorLoss = x;
      if (!status(W(7))) return Error(IllegalOption, 7);
    }
  }

  // [PUMPS] id node1 node2 {HEAD curve | POWER value | SPEED value | PATTERN pattern}
  void Pump() {
    if (N() < 3) return Error(Syntax, -1, ": a pump needs its ID and its two nodes");
    NodeRef from, to;
    if (!EndNodes(from, to) || !NewLinkId()) return;
    Link& link = NewLink(LinkKind::Pump, from, to);
    // Keyword and value go in pairs from the fourth word on: "PU1 J1 J2 HEAD C1 SPEED 1.2" is read
    // with m = 4 and then m = 6.
    for (int m = 4; m < N(); m += 2) {
      const std::string_view key = W(m - 1);
      double y = 0;
      if (InpMatch(key, "POWER")) {
        if (!Number(m, y) || y <= 0) return Error(IllegalNumber, m);
        link.power = y;
        // A head curve wins over a power in either order: here the kind is left alone when a curve
        // is known, and HEAD sets it whatever came before.
        if (link.headCurve == kNone) link.pumpKind = PumpKind::ConstantPower;
      } else if (InpMatch(key, "HEAD")) {
        const ElementId c = FindCurveId(W(m));
        if (c == kNone) return Error(UndefinedCurve, m);
        link.headCurve = c;
        link.pumpKind = PumpKind::HeadCurve;
      } else if (InpMatch(key, "PATT")) {
        const ElementId p = FindPatternId(W(m));
        if (p == kNone && !W(m).empty()) return Error(UndefinedPattern, m);
        link.speedPattern = p;
      } else if (InpMatch(key, "SPEE")) {
        if (!Number(m, y) || y < 0) return Error(IllegalNumber, m);
        link.speed = y;
      } else {
        return Error(Syntax, m - 1, ": a pump's keywords are HEAD, POWER, SPEED and PATTERN");
      }
    }
  }

  // EPANET's valvecheck: PRVs, PSVs and FCVs joined to a fixed-grade node or to one another in
  // ways that leave their settings in conflict.
  int ValveConnection(ValveKind type, NodeRef j1, NodeRef j2) const {
    using V = ValveKind;
    // The other valve types may be joined in any way.
    if (type != V::PRV && type != V::PSV && type != V::FCV) return 0;
    if (j1.fixedGrade || j2.fixedGrade) return ValveToTank;
    // The valve is compared with those read before it, so a pair is judged when its second valve
    // is read. That is why pairs of unlike types appear below once for each order.
    for (ElementId k : valves_) {
      const Link& v = net_.links[static_cast<std::size_t>(k)];
      const NodeRef v1 = linkFrom_[static_cast<std::size_t>(k)];
      const NodeRef v2 = linkTo_[static_cast<std::size_t>(k)];
      const V t = v.valveKind;
      // Two PRVs may not share their downstream node or stand in series. With one from J1 to J2,
      // another from J3 to J2 or from J2 to J3 is refused.
      if (t == V::PRV && type == V::PRV && (v2 == j2 || v2 == j1 || v1 == j2)) return ValveToValve;
      // The mirror case: two PSVs may not share their upstream node or stand in series.
      if (t == V::PSV && type == V::PSV && (v1 == j1 || v1 == j2 || v2 == j1)) return ValveToValve;
      // A PRV may not discharge into the upstream node of a PSV; the next line is the same pair
      // read in the other order.
      if (t == V::PSV && type == V::PRV && v1 == j2) return ValveToValve;
      if (t == V::PRV && type == V::PSV && v2 == j1) return ValveToValve;
      // An FCV may not lead into the upstream node of a PSV, nor, in the next line, start at the
      // downstream node of a PRV. The last two tests are these pairs in the other order.
      if (t == V::FCV && type == V::PSV && v2 == j1) return ValveToValve;
      if (t == V::FCV && type == V::PRV && v1 == j2) return ValveToValve;
      if (t == V::PSV && type == V::FCV && v1 == j2) return ValveToValve;
      if (t == V::PRV && type == V::FCV && v2 == j1) return ValveToValve;
    }
    return 0;
  }

  // [VALVES] id node1 node2 diameter type setting (minor loss) (PCV curve)
  void Valve() {
    if (N() < 5)
      return Error(Syntax, -1, ": a valve needs its ID, its two nodes, diameter and type");
    NodeRef from, to;
    if (!EndNodes(from, to)) return;
    ValveKind type;
    switch (InpFindMatch(W(4), {"PRV", "PSV", "PBV", "FCV", "TCV", "GPV", "PCV"})) {
      case 0: type = ValveKind::PRV; break;
      case 1: type = ValveKind::PSV; break;
      case 2: type = ValveKind::PBV; break;
      case 3: type = ValveKind::FCV; break;
      case 4: type = ValveKind::TCV; break;
      case 5: type = ValveKind::GPV; break;
      case 6: type = ValveKind::PCV; break;
      default: return Error(IllegalOption, 4, " (PRV, PSV, PBV, FCV, TCV, GPV or PCV)");
    }
    // Done before the ID is entered, so a refused valve leaves nothing behind, neither its ID nor
    // an entry in valves_ that later valves would be compared with.
    if (const int fault = ValveConnection(type, from, to); fault != 0) {
      // Names the fixed-grade node in the message, the first one when both ends are such nodes.
      if (fault == ValveToTank) return Error(fault, from.fixedGrade ? 1 : 2);
      return Error(fault, -1);
    }
    if (!NewLinkId()) return;
    Link& link = NewLink(LinkKind::Valve, from, to);
    // Keeps the index rather than a pointer, because net_.links may move as it grows.
    valves_.push_back(static_cast<ElementId>(net_.links.size() - 1));
    link.valveKind = type;
    link.status = LinkStatus::Active;
    link.diameter = IsSi() ? 254.0 : 10.0;
    double x = 0;
    if (!Number(3, x) || x <= 0) return Error(IllegalNumber, 3);
    link.diameter = x;
    if (N() > 5) {
      // For a GPV the setting's place holds the ID of a head loss curve, and the valve starts Open
      // instead of Active.
      if (type == ValveKind::GPV) {
        const ElementId c = FindCurveId(W(5));
        if (c == kNone) return Error(UndefinedCurve, 5);
        link.valveCurve = c;
        net_.curves[static_cast<std::size_t>(c)].kind = CurveKind::Headloss;
        link.status = LinkStatus::Open;
      } else {
        if (!Number(5, x)) return Error(IllegalNumber, 5);
        link.setting = x;
      }
    }
    if (N() > 6) {
      if (!Number(6, x) || x < 0) return Error(IllegalNumber, 6);
      link.minorLoss = x;
    }
    if (N() > 7 && type == ValveKind::PCV) {
      const ElementId c = FindCurveId(W(7));
      if (c == kNone) return Error(UndefinedCurve, 7);
      link.valveCurve = c;
      net_.curves[static_cast<std::size_t>(c)].kind = CurveKind::Valve;
      // The setting of a PCV with a curve is held to at most 100: 120 becomes 100.
      if (link.setting > 100.0) link.setting = 100.0;
    }
  }

  // ---- Patterns, curves, demands -------------------------------------------------------------

  void PatternLine() {
    if (W(0).size() > static_cast<std::size_t>(kMaxElementName)) return;  // said in the first pass
    if (N() < 2) return Error(Syntax, -1, ": a pattern line needs its ID and multipliers");
    const ElementId p = FindPatternId(W(0));
    if (p == kNone) return Error(UndefinedPattern, 0);
    Pattern& pattern = net_.patterns[static_cast<std::size_t>(p)];
    if (pattern.comment.empty()) pattern.comment = std::string(lineComment_);
    std::vector<double>& f = pattern.multipliers;
    // The lines of one pattern add up: "P1 1.0 1.2" followed by "P1 0.8" gives three multipliers.
    // On a bad word those before it stay.
    for (int j = 1; j < N(); ++j) {
      double x = 0;
      if (!Number(j, x)) return Error(IllegalNumber, j);
      f.push_back(x);
    }
  }

  void CurveLine() {
    if (W(0).size() > static_cast<std::size_t>(kMaxElementName)) return;  // said in the first pass
    if (N() < 3) return Error(Syntax, -1, ": a curve line needs its ID, an X value and a Y value");
    double x = 0, y = 0;
    if (!Number(1, x)) return Error(IllegalNumber, 1);
    if (!Number(2, y)) return Error(IllegalNumber, 2);
    const ElementId c = FindCurveId(W(0));
    if (c == kNone) return Error(UndefinedCurve, 0);
    Curve& curve = net_.curves[static_cast<std::size_t>(c)];
    // Must come before the push, while an empty table still marks the first point. Validate
    // reports a fault of the whole curve on this line.
    if (curve.x.empty()) curveLine_[static_cast<std::size_t>(c)] = line_;
    if (curve.comment.empty()) curve.comment = std::string(lineComment_);
    curve.x.push_back(x);
    curve.y.push_back(y);
    if (N() > 3) {
      static constexpr CurveKind kinds[] = {CurveKind::Volume,     CurveKind::Pump,
                                            CurveKind::Efficiency, CurveKind::Headloss,
                                            CurveKind::Generic,    CurveKind::Valve};
      // The place of the word in this list picks the entry of `kinds`, so the two must keep the
      // same order. An unknown word leaves the kind as it is, and an element that uses the curve
      // may still change it.
      const int k = InpFindMatch(W(3), {"VOLUME", "PUMP", "EFFIC", "HEADLOSS", "GENERIC", "VALVE"});
      if (k >= 0) curve.kind = kinds[k];
    }
  }

  // [DEMANDS] junction demand (pattern) (;category): the first line of a junction replaces the
  // demand of its [JUNCTIONS] line, further lines add to it.
  void DemandLine() {
    if (N() < 2) return Error(Syntax, -1, ": a demand needs its junction and a value");
    double y = 0;
    if (!Number(1, y)) return Error(IllegalNumber, 1);
    const NodeRef ref = FindNodeRef(W(0));
    if (ref.index == kNone) return Error(UndefinedNode, 0);
    // A demand on a reservoir or tank is passed over without a fault.
    if (ref.fixedGrade) return;
    ElementId p = kNone;
    if (N() >= 3 && !W(2).empty()) {
      p = FindPatternId(W(2));
      if (p == kNone) return Error(UndefinedPattern, 2);
    }
    NetworkNode& node = junctions_[static_cast<std::size_t>(ref.index)];
    std::string category(words_.comment.substr(0, static_cast<std::size_t>(kMaxElementName)));
    const auto i = static_cast<std::size_t>(ref.index);
    // With 50 on the junction's own line and demand lines of 30 and 20, the 30 replaces the 50 and
    // the 20 is added, so the total is 50 and not 100.
    if (!demandsReplaced_[i] && !node.demands.empty()) {
      node.demands[0] = {y, p, std::move(category)};
      demandsReplaced_[i] = true;
    } else {
      node.demands.push_back({y, p, std::move(category)});
    }
  }

  // ---- Controls and rules (kept as read, checked as EPANET checks them) ----------------------

  void Control() {
    // Checks the line and keeps it as text; ParseSimpleControls reads the values from it later.
    // The link and the node must have been read before this line.
    int n = N();
    if (n < 6) return Error(Syntax, -1, ": LINK id setting AT TIME t, or IF NODE id ABOVE/BELOW x");
    if (InpMatch(W(n - 1), "DISABLED")) --n;
    const ElementId k = FindLinkId(W(1));
    if (k == kNone) return Error(UndefinedLink, 1);
    const Link& link = net_.links[static_cast<std::size_t>(k)];
    const bool gpv = link.kind == LinkKind::Valve && link.valveKind == ValveKind::GPV;
    if (link.kind == LinkKind::Pipe && link.checkValve) return Error(ControlOfCvOrGpv, 1);
    double setting = 0;
    bool numeric = false;
    // OPEN and CLOSED suit a GPV as well, so nothing is left to check in this branch.
    if (InpMatch(W(2), "OPEN") || InpMatch(W(2), "CLOSED")) {
    } else if (gpv) {
      return Error(ControlOfCvOrGpv, 1);
    } else if (!Number(2, setting)) {
      return Error(IllegalNumber, 2);
    } else {
      numeric = true;
    }
    if (numeric && (link.kind == LinkKind::Pump || link.kind == LinkKind::Pipe) && setting < 0)
      return Error(IllegalLinkValue, 2);
    const bool timed = InpMatch(W(4), "TIME") || InpMatch(W(4), "CLOCKTIME");
    if (!timed) {
      if (n < 8) return Error(Syntax, -1, ": IF NODE id ABOVE/BELOW value");
      if (FindNodeRef(W(5)).index == kNone) return Error(UndefinedNode, 5);
      if (!InpMatch(W(6), "BELOW") && !InpMatch(W(6), "ABOVE")) return Error(IllegalOption, 6);
      double level = 0;
      if (!Number(7, level)) return Error(IllegalNumber, 7);
    } else {
      const double t = n == 6 ? InpHours(W(5), "") : InpHours(W(5), W(6));
      if (t < 0) return Error(IllegalOption, 5);
    }
    // Reached by lines without a fault alone, so the kept controls are those that passed.
    Keep(net_.controls);
  }

  void Rule() {
    enum State { None, RuleLine, If, Then, Else, Priority, Failed };
    // ruleState_ carries the place within a rule from line to line. After a fault the lines are
    // passed over until the next RULE, which starts afresh from whatever state.
    if (ruleState_ == Failed && !InpMatch(W(0), "RULE")) return;
    int fault = 0;
    switch (
        InpFindMatch(W(0), {"RULE", "IF", "AND", "OR", "THEN", "ELSE", "PRIORITY", "DISABLED"})) {
      case 0:
        if (N() != 2) {
          fault = Syntax;
          break;
        }
        ruleState_ = RuleLine;
        break;
      case 1:
        if (ruleState_ != RuleLine) {
          fault = MisplacedRuleClause;
          break;
        }
        ruleState_ = If;
        fault = RulePremise();
        break;
      case 2:
        // AND continues the clause that is open: a further condition after IF, a further action
        // after THEN or ELSE.
        if (ruleState_ == If)
          fault = RulePremise();
        else if (ruleState_ == Then || ruleState_ == Else)
          fault = RuleAction();
        else
          fault = MisplacedRuleClause;
        break;
      case 3: fault = ruleState_ == If ? RulePremise() : MisplacedRuleClause; break;
      case 4:
        if (ruleState_ != If) {
          fault = MisplacedRuleClause;
          break;
        }
        ruleState_ = Then;
        fault = RuleAction();
        break;
      case 5:
        if (ruleState_ != Then) {
          fault = MisplacedRuleClause;
          break;
        }
        ruleState_ = Else;
        fault = RuleAction();
        break;
      case 6: {
        if (ruleState_ != Then && ruleState_ != Else) {
          fault = MisplacedRuleClause;
          break;
        }
        ruleState_ = Priority;
        double x = 0;
        if (!Number(1, x)) fault = IllegalNumber;
        break;
      }
      case 7:
        // DISABLED leaves the state unchanged, so a PRIORITY line may still follow it.
        if (ruleState_ != Then && ruleState_ != Else && ruleState_ != Priority)
          fault = MisplacedRuleClause;
        break;
      default: fault = Syntax;
    }
    // A rule with a fault is reported once; EPANET passes over the rest of it.
    if (fault) {
      // The line with the fault is still kept below, but the early return drops the rest of its
      // rule.
      ruleState_ = Failed;
      Error(fault, -1);
    }
    Keep(net_.rules);
  }

  // IF/AND/OR object id variable operator value, or SYSTEM variable operator value.
  int RulePremise() {
    // Returns the error code, or 0 when the premise is good. "IF TANK T1 LEVEL BELOW 10" has six
    // words; a SYSTEM premise has no ID, so its variable and operator stand one word earlier.
    if (N() != 5 && N() != 6) return Syntax;
    const int object = InpFindMatch(
        W(1), {"Junc", "Reser", "Tank", "Pipe", "Pump", "Valve", "NODE", "LINK", "SYSTEM"});
    static const std::initializer_list<std::string_view> variables = {
        "DEMAND",  "HEAD",  "GRADE", "LEVEL",     "PRESSURE", "FLOW",     "STATUS",
        "SETTING", "POWER", "TIME",  "CLOCKTIME", "FILLTIME", "DRAINTIME"};
    int v;
    int opWord;
    if (object == 8) {
      v = InpFindMatch(W(2), variables);
      // The numbers are places in `variables`: 0 is DEMAND, 9 TIME and 10 CLOCKTIME, the ones
      // SYSTEM can have. Reordering that list would break these tests and those below.
      if (v != 0 && v != 9 && v != 10) return Syntax;
      opWord = 3;
    } else {
      v = InpFindMatch(W(3), variables);
      if (v < 0) return Syntax;
      if (object < 0) return Syntax;
      const bool node = object <= 2 || object == 6;
      if (node) {
        const NodeRef ref = FindNodeRef(W(2));
        if (ref.index == kNone) return UndefinedNode;
        // FILLTIME and DRAINTIME need a reservoir or tank. Other than these a node has the first
        // five variables, and a link has 5 to 7: FLOW, STATUS and SETTING.
        if (v == 11 || v == 12) {
          if (!ref.fixedGrade) return Syntax;
        } else if (v > 4) {
          return Syntax;
        }
      } else {
        if (FindLinkId(W(2)) == kNone) return UndefinedLink;
        if (v != 5 && v != 6 && v != 7) return Syntax;
      }
      opWord = 4;
    }
    if (InpFindMatch(W(opWord), {"=", "<>", "<=", ">=", "<", ">", "IS", "NOT", "BELOW", "ABOVE"}) <
        0)
      return Syntax;
    // A node or link premise with a time variable has been refused above, so this is a SYSTEM
    // premise: its time is the fifth word, and a sixth is the unit.
    if (v == 9 || v == 10) {
      const double x = N() == 6 ? InpHours(W(4), W(5)) : InpHours(W(4), "");
      if (x < 0) return IllegalNumber;
    } else if (InpFindMatch(W(N() - 1), {"OPEN", "CLOSED", "ACTIVE"}) < 0) {
      double x = 0;
      if (!Number(N() - 1, x)) return IllegalNumber;
    }
    return 0;
  }

  // THEN/ELSE/AND LINK id variable IS value.
  int RuleAction() {
    if (N() != 6) return Syntax;
    const ElementId j = FindLinkId(W(2));
    if (j == kNone) return UndefinedLink;
    const Link& link = net_.links[static_cast<std::size_t>(j)];
    if (link.kind == LinkKind::Pipe && link.checkValve) return ControlOfCvOrGpv;
    // A status word is accepted before the number is tried, so a GPV can be opened or closed but
    // not given a value.
    if (InpFindMatch(W(5), {"OPEN", "CLOSED", "ACTIVE"}) >= 0) return 0;
    double x = 0;
    if (!Number(5, x) || x < 0) return IllegalNumber;
    if (link.kind == LinkKind::Valve && link.valveKind == ValveKind::GPV) return IllegalNumber;
    return 0;
  }

  // ---- NetworkNode and link properties --------------------------------------------------------------

  // [SOURCES] node (type) quality (pattern)
  void Source() {
    if (N() < 2) return Error(Syntax, -1, ": a source needs its node and a strength");
    const NodeRef ref = FindNodeRef(W(0));
    if (ref.index == kNone) return Error(UndefinedNode, 0);
    int i = 2;
    // The type may be left out, in which case the second word is already the strength. That is
    // also why a bad second word is reported below as an illegal option: it may be a mistyped
    // type.
    if (InpFindMatch(W(1), {"CONCEN", "MASS", "SETPOINT", "FLOWPACED"}) < 0) i = 1;
    if (i >= N()) return Error(Syntax, -1, ": the source's strength is missing");
    double c0 = 0;
    if (!Number(i, c0)) return Error(i == 1 ? IllegalOption : IllegalNumber, i);
    if (N() > i + 1 && !W(i + 1).empty() && W(i + 1) != "*" && FindPatternId(W(i + 1)) == kNone)
      return Error(UndefinedPattern, i + 1);
    // Kept as text without the node's ID: "S1 MASS 5 P1" leaves "MASS 5 P1". A later line for the
    // same node replaces it.
    NodeOf(ref)->sourceLine = Joined(words_, 1);
  }

  // [EMITTERS] junction coefficient
  void Emitter() {
    if (N() < 2) return Error(Syntax, -1, ": an emitter needs its junction and a coefficient");
    const NodeRef ref = FindNodeRef(W(0));
    if (ref.index == kNone) return Error(UndefinedNode, 0);
    if (ref.fixedGrade) return;
    double k = 0;
    if (!Number(1, k)) return Error(IllegalNumber, 1);
    if (k < 0) return Error(IllegalNodeValue, 1);
    NodeOf(ref)->emitterCoefficient = k;
  }

  // [LEAKAGE] pipe area expansion
  void Leakage() {
    if (N() < 3) return Error(Syntax, -1, ": a leakage line needs its pipe and two coefficients");
    const ElementId j = FindLinkId(W(0));
    if (j == kNone) return Error(UndefinedLink, 0);
    Link& link = net_.links[static_cast<std::size_t>(j)];
    if (link.kind != LinkKind::Pipe) return;
    double c1 = 0, c2 = 0;
    if (!Number(1, c1)) return Error(IllegalNumber, 1);
    if (c1 < 0) return Error(IllegalNodeValue, 1);
    if (!Number(2, c2)) return Error(IllegalNumber, 2);
    if (c2 < 0) return Error(IllegalNodeValue, 2);
    // Set when both numbers are good, so a bad line does not leave half of its values on the pipe.
    link.leakArea = c1;
    link.leakExpansion = c2;
  }

  // Applies `apply` to every node (or link) that a one- or two-word range names, as EPANET's
  // [QUALITY], [STATUS] and [REACTIONS] do: numbers compared as numbers, other IDs as text.
  template <typename Element, typename Apply>
  void ForRange(std::vector<Element*>& elements, std::string_view lo, std::string_view hi,
                Apply apply) {
    // atol gives 0 for text that does not start with a number, so one such end makes the whole
    // range a text comparison. From 10 to 20 takes in "15" and also "15A"; from P1 to P3 takes in
    // P10, which sorts between them.
    const long i1 = std::atol(std::string(lo).c_str()), i2 = std::atol(std::string(hi).c_str());
    for (Element* e : elements) {
      if (i1 > 0 && i2 > 0) {
        const long i = std::atol(e->name.c_str());
        if (i >= i1 && i <= i2) apply(*e);
      } else if (lo <= std::string_view(e->name) && hi >= std::string_view(e->name)) {
        apply(*e);
      }
    }
  }
  // The pointers go stale when a node is added, so the list is built anew for each line that needs
  // it.
  std::vector<NetworkNode*> AllNodes() {
    std::vector<NetworkNode*> all;
    for (NetworkNode& n : junctions_) all.push_back(&n);
    for (NetworkNode& n : fixedGrade_) all.push_back(&n);
    return all;
  }
  std::vector<Link*> AllLinks() {
    std::vector<Link*> all;
    for (Link& k : net_.links) all.push_back(&k);
    return all;
  }

  // [QUALITY] node value, or first-node last-node value
  void Quality() {
    if (junctions_.empty() && fixedGrade_.empty()) return Error(UndefinedNode, 0);
    if (N() < 2) return;
    double c0 = 0;
    if (N() == 2) {
      const NodeRef ref = FindNodeRef(W(0));
      if (ref.index == kNone) return Error(UndefinedNode, 0);
      if (!Number(1, c0)) return Error(IllegalNumber, 1);
      if (c0 < 0) return Error(IllegalNodeValue, 1);
      NodeOf(ref)->initialQuality = c0;
      return;
    }
    if (!Number(2, c0)) return Error(IllegalNumber, 2);
    if (c0 < 0) return Error(IllegalNodeValue, 2);
    std::vector<NetworkNode*> all = AllNodes();
    // A range that matches no node is no fault, unlike a single unknown ID above.
    ForRange(all, W(0), W(1), [c0](NetworkNode& n) { n.initialQuality = c0; });
  }

  // EPANET's changestatus.
  static void ChangeStatus(Link& link, int status, double y) {  // status: 0 open, 1 closed, 2 value
    if (link.kind == LinkKind::Pipe ||
        (link.kind == LinkKind::Valve && link.valveKind == ValveKind::GPV)) {
      // A number does not change a pipe or a GPV.
      if (status != 2) link.status = status == 0 ? LinkStatus::Open : LinkStatus::Closed;
    } else if (link.kind == LinkKind::Pump) {
      if (status == 2) {
        link.speed = y;
        link.status = y == 0 ? LinkStatus::Closed : LinkStatus::Open;
      } else {
        // OPEN sets the speed to 1 even when the pump's own line gave another: a pump with SPEED
        // 1.2 runs at 1.0 after it.
        link.speed = status == 0 ? 1.0 : 0.0;
        link.status = status == 0 ? LinkStatus::Open : LinkStatus::Closed;
      }
    } else if (link.kind == LinkKind::Valve) {
      if (status == 2) {
        // A number puts the valve back under control; OPEN and CLOSED override the status and
        // leave the setting as it was.
        link.setting = y;
        link.status = LinkStatus::Active;
      } else {
        link.status = status == 0 ? LinkStatus::Open : LinkStatus::Closed;
      }
    }
  }

  // [STATUS] link OPEN|CLOSED|value, or first-link last-link ...
  void Status() {
    if (net_.links.empty()) return Error(UndefinedLink, 0);
    // The status is the last word, so n is both its place and the number of words before it: 1
    // means a single link, more mean a range given by the first two words.
    const int n = N() - 1;
    if (n < 1) return Error(Syntax, -1, ": a status line needs its link and a status");
    int status = 2;
    double y = 0;
    if (InpMatch(W(n), "OPEN"))
      status = 0;
    else if (InpMatch(W(n), "CLOSED"))
      status = 1;
    else if (!Number(n, y))
      return Error(IllegalNumber, n);
    else if (y < 0)
      return Error(IllegalLinkValue, n);
    if (n == 1) {
      const ElementId j = FindLinkId(W(0));
      if (j == kNone) return Error(UndefinedLink, 0);
      Link& link = net_.links[static_cast<std::size_t>(j)];
      if (link.kind == LinkKind::Pipe && link.checkValve) return Error(ControlOfCvOrGpv, 0);
      if (link.kind == LinkKind::Valve && link.valveKind == ValveKind::GPV && status == 2)
        return Error(ControlOfCvOrGpv, 0);
      ChangeStatus(link, status, y);
      return;
    }
    std::vector<Link*> all = AllLinks();
    ForRange(all, W(0), W(1), [&](Link& k) { ChangeStatus(k, status, y); });
  }

  // [ENERGY] GLOBAL/PUMP id PRICE/PATTERN/EFFIC value, DEMAND CHARGE value
  void EnergyLine() {
    const int n = N();
    if (n < 3) return Error(Syntax, -1, ": GLOBAL or PUMP id, then PRICE, PATTERN or EFFIC");
    double y = 0;
    if (InpMatch(W(0), "DEMAN")) {
      if (!Number(2, y)) return Error(IllegalNumber, 2);
      if (y < 0) return Error(IllegalOption, 2);
      net_.energy.demandCharge = y;
      return;
    }
    // Stays null for GLOBAL, and the assignments below then go to the network's own values.
    Link* pump = nullptr;
    if (InpMatch(W(0), "GLOB")) {
    } else if (InpMatch(W(0), "PUMP")) {
      if (n < 4) return Error(Syntax, -1, ": PUMP id PRICE, PATTERN or EFFIC value");
      const ElementId k = FindLinkId(W(1));
      if (k == kNone || net_.links[static_cast<std::size_t>(k)].kind != LinkKind::Pump)
        return Error(UndefinedPump, 1);
      pump = &net_.links[static_cast<std::size_t>(k)];
    } else {
      return Error(IllegalOption, 0);
    }
    // Counting from the end makes one test fit both forms: PRICE is the second word from the end
    // in "GLOBAL PRICE 0.1" and in "PUMP PU1 PRICE 0.1".
    if (InpMatch(W(n - 2), "PRICE")) {
      if (!Number(n - 1, y)) return Error(IllegalNumber, n - 1);
      if (y < 0) return Error(PumpEnergyData, n - 1);
      (pump ? pump->energyPrice : net_.energy.globalPrice) = y;
    } else if (InpMatch(W(n - 2), "PATT")) {
      const ElementId p = FindPatternId(W(n - 1));
      if (p == kNone && !W(n - 1).empty()) return Error(UndefinedPattern, n - 1);
      (pump ? pump->pricePattern : net_.energy.globalPricePattern) = p;
    } else if (InpMatch(W(n - 2), "EFFI")) {
      // The global efficiency is a number above 0, while a pump's is the ID of a curve.
      if (!pump) {
        if (!Number(n - 1, y)) return Error(IllegalNumber, n - 1);
        if (y <= 0) return Error(PumpEnergyData, n - 1);
        net_.energy.globalEfficiency = y;
      } else {
        const ElementId c = FindCurveId(W(n - 1));
        if (c == kNone) return Error(UndefinedCurve, n - 1);
        pump->efficiencyCurve = c;
        net_.curves[static_cast<std::size_t>(c)].kind = CurveKind::Efficiency;
      }
    } else {
      return Error(Syntax, -1, ": PRICE, PATTERN or EFFIC expected");
    }
  }

  // [REACTIONS]: pipe coefficients go to the pipes; the global lines and the tanks' lines are
  // kept as read.
  void Reaction() {
    const int n = N();
    if (n < 3) return;
    double y = 0;
    if (InpMatch(W(0), "ORDER")) {
      if (!Number(n - 1, y)) return Error(IllegalNumber, n - 1);
      if (InpMatch(W(1), "WALL")) {
        // The wall order must be 0 or 1; the bulk and tank orders may be other numbers.
        if (y != 0 && y != 1) return Error(IllegalOption, n - 1);
      } else if (!InpMatch(W(1), "BULK") && !InpMatch(W(1), "Tank")) {
        return Error(IllegalOption, 1);
      }
      return Keep(net_.reactions);
    }
    if (InpMatch(W(0), "ROUG") || InpMatch(W(0), "LIMIT")) {
      if (!Number(n - 1, y)) return Error(IllegalNumber, n - 1);
      return Keep(net_.reactions);
    }
    if (InpMatch(W(0), "GLOB")) {
      if (!Number(n - 1, y)) return Error(IllegalNumber, n - 1);
      if (!InpMatch(W(1), "BULK") && !InpMatch(W(1), "WALL")) return Error(IllegalOption, 1);
      return Keep(net_.reactions);
    }
    int item;
    if (InpMatch(W(0), "BULK"))
      item = 1;
    else if (InpMatch(W(0), "WALL"))
      item = 2;
    else if (InpMatch(W(0), "Tank"))
      item = 3;
    else
      return Error(IllegalOption, 0);
    if (!Number(n - 1, y)) return Error(IllegalNumber, n - 1);
    if (item == 3) return Keep(net_.reactions);
    auto set = [item, y](Link& k) {
      if (item == 1) {
        // The flag tells a coefficient given as 0 from one not given at all.
        k.hasBulkCoefficient = true;
        k.bulkCoefficient = y;
      } else {
        k.hasWallCoefficient = true;
        k.wallCoefficient = y;
      }
    };
    if (n == 3) {
      const ElementId j = FindLinkId(W(1));
      // An unknown link is passed over here without a fault.
      if (j != kNone) set(net_.links[static_cast<std::size_t>(j)]);
      return;
    }
    std::vector<Link*> all = AllLinks();
    ForRange(all, W(1), W(2), set);
  }

  // [MIXING] tank model (fraction)
  void Mixing() {
    if (junctions_.empty() && fixedGrade_.empty()) return Error(UndefinedNode, 0);
    if (N() < 2) return;
    const NodeRef ref = FindNodeRef(W(0));
    if (ref.index == kNone) return Error(UndefinedNode, 0);
    if (!ref.fixedGrade) return;
    const int m = InpFindMatch(W(1), {"MIXED", "2COMP", "FIFO", "LIFO"});
    if (m < 0) return Error(IllegalOption, 1);
    double v = 1;
    // The fraction belongs to 2COMP alone, and it is checked when it is the line's last word.
    if (m == 1 && N() == 3 && !Number(2, v)) return Error(IllegalNumber, 2);
    NetworkNode* tank = NodeOf(ref);
    // A reservoir is fixed-grade too but takes no mixing model, so the line is passed over without
    // a fault.
    if (tank->kind != NodeKind::Tank) return;
    tank->mixingLine = Joined(words_, 1);
  }

  // [TAGS] NODE|LINK id tag
  void Tag() {
    if (N() < 3) return Error(Syntax, -1, ": NODE or LINK, its ID and the tag");
    if (InpMatch(W(0), "NODE")) {
      if (FindNodeRef(W(1)).index == kNone) return Error(UndefinedNode, 1);
    } else if (InpMatch(W(0), "LINK")) {
      if (FindLinkId(W(1)) == kNone) return Error(UndefinedLink, 1);
    }
    Keep(net_.tags);
  }

  void Coordinate() {
    double x = 0, y = 0;
    if (N() < 3) return;
    const NodeRef ref = CoordinateNodeRef(W(0));
    // Map positions are not needed for a solve: a line with an unknown node or a bad number is
    // passed over, and the node stays without coordinates.
    if (ref.index == kNone || !Number(1, x) || !Number(2, y)) return;
    NetworkNode* node = NodeOf(ref);
    node->hasCoordinates = true;
    node->x = x;
    node->y = y;
  }

  void VertexLine() {
    double x = 0, y = 0;
    if (N() < 3) return;
    const ElementId j = FindLinkId(W(0));
    if (j == kNone || !Number(1, x) || !Number(2, y)) return;
    net_.links[static_cast<std::size_t>(j)].vertices.push_back({x, y});
  }

  // ---- Report, times, options ----------------------------------------------------------------

  void Report() {
    const int n = N() - 1;
    if (n < 1) return Error(Syntax, -1, ": a report setting needs a value");
    double y = 0;
    if (InpMatch(W(0), "PAGE")) {
      if (!Number(n, y)) return Error(IllegalNumber, n);
      if (y < 0 || y > 255) return Error(IllegalOption, n);
    } else if (InpMatch(W(0), "STATUS") || InpMatch(W(0), "SUMM") || InpMatch(W(0), "MESS") ||
               InpMatch(W(0), "ENER") || InpMatch(W(0), "FILE")) {
    } else if (InpMatch(W(0), "NODE")) {
      if (!InpMatch(W(n), "NONE") && !InpMatch(W(n), "ALL")) {
        for (int i = 1; i <= n; ++i)
          if (FindNodeRef(W(i)).index == kNone) return Error(UndefinedNode, i);
      }
    } else if (InpMatch(W(0), "LINK")) {
      if (!InpMatch(W(n), "NONE") && !InpMatch(W(n), "ALL")) {
        for (int i = 1; i <= n; ++i)
          if (FindLinkId(W(i)) == kNone) return Error(UndefinedLink, i);
      }
    } else {
      // "Head" stands earlier in the list and begins "Headloss", so the full word has to be picked
      // out by its length before the list is searched.
      const bool headloss = W(0).size() == 8 && InpMatch(W(0), "HEADLOSS");
      const int field =
          headloss ? 9
                   : InpFindMatch(W(0), {"Elevation", "Demand", "Head", "Pressure", "Quality",
                                         "Length", "Diameter", "Flow", "Velocity", "Headloss",
                                         "Quality", "State", "Setting", "Reaction", "F-Factor"});
      if (field < 0) return Error(Syntax, 0, ": not a report setting");
      if (N() > 1 && !InpMatch(W(1), "YES") && !InpMatch(W(1), "NO")) {
        if (N() < 3) return Error(Syntax, -1, ": BELOW, ABOVE or PRECISION with a value");
        if (!InpMatch(W(1), "BELOW") && !InpMatch(W(1), "ABOVE") && !InpMatch(W(1), "PREC"))
          return Error(IllegalOption, 1);
        if (!Number(2, y)) return Error(IllegalNumber, 2);
      }
    }
    Keep(net_.report);
  }

  void TimesLine() {
    const int n = N() - 1;
    if (n < 1) return Error(Syntax, -1, ": a time setting needs a value");
    Times& t = net_.times;
    if (InpMatch(W(0), "STAT")) {
      // Matched by place with the words searched below, where NO is a second spelling of NONE.
      static constexpr const char* names[] = {"NONE",    "NONE",    "AVERAGE",
                                              "MINIMUM", "MAXIMUM", "RANGE"};
      const int k = InpFindMatch(W(n), {"NONE", "NO", "AVERAGE", "MINIMUM", "MAXIMUM", "RANGE"});
      if (k < 0) return Error(IllegalOption, n);
      t.statistic = names[k];
      return;
    }
    double y = 0;
    // Three readings are tried in turn: the last word as a plain number of hours, the last word as
    // a time of its own, then the last two words as a time and its unit. A negative result marks a
    // failed reading.
    if (!Number(n, y)) {
      y = InpHours(W(n), "");
      if (y < 0) {
        y = InpHours(W(n - 1), W(n));
        if (y < 0) return Error(IllegalOption, n - 1);
      }
    }
    // Written as a negation so that a NaN fails too. The limit keeps the value within reach of the
    // change to whole seconds.
    if (!(std::fabs(y) < 1E12)) return Error(IllegalOption, n);
    const long seconds = InpSeconds(y);  // y is not negative here
    if (InpMatch(W(0), "DURA"))
      t.duration = seconds;
    else if (InpMatch(W(0), "HYDR"))
      t.hydraulicStep = seconds;
    else if (InpMatch(W(0), "QUAL"))
      t.qualityStep = seconds;
    else if (InpMatch(W(0), "RULE"))
      t.ruleStep = seconds;
    else if (InpMatch(W(0), "MINI"))
      return;  // no longer used
    else if (InpMatch(W(0), "PATT")) {
      if (InpMatch(W(1), "TIME"))
        t.patternStep = seconds;
      else if (InpMatch(W(1), "STAR"))
        t.patternStart = seconds;
      else
        return Error(IllegalOption, 1);
    } else if (InpMatch(W(0), "REPO")) {
      if (InpMatch(W(1), "TIME"))
        t.reportStep = seconds;
      else if (InpMatch(W(1), "STAR"))
        t.reportStart = seconds;
      else
        return Error(IllegalOption, 1);
    } else if (InpMatch(W(0), "STAR")) {
      // Kept as a time within one day: 25 hours, 90000 s, become 3600.
      t.startClockTime = seconds % kSecondsPerDay;
    } else {
      return Error(IllegalOption, 0);
    }
    // AdjustTimes works out these two steps itself unless the flags say that the file gave them.
    if (InpMatch(W(0), "QUAL")) qualityStepGiven_ = true;
    if (InpMatch(W(0), "RULE")) ruleStepGiven_ = true;
  }

  void KeepOption() { net_.options.otherLines.push_back(std::string(words_.data)); }

  void Option() {
    const int n = N() - 1;
    const int choice = OptionChoice(n);
    // Named choices are tried first, and the line is read as a number when none of them claims it.
    if (choice >= 0) return;
    OptionValue(n);
  }

  // EPANET's optionchoice: 0 when the line was a named choice (read, or its fault given), -1
  // when it is a numerical option.
  int OptionChoice(int n) {
    Options& o = net_.options;
    if (InpMatch(W(0), "UNIT")) {
      // An option named without a value is passed over, and the default stands.
      if (n < 1) return 0;
      // Must keep the order of the words searched below. The last entry makes SI another name for
      // litres per second.
      static constexpr FlowUnits units[] = {FlowUnits::CFS, FlowUnits::GPM,  FlowUnits::AFD,
                                            FlowUnits::MGD, FlowUnits::IMGD, FlowUnits::LPS,
                                            FlowUnits::LPM, FlowUnits::CMH,  FlowUnits::CMD,
                                            FlowUnits::MLD, FlowUnits::CMS,  FlowUnits::LPS};
      const int k = InpFindMatch(W(1), {"CFS", "GPM", "AFD", "MGD", "IMGD", "LPS", "LPM", "CMH",
                                        "CMD", "MLD", "CMS", "SI"});
      if (k < 0) {
        Error(IllegalOption, 1, " (CFS, GPM, MGD, IMGD, AFD, LPS, LPM, MLD, CMH, CMD, CMS or SI)");
        return 0;
      }
      o.flowUnits = units[k];
    } else if (InpMatch(W(0), "PRESSURE")) {
      if (n < 1) return 0;
      // PRESSURE EXPONENT takes a number, so it is handed on to OptionValue; DEMAND and BACKFLOW
      // lines are split in the same way further down.
      if (InpMatch(W(1), "EXP")) return -1;
      if (InpFindMatch(W(1), {"PSI", "KPA", "METERS", "BAR", "FEET"}) < 0) {
        Error(IllegalOption, 1, " (PSI, KPA, METERS, BAR or FEET)");
        return 0;
      }
      KeepOption();
    } else if (InpMatch(W(0), "HEADL")) {
      if (n < 1) return 0;
      static constexpr HeadlossFormula formulas[] = {HeadlossFormula::HazenWilliams,
                                                     HeadlossFormula::DarcyWeisbach,
                                                     HeadlossFormula::ChezyManning};
      const int k = InpFindMatch(W(1), {"H-W", "D-W", "C-M"});
      if (k < 0) {
        Error(IllegalOption, 1, " (H-W, D-W or C-M)");
        return 0;
      }
      o.headloss = formulas[k];
    } else if (InpMatch(W(0), "HYDR")) {
      if (n < 2) return 0;
      if (!InpMatch(W(1), "USE") && !InpMatch(W(1), "SAVE")) {
        Error(IllegalOption, 1, " (USE or SAVE)");
        return 0;
      }
      KeepOption();
    } else if (InpMatch(W(0), "QUAL")) {
      if (n < 1) return 0;
      if (InpMatch(W(1), "TRACE")) {
        if (n < 2) {
          Error(Syntax, -1, ": TRACE needs the node traced");
          return 0;
        }
        if (FindNodeRef(W(2)).index == kNone) {
          Error(UndefinedTraceNode, 2);
          return 0;
        }
      }
      KeepOption();
    } else if (InpMatch(W(0), "MAP") || InpMatch(W(0), "VERI")) {
      if (n >= 1) KeepOption();
    } else if (InpMatch(W(0), "UNBA")) {
      if (n < 1) return 0;
      if (InpMatch(W(1), "STOP")) {
        o.unbalancedContinue = false;
        o.unbalancedExtraTrials = 0;
      } else if (InpMatch(W(1), "CONT")) {
        o.unbalancedContinue = true;
        // "UNBALANCED CONTINUE 10" allows 10 more trials; without a number, or with a word that is
        // none, it is 0.
        o.unbalancedExtraTrials = n >= 2 ? std::atoi(std::string(W(2)).c_str()) : 0;
      } else {
        Error(IllegalOption, 1, " (STOP or CONTINUE)");
      }
    } else if (InpMatch(W(0), "PATT")) {
      if (n < 1) return 0;
      // Kept as a name and not looked up here, so an ID that matches no pattern gives no fault.
      o.defaultPattern = std::string(W(1).substr(0, static_cast<std::size_t>(kMaxElementName)));
    } else if (InpMatch(W(0), "DEMAND")) {
      if (n < 2) return 0;
      if (!InpMatch(W(1), "MODEL")) return -1;
      const int k = InpFindMatch(W(2), {"DDA", "PDA"});
      if (k < 0) {
        Error(IllegalOption, 2, " (DDA or PDA)");
        return 0;
      }
      o.demandModel = k == 0 ? DemandModel::DDA : DemandModel::PDA;
    } else if (InpMatch(W(0), "BACK")) {
      if (n < 2) return 0;
      if (!InpMatch(W(1), "ALLOW")) return -1;
      const int k = InpFindMatch(W(2), {"NO", "YES"});
      if (k < 0) {
        Error(IllegalOption, 2, " (YES or NO)");
        return 0;
      }
      o.emitterBackflow = k == 1;
    } else {
      return -1;
    }
    return 0;
  }

  // EPANET's optionvalue.
  void OptionValue(int n) {
    Options& o = net_.options;
    const std::string_view key = W(0);
    if (InpMatch(key, "SEGM")) return;
    // The place of the value: options with names of two words have it third, as in "SPECIFIC
    // GRAVITY 1.0", the others second, as in "TRIALS 40".
    int nvalue = 1;
    if (InpMatch(key, "SPEC") || InpMatch(key, "EMIT") || InpMatch(key, "DEMAND") ||
        InpMatch(key, "MINI") || InpMatch(key, "REQ") || InpMatch(key, "PRESSURE") ||
        InpMatch(key, "PREC"))
      nvalue = 2;
    if (n < nvalue) return;
    double y = 0;
    if (!Number(nvalue, y)) return Error(IllegalNumber, nvalue);
    if (InpMatch(key, "TOLER") || InpMatch(key, "DIFF")) {
      if (y < 0) return Error(IllegalOption, nvalue);
      return KeepOption();
    }
    if (InpMatch(key, "DAMPLIMIT")) {
      o.dampLimit = y;
      return;
    }
    if (InpMatch(key, "FLOWCHANGE")) {
      if (y < 0) return Error(IllegalOption, nvalue);
      o.flowChange = y;
      return;
    }
    if (InpMatch(key, "HEADERROR")) {
      if (y < 0) return Error(IllegalOption, nvalue);
      o.headError = y;
      return;
    }
    if (InpMatch(key, "MINI")) {
      if (y < 0) return Error(IllegalOption, nvalue);
      // While the required pressure still stands at 0.1 it moves along with the minimum: a minimum
      // of 20 makes it 20.1. If it was set to 40, a minimum of 39.95 is refused, because the two
      // must stay 0.1 apart.
      if (o.requiredPressure == kMinPressureDifference)
        o.requiredPressure = y + kMinPressureDifference;
      else if (o.requiredPressure - y < kMinPressureDifference)
        return Error(PdaPressureLimits, nvalue);
      o.minimumPressure = y;
      return;
    }
    if (InpMatch(key, "REQ")) {
      if (y < 0) return Error(IllegalOption, nvalue);
      // The same gap checked from the other side, so the two options may come in either order.
      if (y - o.minimumPressure < kMinPressureDifference) return Error(PdaPressureLimits, nvalue);
      o.requiredPressure = y;
      return;
    }
    if (InpMatch(key, "PRESSURE")) {
      if (y < 0) return Error(IllegalOption, nvalue);
      o.pressureExponent = y;
      return;
    }
    // The options that may be 0 have returned by now; one added below this line would be refused
    // at 0.
    if (y <= 0) return Error(IllegalOption, nvalue, " (must be above 0)");
    if (InpMatch(key, "VISC")) {
      // Held back until Finish, because its meaning depends on the flow units, which may be given
      // further down.
      viscosity_ = y;
    } else if (InpMatch(key, "SPEC")) {
      o.specificGravity = y;
    } else if (InpMatch(key, "TRIAL")) {
      // The limit comes before the conversion, since converting a double beyond the range of int
      // is undefined behaviour.
      o.trials = y >= 2147483647.0 ? 2147483647 : static_cast<int>(y);
    } else if (InpMatch(key, "ACCU")) {
      // Brought into the range 0.00001 to 0.1 without a fault: 0.5 becomes 0.1.
      o.accuracy = std::min(std::max(y, 1E-5), 1E-1);
    } else if (InpMatch(key, "HTOL") || InpMatch(key, "QTOL")) {
      KeepOption();
    } else if (InpMatch(key, "RQTOL")) {
      if (y >= 1.0) return Error(IllegalOption, nvalue);
      KeepOption();
    } else if (InpMatch(key, "CHECKFREQ")) {
      o.checkFrequency = y >= 2147483647.0 ? 2147483647 : static_cast<int>(y);
    } else if (InpMatch(key, "MAXCHECK")) {
      o.maxCheck = y >= 2147483647.0 ? 2147483647 : static_cast<int>(y);
    } else if (InpMatch(key, "EMIT")) {
      o.emitterExponent = y;
    } else if (InpMatch(key, "DEMAND")) {
      o.demandMultiplier = y;
    } else {
      Error(Syntax, 0, ": not an option EPANET knows");
    }
  }

  // ---- The network as read -------------------------------------------------------------------

  void Finish() {
    // Junctions first, then reservoirs and tanks, each in file order.
    const auto base = static_cast<ElementId>(junctions_.size());
    // `base` is taken before this move, after which junctions_ no longer gives the count.
    net_.nodes = std::move(junctions_);
    net_.nodes.reserve(net_.nodes.size() + fixedGrade_.size());
    for (NetworkNode& n : fixedGrade_) net_.nodes.push_back(std::move(n));
    // With 5 junctions the second reservoir or tank, {true, 1}, becomes node 6.
    auto id = [base](NodeRef r) { return r.fixedGrade ? base + r.index : r.index; };
    for (std::size_t k = 0; k < net_.links.size(); ++k) {
      net_.links[k].from = id(linkFrom_[k]);
      net_.links[k].to = id(linkTo_[k]);
    }
    // Joined in the same order as the nodes, so that nodeLine_[i] is the line of node i.
    nodeLine_ = std::move(junctionLine_);
    nodeLine_.insert(nodeLine_.end(), fixedGradeLine_.begin(), fixedGradeLine_.end());
    for (Link& k : net_.links)
      if (k.kind == LinkKind::Pump && k.headCurve != kNone)
        net_.curves[static_cast<std::size_t>(k.headCurve)].kind = CurveKind::Pump;

    // VISCOSITY: above 1E-3 a multiple of water's, otherwise the kinematic viscosity itself.
    if (viscosity_ > 0) {
      constexpr double kWater = 1.1E-5;  // ft2/s at 20 C
      // In metric files the value is in m2/s and is brought to ft2/s first: 1.0E-6 gives 1.0E-6 /
      // 0.0929 / 1.1E-5, about 0.98 times that of water.
      const double ucf = IsSi() ? 0.3048 * 0.3048 : 1.0;
      net_.options.viscosity = viscosity_ > 1E-3 ? viscosity_ : viscosity_ / ucf / kWater;
    }
    AdjustTimes();
    // The lookups of the reading become the network's: fixed-grade nodes after the junctions.
    for (auto& [name, index] : nodeIds_)
      if (static_cast<std::size_t>(index) >= kFixedGradeBase)
        index = static_cast<ElementId>(static_cast<std::size_t>(index) - kFixedGradeBase) + base;
    // The IDs leave the Reader here, so its lookups by name cannot be used after this point;
    // Validate works with indices.
    net_.nodeIndex = std::move(nodeIds_);
    net_.linkIndex = std::move(linkIds_);
    net_.curveIndex = std::move(curveIds_);
    net_.patternIndex = std::move(patternIds_);
    net_.junctionCount = base;
    // Copied rather than moved, as Validate still takes its line numbers from these tables.
    result_.nodeLines = nodeLine_;
    result_.linkLines = linkLine_;
    result_.curveLines = curveLine_;
  }

  // EPANET's adjustdata for [TIMES].
  void AdjustTimes() {
    Times& t = net_.times;
    // The 0 marks a step to be worked out below. That has to wait until the hydraulic step is
    // final.
    if (!qualityStepGiven_) t.qualityStep = 0;
    if (!ruleStepGiven_) t.ruleStep = 0;
    if (t.patternStep <= 0) t.patternStep = 3600;
    // Follows the pattern step, so that step must have its own default first.
    if (t.reportStep == 0) t.reportStep = t.patternStep;
    if (t.hydraulicStep <= 0) t.hydraulicStep = 3600;
    // The hydraulic step may exceed neither the pattern step nor the report step. With a pattern
    // step of 7200 s, a report step of 1800 s and a hydraulic step of 3600 s it becomes 1800 s,
    // and the quality step, if not given, 180 s.
    if (t.hydraulicStep > t.patternStep) t.hydraulicStep = t.patternStep;
    if (t.hydraulicStep > t.reportStep) t.hydraulicStep = t.reportStep;
    if (t.reportStart > t.duration) t.reportStart = 0;
    if (t.qualityStep == 0) t.qualityStep = t.hydraulicStep / 10;
    if (t.ruleStep == 0) t.ruleStep = t.hydraulicStep / 10;
    // A step given in the file can be longer than the hydraulic step and is cut to it.
    t.ruleStep = std::min(t.ruleStep, t.hydraulicStep);
    t.qualityStep = std::min(t.qualityStep, t.hydraulicStep);
  }

  // Error cannot serve once the lines are read, as it would name the last line; here the line and
  // section are passed in.
  void ElementError(long line, InpSection section, const std::string& id, int code,
                    const std::string& more = {}) {
    Add(InpFault(line, std::string(InpSectionName(section)), EchoedText(id), code,
                 std::string(InpErrorMessage(code)) + more));
  }

  // What EPANET checks when it opens the network for a solve (validate.c, unlinked()).
  void Validate() {
    const Network& net = net_;
    // Returns at once, as does the next test: on a network without enough nodes the checks below
    // would say nothing useful.
    if (net.nodes.size() < 2)
      return Add(
          InpFault(0, "", "", TooFewNodes,
                   std::string(InpErrorMessage(TooFewNodes)) + " (a network needs at least 2)"));
    if (net.nodes.size() == static_cast<std::size_t>(net.junctionCount))
      return Add(InpFault(0, "", "", NoFixedGrade,
                          std::string(InpErrorMessage(NoFixedGrade)) +
                              " (a network needs at least one, to fix its heads)"));
    for (std::size_t i = 0; i < net.nodes.size(); ++i) {
      const NetworkNode& n = net.nodes[i];
      if (n.kind != NodeKind::Tank) continue;
      bool wrong = n.initialLevel > n.maximumLevel || n.minimumLevel > n.maximumLevel ||
                   n.initialLevel < n.minimumLevel;
      if (n.volumeCurve != kNone) {
        const Curve& c = net.curves[static_cast<std::size_t>(n.volumeCurve)];
        // The volume curve must cover the tank from its minimum to its maximum level, with a
        // little slack for rounding.
        if (!c.x.empty() &&
            (n.minimumLevel < c.x.front() - kTiny || n.maximumLevel > c.x.back() + kTiny))
          wrong = true;
      }
      if (wrong) ElementError(nodeLine_[i], InpSection::Tanks, n.name, TankLevels);
    }
    for (std::size_t k = 0; k < net.links.size(); ++k) {
      const Link& l = net.links[k];
      if (l.kind != LinkKind::Pump) continue;
      // The power counts when there is no head curve, and then it must be above 0.
      if (l.headCurve != kNone) {
        if (!PumpCurveValid(net.curves[static_cast<std::size_t>(l.headCurve)]))
          ElementError(linkLine_[k], InpSection::Pumps, l.name, PumpCurve);
      } else if (!(l.power > 0)) {
        ElementError(linkLine_[k], InpSection::Pumps, l.name, NoPumpCurve);
      }
    }
    for (const Pattern& p : net.patterns)
      if (p.multipliers.empty()) ElementError(0, InpSection::Patterns, p.name, PatternWithoutData);
    for (std::size_t c = 0; c < net.curves.size(); ++c) {
      const Curve& curve = net.curves[c];
      if (curve.x.empty()) {
        ElementError(0, InpSection::Curves, curve.name, CurveWithoutData);
        continue;
      }
      for (std::size_t i = 1; i < curve.x.size(); ++i)
        if (curve.x[i - 1] >= curve.x[i]) {
          ElementError(curveLine_[c], InpSection::Curves, curve.name, CurveNotIncreasing);
          // One fault per curve is enough, however many of its steps fail to rise. Equal x values
          // fail too.
          break;
        }
    }
    // Junctions alone must be joined to a link. Indices from junctionCount on are reservoirs and
    // tanks, which may stand unconnected.
    std::vector<bool> linked(static_cast<std::size_t>(net.junctionCount), false);
    for (const Link& l : net.links) {
      if (l.from < net.junctionCount) linked[static_cast<std::size_t>(l.from)] = true;
      if (l.to < net.junctionCount) linked[static_cast<std::size_t>(l.to)] = true;
    }
    for (std::size_t i = 0; i < linked.size(); ++i)
      if (!linked[i])
        ElementError(nodeLine_[i], InpSection::Junctions, net.nodes[i].name, UnconnectedNode,
                     ": no link joins this junction");
  }

  // EPANET's pumpcurvepump, powerfuncpump and customcurvepump.
  static bool PumpCurveValid(const Curve& c) {
    const std::size_t n = c.x.size();
    double h0, h1, h2, q1, q2;
    if (n == 1) {
      // One point is taken as the middle of a curve that starts at 4/3 of its head and reaches 0
      // at twice its flow. The point (100, 60) gives a head of about 80 at no flow and 0 at 200,
      // for which cexp comes to about 2.
      q1 = c.x[0], h1 = c.y[0], h0 = 1.33334 * h1, q2 = 2.0 * q1, h2 = 0.0;
    } else if (n == 3 && c.x[0] == 0.0) {
      h0 = c.y[0], q1 = c.x[1], h1 = c.y[1], q2 = c.x[2], h2 = c.y[2];
    } else {
      // Other curves are used point by point, so the head must fall at each step. Three points
      // that do not start at flow 0 also come here.
      for (std::size_t m = 1; m < n; ++m)
        if (c.y[m] >= c.y[m - 1]) return false;
      return n > 0;
    }
    // Must stand before the logarithms: it makes sure that the head falls and the flow rises, so
    // that neither divisor is 0.
    if (h0 < kTiny || h0 - h1 < kTiny || h1 - h2 < kTiny || q1 < kTiny || q2 - q1 < kTiny)
      return false;
    const double cexp = std::log((h0 - h2) / (h0 - h1)) / std::log(q2 / q1);
    // The negated test also refuses a NaN.
    if (!(cexp > 0.0) || cexp > 20.0) return false;
    const double b = -(h0 - h1) / std::pow(q1, cexp);
    return b < 0.0;
  }

  // Parts the two kinds of node in nodeIds_, so the junctions must number fewer than this.
  static constexpr std::size_t kFixedGradeBase = std::size_t{1} << 30;

  InpReadResult& result_;
  Network& net_;
  const InpReadOptions& options_;
  InpSection section_ = InpSection::None;
  // The words and raw_ point into the text being read, so that text must stay alive until Run
  // returns.
  InpWords words_;
  std::string_view raw_;
  std::string_view lineComment_;  // the comment line before a pattern's or curve's line
  long line_ = 0;

  NameMap nodeIds_, linkIds_, patternIds_, curveIds_;
  std::vector<NetworkNode> junctions_, fixedGrade_;
  NodeRef coordinateNext_{false, 0};  // the node a [COORDINATES] line is first tried for
  std::vector<long> junctionLine_, fixedGradeLine_, nodeLine_, linkLine_, curveLine_;
  std::vector<bool> demandsReplaced_;
  std::vector<NodeRef> linkFrom_, linkTo_;
  std::vector<ElementId> valves_;
  int titleLines_ = 0;
  // Holds the values of the enum inside Rule; the 0 is its None, before the first rule.
  int ruleState_ = 0;
  double viscosity_ = 0;  // 0: not given
  bool qualityStepGiven_ = false, ruleStepGiven_ = false;
};

}  // namespace

InpReadResult ReadInpText(std::string_view text, const InpReadOptions& options) {
  InpReadResult result;
  // The Reader is a temporary that writes into `result` directly, so whatever the caller needs has
  // been moved or copied there when Run returns.
  Reader(result, options).Run(text);
  return result;
}

bool ReadInpFileBytes(const std::string& path, std::string& bytes, std::string& problem) {
  // The engine's one reader of outside input files (core/files/input_file.h).
  InputFailure failure;
  if (ReadInputFile(path, kMaxInpFileBytes, bytes, failure)) return true;
  // The size limit gets a message that names it; other failures use the text of the file reader.
  problem = failure.refusal == InputRefusal::TooLarge
                ? "larger than 1 GB, the most an EPANET input file may hold here"
                : InputFailureText(failure);
  return false;
}

InpReadResult ReadInpFile(const std::string& path) {
  std::string bytes, problem;
  if (!ReadInpFileBytes(path, bytes, problem)) {
    InpReadResult result;
    // An unreadable file is reported in `file`, like a refused text but with a code of its own.
    // Faults of the content are in `errors`, so a caller has to look at both.
    result.file = {.code = StatusCode::FileUnreadable, .text = problem};
    return result;
  }
  return ReadInpText(bytes);
}

}  // namespace vorta
