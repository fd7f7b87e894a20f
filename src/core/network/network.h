// The network model of an EPANET input file: junctions, reservoirs and tanks; pipes, pumps and
// valves; curves, patterns and the options, times and energy settings that go with them. It has
// no fixed capacity. Every element has a stable 0-based id (its position in its vector), and
// names are found through hash maps. A network is built once (by the .inp reader, by the
// conversion of a model file, or by a test) and then read-only: a solve never changes it.
//
// Values are held in the units of the file they came from (Options::flowUnits decides the unit
// system, as EPANET's FLOW UNITS option does: US customary for CFS, GPM, MGD, IMGD and AFD, SI
// otherwise), so that the writer gives back what was read. The engine converts to its own units
// when it builds its working tables.
//
// Node ids follow EPANET's index order: every junction first, in file order, then reservoirs and
// tanks in file order. Link ids are in file order of [PIPES], [PUMPS] and [VALVES] as read.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorta {

// Index of an element in its vector; kNone where there is none (no pattern, no curve).
using ElementId = std::int32_t;
inline constexpr ElementId kNone = -1;

// Longest element name EPANET accepts.
inline constexpr int kMaxElementName = 31;

enum class NodeKind : std::uint8_t { Junction, Reservoir, Tank };
// ModelItem: an item of a VORTA model file, solved by the model's own law
// (core/hydraulics/model_laws.h) from Link::modelType and Link::modelData.
enum class LinkKind : std::uint8_t { Pipe, Pump, Valve, ModelItem };
// PCV: EPANET 2.3's position control valve (setting: percent open, with an optional curve of
// loss coefficient against it).
enum class ValveKind : std::uint8_t { PRV, PSV, PBV, FCV, TCV, GPV, PCV };

// A link's status as the input sets it ([PIPES], [VALVES] or [STATUS]). A valve with neither
// OPEN nor CLOSED given controls to its setting (Active).
enum class LinkStatus : std::uint8_t { Open, Closed, Active };

// [CURVES]: the kind is the word after the first point's values (VOLUME, PUMP, EFFICIENCY,
// HEADLOSS, GENERIC, VALVE, as EPANET 2.3 writes it), or follows from the curve's use (a pump's
// head curve, a tank's volume curve, a GPV's head-loss curve, a PCV's loss curve, a pump's
// efficiency curve), the use winning.
enum class CurveKind : std::uint8_t { Generic, Pump, Efficiency, Volume, Headloss, Valve };

enum class FlowUnits : std::uint8_t { CFS, GPM, MGD, IMGD, AFD, LPS, LPM, MLD, CMH, CMD, CMS };
enum class HeadlossFormula : std::uint8_t { HazenWilliams, DarcyWeisbach, ChezyManning };
enum class DemandModel : std::uint8_t { DDA, PDA };
enum class PumpKind : std::uint8_t { HeadCurve, ConstantPower };

// True for the flow units of US customary files (CFS, GPM, MGD, IMGD, AFD).
bool IsUsCustomary(FlowUnits units);

struct Demand {
  double base = 0;            // flow units
  ElementId pattern = kNone;  // kNone: the default pattern applies (Options::defaultPattern)
  std::string category;       // the text after ';' on a [DEMANDS] line
  bool operator==(const Demand&) const = default;
};

struct Curve {
  std::string name;
  CurveKind kind = CurveKind::Generic;
  std::vector<double> x, y;
  std::string comment;  // the comment line before the curve's points (EPANET's curve comment)
  bool operator==(const Curve&) const = default;
};

struct Pattern {
  std::string name;
  std::vector<double> multipliers;
  std::string comment;  // the comment line before the pattern's multipliers
  bool operator==(const Pattern&) const = default;
};

// A junction, reservoir or tank. (The model file's tables have their own `Node` record; the two
// are different types and must not share a name in one program.)
struct NetworkNode {
  std::string name;
  NodeKind kind = NodeKind::Junction;
  double elevation = 0;  // ft or m (a reservoir's: its head)

