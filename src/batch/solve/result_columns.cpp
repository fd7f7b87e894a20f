/*
 * Describes the result tables as data: each column has a key, a heading and a function that takes
 * its cell from one item or node. A writer can thus go through the columns without knowing the
 * figures behind them. The units asked for go into the headings alone; the getters pass values on
 * unconverted, so the figures must already be in those same units. A figure that an item does not
 * have becomes an empty cell, which keeps the rows equally long.
 */
#include "batch/solve/result_columns.h"

#include <cmath>
#include <optional>

namespace vorta {
namespace {

// An infinite or NaN value leaves the cell as constructed, the same empty cell that a missing
// figure gives.
Cell Number(double v) {
  Cell c;
  if (std::isfinite(v)) {
    c.kind = Cell::Kind::Number;
    c.number = v;
  }
  return c;
}
// An optional without a value gives an empty cell, not a zero.
Cell Number(const std::optional<double>& v) { return v ? Number(*v) : Cell{}; }
// This and the two below fill Cell by position: kind, number, whole, text, flag. Reordering its
// fields would break them.
Cell Whole(long v) { return Cell{Cell::Kind::Whole, 0, v, {}, false}; }
Cell Text(const std::string& v) { return Cell{Cell::Kind::Text, 0, 0, v, false}; }
Cell Flag(bool v) { return Cell{Cell::Kind::Flag, 0, 0, {}, v}; }

std::string Symbol(Unit unit) { return std::string(InfoOf(unit).symbol); }
std::string In(const std::string& name, const std::string& symbol) {
  return name + " [" + symbol + "]";
}

// A figure of one kind of item, empty for the others.
template <typename Figures, typename Get>
std::function<Cell(const ItemFigures&)> Of(const std::optional<Figures> ItemFigures::*part,
                                           Get get) {
  // The closure keeps its own copies of the member pointer and the getter, so the column can
  // outlive the call that made it. For the pipe part and an item that is a pump, item.*part is
  // empty: `get` is not called and the cell stays empty.
  return [part, get](const ItemFigures& item) -> Cell {
    const std::optional<Figures>& figures = item.*part;
    return figures ? get(*figures) : Cell{};
  };
}

}  // namespace

// The keys stay the same whatever the units, while the headings change with them: "flow" may be
// headed "flow [gpm]" or carry another symbol.
std::vector<Column<ItemFigures>> ItemColumns(const OutputUnits& u) {
  // The gauge symbol is for pressures at a point; drops and rises are differences, which have no
  // reference, and take the plain symbol.
  const std::string flow = Symbol(u.flow), pressure = Symbol(u.pressure),
                    gauge = GaugeSymbol(u.pressure);
  const std::string length = Symbol(u.length);
  // Becomes part of the name before the unit is added: with ft and psi the heading reads "pressure
  // drop per 1000 ft [psi]".
  const std::string per1000 = " per 1000 " + length;
  using I = ItemFigures;
  using P = PipeFigures;
  using U = PumpFigures;
  return {
      {"slot", "slot", [](const I& i) { return Whole(i.slot); }},
      {"name", "name", [](const I& i) { return Text(i.name); }},
      {"type", "type", [](const I& i) { return Whole(i.type); }},
      {"up", "up", [](const I& i) { return Text(i.up); }},
      {"dn", "dn", [](const I& i) { return Text(i.dn); }},
      {"flow", In("flow", flow), [](const I& i) { return Number(i.flow); }},
      {"up_pressure", In("up pressure", gauge), [](const I& i) { return Number(i.upPressure); }},
      {"dn_pressure", In("dn pressure", gauge), [](const I& i) { return Number(i.dnPressure); }},
      {"diameter", In("diameter", Symbol(u.diameter)),
       Of(&I::pipe, [](const P& p) { return Number(p.diameter); })},
      {"length", In("length", length), Of(&I::pipe, [](const P& p) { return Number(p.length); })},
      {"velocity", In("velocity", Symbol(u.velocity)),
       Of(&I::pipe, [](const P& p) { return Number(p.velocity); })},
      {"reynolds", "Reynolds number", Of(&I::pipe, [](const P& p) { return Number(p.reynolds); })},
      {"friction_factor", "friction factor",
       Of(&I::pipe, [](const P& p) { return Number(p.frictionFactor); })},
      {"pressure_drop", In("pressure drop", pressure),
       [](const I& i) {
         // Pipes and valves share this column, though their figures sit in different parts; other
         // items leave it empty. The Psi in the field name does not set the unit shown, which
         // comes from `u`.
         if (i.pipe) return Number(i.pipe->headLossPsi);
         if (i.valve) return Number(i.valve->pressureDrop);
         return Cell{};
       }},
      {"head_loss", In("head loss", length),
       Of(&I::pipe, [](const P& p) { return Number(p.headLossFt); })},
      {"pressure_drop_per_1000", In("pressure drop" + per1000, pressure),
       Of(&I::pipe, [](const P& p) { return Number(p.headLossPsiPer1000Ft); })},
      {"head_loss_per_1000", In("head loss" + per1000, length),
       Of(&I::pipe, [](const P& p) { return Number(p.headLossFtPer1000Ft); })},
      {"pressure_rise", In("pressure rise", pressure),
       Of(&I::pump, [](const U& p) { return Number(p.pressureRise); })},
      {"head_rise", In("head rise", length),
       Of(&I::pump, [](const U& p) { return Number(p.head); })},
      {"percent_of_rated", "% of rated",
       Of(&I::pump, [](const U& p) { return Number(p.percentOfRated); })},
      {"off_curve", "off curve", Of(&I::pump, [](const U& p) { return Flag(p.offCurve); })},
      {"floor_flow", In("floor flow", flow),
       [](const I& i) {
         // The floor is known for pipes and pumps; a valve gets an empty cell.
         if (i.pipe) return Number(i.pipe->floorFlow);
         if (i.pump) return Number(i.pump->floorFlow);
         return Cell{};
       }},
      {"below_floor", "below floor",
       [](const I& i) {
         // False and empty differ here: a pipe that is not below its floor gives false, an item
         // without a floor gives an empty cell.
         if (i.pipe) return Flag(i.pipe->belowFloor);
         if (i.pump) return Flag(i.pump->belowFloor);
         return Cell{};
       }},
  };
}

// Head appears twice, once in the pressure unit and once as a length above the datum, from two
// separate fields; neither is worked out from the other here.
std::vector<Column<NodeFigures>> NodeColumns(const OutputUnits& u) {
  const std::string flow = Symbol(u.flow), length = Symbol(u.length);
  using N = NodeFigures;
  // Unlike the item columns, these need no check for a missing part, since the fields belong to
  // the node itself.
  return {
      {"index", "index", [](const N& n) { return Whole(n.index); }},
      {"name", "name", [](const N& n) { return Text(n.name); }},
      {"interior", "interior", [](const N& n) { return Flag(n.interior); }},
      {"elevation", In("elevation", length), [](const N& n) { return Number(n.elevation); }},
      {"head", In("head", Symbol(u.pressure)), [](const N& n) { return Number(n.headPsi); }},
      {"head_above_datum", In("head above datum", length),
       [](const N& n) { return Number(n.headFt); }},
      {"pressure", In("pressure", GaugeSymbol(u.pressure)),
       [](const N& n) { return Number(n.pressure); }},
      {"net_flow", In("net flow", flow), [](const N& n) { return Number(n.netFlow); }},
      {"imbalance", In("imbalance", flow), [](const N& n) { return Number(n.imbalance); }},
  };
}

// Pairs in a fixed order, not a map, so a writer that goes through them gets the same sequence
// each time. Pressure has its plain symbol here, not the gauge one that the headings of point
// pressures use.
std::vector<std::pair<std::string, std::string>> UnitSymbols(const OutputUnits& u) {
  return {{"flow", Symbol(u.flow)},          {"pressure", Symbol(u.pressure)},
          {"length", Symbol(u.length)},      {"diameter", Symbol(u.diameter)},
          {"velocity", Symbol(u.velocity)},  {"density", Symbol(u.density)},
          {"viscosity", Symbol(u.viscosity)}};
}

}  // namespace vorta
