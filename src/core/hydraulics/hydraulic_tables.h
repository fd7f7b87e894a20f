// The engine's working tables of one network at time 0: flat arrays by element id in engine
// units (ft, ft^3/s), with EPANET's derived values (pipe resistances, minor losses on the Q^2
// basis, pump curve coefficients, the demands and heads of the first pattern period). Built from
// a Network by BuildTables, which also checks what EPANET checks before it solves (tank levels,
// pump curves, patterns, curves, unconnected junctions).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hydraulics/model_laws.h"
#include "core/network/network.h"

namespace vorta::hydraulics {

// EPANET's constants (types.h, hydcoeffs.c, hydraul.c).
inline constexpr double kMissing = -1.0e10;  // a valve setting that is not in force
inline constexpr double kBig = 1.0e10;
inline constexpr double kTiny = 1.0e-6;
inline constexpr double kCbig = 1.0e8;     // resistance of a closed link
inline constexpr double kCsmall = 1.0e-6;  // resistance of an open valve without minor loss
inline constexpr double kQzero = 1.0e-6;   // ft^3/s: the flow of a closed link
inline constexpr double kMinPressureDifference = 0.1;  // PDA (EPANET's MINPDIFF)

// How each link's head loss is computed; the order is EPANET's link types (valves after pumps).
enum class LawKind : std::uint8_t {
  CvPipe,
  Pipe,
  Pump,
  Prv,
  Psv,
  Pbv,
  Fcv,
  Tcv,
  Gpv,
  Pcv,
  ModelItem
};
inline bool IsValveLaw(LawKind k) { return k >= LawKind::Prv && k <= LawKind::Pcv; }

// A link's status during the iterations, in EPANET's order: every state up to Closed is closed.
enum class Status : std::uint8_t {
  Xhead,
  TempClosed,
  Closed,
  Open,
  Active,
  Xflow,
  Xfcv,
  Xpressure
};
inline bool IsClosed(Status s) { return s <= Status::Closed; }

enum class PumpCurveKind : std::uint8_t { ConstantPower, PowerFunction, Custom };

struct PumpTable {
  ElementId link = kNone;
  PumpCurveKind curveKind = PumpCurveKind::PowerFunction;
  // Head loss = h0 + r q^n (h0 and r negative: a head gain), speed 1; ft and ft^3/s.
  double h0 = 0, r = 0, n = 1;
  double q0 = 0;            // initial flow
  double qmax = 0;          // flow at zero head (the end of the curve)
  double hmax = 0;          // shut-off head
  ElementId curve = kNone;  // CurveTable of a multi-point (Custom) curve
};

// A curve in engine units: x flow ft^3/s, y head (or head loss) ft.
struct CurveTable {
  std::vector<double> x, y;
};

// A simple control of [CONTROLS] that may act at time 0, in engine units.
enum class ControlTrigger : std::uint8_t { LowLevel, HighLevel, Timer, TimeOfDay };
struct ControlTable {
  ControlTrigger trigger = ControlTrigger::Timer;
  ElementId link = kNone;
  ElementId node = kNone;  // LowLevel / HighLevel
  double grade = 0;        // ft: the head at which a level or pressure control acts
  long time = 0;           // s: Timer / TimeOfDay
  Status status = Status::Open;
  double setting = kMissing;
};

struct HydraulicTables {
  // Options in engine units.
  HeadlossFormula formula = HeadlossFormula::HazenWilliams;
  double hexp = 1.852;        // flow exponent of the friction law
  double viscosity = 1.1e-5;  // ft^2/s
  double specificGravity = 1.0;
  double accuracy = 0.001;  // ACCURACY, kept within EPANET's [1e-5, 0.1]
  int trials = 200;
  int extraTrials = -1;        // UNBALANCED: -1 STOP, else CONTINUE n
  double headErrorLimit = 0;   // ft
  double flowChangeLimit = 0;  // ft^3/s
  int checkFrequency = 2, maxCheck = 10;
  double dampLimit = 0;
  double htol = 0.0005, qtol = 0.0001, rqtol = 1.0e-7;  // EPANET's HTOL, QTOL, RQTOL
  double qexp = 2.0;  // emitter head loss exponent (1 / EMITTER EXPONENT)
  bool emitterBackflow = true;
  DemandModel demandModel = DemandModel::DDA;
  double pmin = 0, preq = 0, pexp = 0.5;  // ft of head
  double flowFactor = 1;                  // the file's flow units per ft^3/s (curves, reporting)