  // Junctions.
  std::vector<Demand> demands;    // [JUNCTIONS] demand, replaced by the node's [DEMANDS] lines
  double emitterCoefficient = 0;  // flow units at 1 psi (or 1 m) of pressure
  // Reservoirs: head pattern. Junctions with a demand keep their pattern in `demands`.
  ElementId headPattern = kNone;

  // Tanks (elevation is the tank's bottom).
  double initialLevel = 0, minimumLevel = 0, maximumLevel = 0;
  double diameter = 0;       // ft or m
  double minimumVolume = 0;  // ft3 or m3
  ElementId volumeCurve = kNone;
  bool canOverflow = false;

  // [COORDINATES]; hasCoordinates false where the file gives none.
  bool hasCoordinates = false;
  double x = 0, y = 0;

  // [QUALITY], [SOURCES], [MIXING]: kept as read for a later water-quality run.
  double initialQuality = 0;
  std::string sourceLine;  // the node's [SOURCES] line without its id, as read
  std::string mixingLine;  // the tank's [MIXING] line without its id, as read

  std::string comment;  // the text after ';' on the node's line
  bool operator==(const NetworkNode&) const = default;
};

struct Vertex {
  double x = 0, y = 0;
  bool operator==(const Vertex&) const = default;
};

struct Link {
  std::string name;
  LinkKind kind = LinkKind::Pipe;
  ElementId from = kNone, to = kNone;    // EPANET's start and end nodes
  LinkStatus status = LinkStatus::Open;  // initial status

  // Pipes. Valves use diameter and minorLoss too.
  double length = 0;        // ft or m
  double diameter = 0;      // in or mm
  double roughness = 0;     // H-W C, D-W roughness in millift or mm, or Manning's n
  double minorLoss = 0;     // loss coefficient on the velocity head
  bool checkValve = false;  // pipe status CV: no flow from `to` to `from`

  // Pumps.
  PumpKind pumpKind = PumpKind::HeadCurve;
  ElementId headCurve = kNone;
  double power = 0;  // hp or kW, for PumpKind::ConstantPower
  double speed = 1;  // relative speed (initial setting)
  ElementId speedPattern = kNone;
  // [ENERGY] per pump; kNone / 0 where the global values apply.
  ElementId efficiencyCurve = kNone;
  double energyPrice = 0;
  ElementId pricePattern = kNone;

  // Valves.
  ValveKind valveKind = ValveKind::PRV;
  double setting = 0;            // pressure (psi or m), flow (flow units), loss coefficient
                                 // (TCV) or percent open (PCV)
  ElementId valveCurve = kNone;  // GPV head-loss curve, PCV loss-coefficient curve

  // [REACTIONS] per pipe (kept as read); NaN-free: hasBulk/hasWall say whether given.
  bool hasBulkCoefficient = false, hasWallCoefficient = false;
  double bulkCoefficient = 0, wallCoefficient = 0;

  // [LEAKAGE] (EPANET 2.3): area and expansion per 100 length units.
  double leakArea = 0, leakExpansion = 0;

  // LinkKind::ModelItem: the model item's type and D1..D5 as the model file holds them.
  int modelType = 0;
  std::array<double, 5> modelData{};

  std::vector<Vertex> vertices;  // [VERTICES]
  std::string comment;
  bool operator==(const Link&) const = default;
};

