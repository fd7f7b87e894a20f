// The figures an engineer reads off a solution besides the flows and pressures themselves:
// velocities, Reynolds numbers and friction factors of the pipes, head losses, pump duty against
// the rated flow, node heads in feet of liquid, and the run's own figures. They are computed once
// here from a solved model; every output (JSON, CSV, reports, checks, studies) reads them from
// here instead of working them out again.
//
// Units are the model's US units throughout: flow gpm, pressure and head psi (gauge where a
// pressure is meant), heads and lengths ft, velocity ft/s. docs/PHYSICS.md gives every formula.
// A figure that comes out as no finite number (ft of liquid with a zero density) stays as it
// comes; outputs write it as an empty or null value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/run_solve.h"
#include "core/solver/solver_state.h"

namespace vorta {

// A pipe's friction figures at its solved flow. Velocity and head loss carry the flow's sign
// (positive from UpNode to DnNode); the Reynolds number and friction factor do not.
struct PipeFigures {
  double diameter = 0;  // in, inside
  double length = 0;    // ft, equivalent
  double velocity = 0;  // ft/s
  double reynolds = 0;  // dimensionless, at |flow|
  // Darcy friction factor of the last linearisation: Swamee-Jain at the flow the last iteration
  // started from (floored), the factor behind the reported flow and head loss.
  double frictionFactor = 0;
  double headLossPsi = 0;           // psi: head at UpNode - head at DnNode
  double headLossFt = 0;            // ft of liquid
  double headLossPsiPer1000Ft = 0;  // psi per 1000 ft of equivalent length
  double headLossFtPer1000Ft = 0;   // ft of liquid per 1000 ft of equivalent length
  double floorFlow = 0;             // gpm: the Reynolds-5000 flow
  bool belowFloor = false;          // |flow| < floorFlow: the flow follows the linear law there
};

struct ValveFigures {
  double pressureDrop = 0;  // psi: head at UpNode - head at DnNode
};

struct PumpFigures {
  double pressureRise = 0;    // psi: head at DnNode - head at UpNode
  double head = 0;            // ft of liquid
  double percentOfRated = 0;  // 100 x flow / rated flow
  bool offCurve = false;      // the duty lies outside 0..150 % of the rated flow
  double floorFlow = 0;       // gpm: 10 % of the rated flow
  bool belowFloor = false;    // |flow| < floorFlow: linearised at that floor
};

// One equipment slot. Exactly one of pipe, valve, pump is set for those types; none for an
// inlet/outlet (or a slot of no type).
struct ItemFigures {
  int slot = 0;
  int type = TypeNone;
  std::string name, up, dn;
  double flow = 0;                   // gpm; inlet/outlet: + leaving the network
  std::optional<double> upPressure;  // psig; not for an inlet/outlet
  double dnPressure = 0;             // psig
  std::optional<PipeFigures> pipe;
  std::optional<ValveFigures> valve;
  std::optional<PumpFigures> pump;
};

// One compiled node.
struct NodeFigures {
  int index = 0;  // compiled number
  std::string name;
  bool interior = false;
  double elevation = 0;  // ft
  double headPsi = 0;    // psi: pressure + PsiPerFoot x (elevation - datum)
  double headFt = 0;     // ft of liquid above the datum
  double pressure = 0;   // psig
  // gpm leaving the network here: the node record's net flow for an interior node, the flow of
  // its inlet/outlet for a boundary node.
  double netFlow = 0;
  std::optional<double> imbalance;  // gpm; interior nodes only
};

struct RunFigures {
  SolveOutcome outcome = SolveOutcome::NotConverged;
  bool converged = false;
  int iterations = 0;
  double maxImbalance = 0;   // gpm
  int maxImbalanceNode = 0;  // compiled node holding it
  std::string maxImbalanceNodeName;
  double tolerance = 0;  // gpm
  std::string liquidName;
  double density = 0;         // lb/ft^3
  double viscosity = 0;       // cP
  double psiPerFoot = 0;      // psi per ft of liquid
  double datumElevation = 0;  // ft
};

struct DerivedFigures {
  RunFigures run;
  std::vector<ItemFigures> items;  // every equipment slot 1..EquipmentCount in table order
  std::vector<NodeFigures> nodes;  // compiled nodes 1..CompiledNodeCount in compiled order
};

// Input: a model solved through RunSolve (node records in compiled order), its compiled network,
// the solver state the run left and the run's summary. Output: the figures above.
DerivedFigures ComputeDerivedFigures(const NetworkModel& model, const CompiledNetwork& net,
                                     const SolverState& solver, const SolveSummary& summary);

// The single formulas, for callers that need one figure (and for the tests).
// Mean velocity [ft/s] of `flow` [gpm] in a pipe of inside diameter `d` [in].
double PipeVelocity(double flow, double d);
// Reynolds number of |flow| [gpm] in diameter d [in] for density [lb/ft^3], viscosity [cP].
double PipeReynolds(double flow, double d, double density, double viscosity);
// The flow [gpm] at which the Reynolds number is 5000, the pipe law's floor.
double PipeFloorFlowOf(double d, double density, double viscosity);
// The Darcy friction factor behind a pipe's coefficient K = flow^2 / pressure drop, for the
// pipe constant `d4` = d^5 / (0.000286 L rho) that the solve leaves in the pipe's D4.
double PipeFrictionFactorOf(double k, double d4);

}  // namespace vorta