  // Nodes, by Network id; fixed-grade nodes (reservoirs, tanks) have fixed = 1.
  int nodeCount = 0;
  std::vector<std::uint8_t> fixed;
  std::vector<double> elevation;    // ft
  std::vector<double> fullDemand;   // ft^3/s at time 0 (junctions)
  std::vector<double> emitterKe;    // emitter head loss coefficient (ft / (ft^3/s)^qexp), 0: none
  std::vector<double> initialHead;  // ft: fixed-grade nodes' heads at time 0
  // Pipe leakage (EPANET 2.3's FAVAD leaks of [LEAKAGE]) as two emitters per junction: head
  // loss leakFixed q^2 for the fixed area, leakVariable q^(2/3) for the area that grows with the
  // pressure; empty when no pipe leaks.
  bool hasLeakage = false;
  std::vector<double> leakFixed, leakVariable;
  // Tanks (A > 0): levels as heads; reservoirs and junctions have isTank 0.
  std::vector<std::uint8_t> isTank, canOverflow;
  std::vector<double> tankHmin, tankHmax;

  // Links, by Network id.
  int linkCount = 0;
  std::vector<ElementId> from, to;
  std::vector<LawKind> law;
  std::vector<double> diameter;    // ft
  std::vector<double> resistance;  // EPANET's R: friction resistance of a pipe; a PCV's loss
                                   // coefficient at its setting (Q^2 basis)
  std::vector<double> minorLoss;   // Km on the Q^2 basis (ft / (ft^3/s)^2)
  std::vector<double> roughness;   // D-W roughness ft; H-W C; Manning n
  std::vector<Status> initialStatus;
  std::vector<double> initialSetting;  // pump speed, valve setting (engine units) or kMissing
  std::vector<double> initialFlow;     // ft^3/s
  std::vector<ElementId> pumpOf;       // index into pumps, kNone for other links
  std::vector<ElementId> curveOf;      // GPV: index into curves; PCV: its loss curve or kNone
  std::vector<ElementId> modelOf;      // model item: index into modelLaws
  std::vector<ModelLawTerms> modelLaws;
  std::vector<PumpTable> pumps;
  std::vector<CurveTable> curves;
  std::vector<ControlTable> controls;
  long clockStart = 0;  // s: the time of day at time 0 (START CLOCKTIME)
};

// What makes a network unsolvable before it is solved, with EPANET's error number.
struct TableError {
  int code = 0;
  std::string message;
  ElementId node = kNone, link = kNone;
};

// Builds `tables` from `net`. Returns false with the first problem in *error (the network is not
// solved then).
bool BuildTables(const Network& net, HydraulicTables* tables, TableError* error);

// The demands of every junction (fullDemand) and the heads of the reservoirs with a head pattern
// (initialHead) in the pattern period that holds run time `time` (s), as EPANET's demands()
// sets them at each hydraulic step of an extended-period run.
void SetPatternPeriod(const Network& net, long time, HydraulicTables* tables);

// A PCV's loss coefficient (Q^2 basis) at `percent` open, from its fully open coefficient and
// its curve of Kv against opening, both in percent (EPANET's pcvlosscoeff(); linear without a
// curve).
double PcvLossCoefficient(const Network& net, const Link& link, double fullyOpen, double percent);

// The loss coefficient of PCV `k` of `net` at `percent` open (kMissing: none in force, 0), as a
// control or rule that gives it that setting makes it.
double PcvLossAt(const Network& net, ElementId k, double percent);

// The multiplier of `pattern` in pattern period `period` (1 without a pattern).
double MultiplierAt(const Network& net, ElementId pattern, long period);

// The multiplier of `pattern` at time 0 (PATTERN START / PATTERN TIMESTEP periods in).
double MultiplierAtStart(const Network& net, ElementId pattern);

}  // namespace vorta::hydraulics