// [OPTIONS], with EPANET's defaults.
struct Options {
  FlowUnits flowUnits = FlowUnits::GPM;
  HeadlossFormula headloss = HeadlossFormula::HazenWilliams;
  double specificGravity = 1.0;
  double viscosity = 1.0;  // relative to water at 20 C (a file's VISCOSITY of 1E-3 or less is the
                           // kinematic viscosity itself, ft2/s or m2/s: the reader converts it)
  int trials = 200;
  double accuracy = 0.001;
  double headError = 0;   // ft or m; 0: not tested
  double flowChange = 0;  // flow units; 0: not tested
  int checkFrequency = 2;
  int maxCheck = 10;
  double dampLimit = 0;
  bool unbalancedContinue = false;
  int unbalancedExtraTrials = 0;  // CONTINUE n: n more trials with statuses fixed
  std::string defaultPattern = "1";
  double demandMultiplier = 1.0;
  double emitterExponent = 0.5;
  DemandModel demandModel = DemandModel::DDA;
  double minimumPressure = 0;     // psi or m (PDA)
  double requiredPressure = 0.1;  // psi or m (PDA); EPANET's default 0.1
  double pressureExponent = 0.5;  // PDA
  bool emitterBackflow = true;    // EPANET 2.3
  // The liquid of a network converted from a VORTA model file (core/network/from_model.h), which
  // its LinkKind::ModelItem laws use: density lb/ft^3, absolute viscosity cP. 0 in a network read
  // from an .inp file.
  double liquidDensity = 0, liquidViscosity = 0;
  // Kept as read: QUALITY, DIFFUSIVITY, TOLERANCE, MAP and anything else of [OPTIONS].
  std::vector<std::string> otherLines;
  bool operator==(const Options&) const = default;
};

// [TIMES] in seconds; kept for the extended-period simulation.
struct Times {
  long duration = 0;
  long hydraulicStep = 3600;
  long qualityStep = 360;  // EPANET: a tenth of the hydraulic step unless given
  long patternStep = 3600;
  long patternStart = 0;
  long reportStep = 3600;
  long reportStart = 0;
  long ruleStep = 360;
  long startClockTime = 0;
  std::string statistic = "NONE";
  bool operator==(const Times&) const = default;
};

// [ENERGY] globals.
struct Energy {
  double globalEfficiency = 75;  // percent
  double globalPrice = 0;
  ElementId globalPricePattern = kNone;
  double demandCharge = 0;
  bool operator==(const Energy&) const = default;
};

// A line of a section kept as read ([CONTROLS], [RULES], [REPORT], [LABELS], [BACKDROP],
// [TAGS], [REACTIONS] globals): its data (the text before any ';', blanks around it removed)
// and its line number in the file. Two kept lines are equal when their texts are: where a line
// stood is not part of the network.
struct KeptLine {
  long line = 0;
  std::string text;
  bool operator==(const KeptLine& other) const { return text == other.text; }
};

// A lookup of element ids by name that is searched by a string_view without making a string.
// The hash is inline and takes a name eight bytes at a time (names are short), each word mixed
// in by a multiplication, the sum finished by a last mix. Its call is not declared noexcept on
// purpose: the standard library then keeps each entry's hash beside it, so that a search
// compares hashes before names and walks a bucket without hashing the names it passes.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = s.size() * kMul;
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      h = (h ^ w) * kMul;
      h ^= h >> 29;
    }
    if (n > 0) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, n);
      h = (h ^ w) * kMul;
    }
    h ^= h >> 32;
    h *= kMul;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
  }
};
using NameIndex = std::unordered_map<std::string, ElementId, NameHash, std::equal_to<>>;

struct Network {
  std::string title;  // [TITLE] lines joined by '\n'
  std::vector<NetworkNode> nodes;
  std::vector<Link> links;
  std::vector<Curve> curves;
  std::vector<Pattern> patterns;
  Options options;
  Times times;
  Energy energy;

  std::vector<KeptLine> controls, rules, report, reactions, labels, backdrop, tags;

  int junctionCount = 0;  // nodes [0, junctionCount) are junctions

  // Name lookups, filled by IndexNames (the reader and the builders call it).
  NameIndex nodeIndex, linkIndex, curveIndex, patternIndex;

  bool operator==(const Network& other) const;
};

// Rebuilds the four name lookups from the element vectors and recounts the junctions.
void IndexNames(Network& net);

// The id of the named element, or kNone.
ElementId FindNode(const Network& net, std::string_view name);
ElementId FindLink(const Network& net, std::string_view name);
ElementId FindCurve(const Network& net, std::string_view name);
ElementId FindPattern(const Network& net, std::string_view name);

}  // namespace vorta
