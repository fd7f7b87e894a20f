/*
 * Turns a text such as P1.diameter=8 into a change of one stored value. FindEditTarget splits the
 * name at its last dot and resolves it, through one table of field names, to a field and a slot.
 * ApplyEdit stores a number there, converting it where the model keeps a derived figure.
 * ApplySetting chains the two for one text and adds a range check, undoing an edit that takes its
 * target out of range. A target holds only a field and a slot, so it can be found once and applied
 * to many copies of the model.
 */
#include "core/study/model_edit.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/model/visible_text.h"
#include "core/solver/solve_setup.h"
#include "core/study/name_match.h"

namespace vorta {
namespace {

// Who holds a field: an equipment type 1..4, a node, or the liquid.
enum Holder : int { HolderNode = 5, HolderLiquid = 6 };

// One accepted spelling of a field. Aliases are further rows with the same field, so code after
// the lookup compares fields and holders, not spellings.
struct FieldName {
  std::string_view name;
  int holder;
  EditField field;
};

// Every field name, the first of each field being the one messages list.
constexpr std::array kFieldNames{
    FieldName{"diameter", TypePipe, EditField::PipeDiameter},
    FieldName{"length", TypePipe, EditField::PipeLength},
    FieldName{"roughness", TypePipe, EditField::PipeRoughness},
    FieldName{"cv", TypeValve, EditField::ValveCv},
    FieldName{"shutoff", TypePump, EditField::PumpShutoff},
    FieldName{"block-pressure", TypePump, EditField::PumpShutoff},
    FieldName{"p0", TypePump, EditField::PumpShutoff},
    FieldName{"p50", TypePump, EditField::PumpP50},
    FieldName{"p100", TypePump, EditField::PumpP100},
    FieldName{"p150", TypePump, EditField::PumpP150},
    FieldName{"rated-flow", TypePump, EditField::PumpRatedFlow},
    FieldName{"pressure", TypeInOut, EditField::InOutPressure},
    FieldName{"elevation", HolderNode, EditField::NodeElevation},
    FieldName{"netflow", HolderNode, EditField::NodeNetFlow},
    FieldName{"net-flow", HolderNode, EditField::NodeNetFlow},
    FieldName{"density", HolderLiquid, EditField::LiquidDensity},
    FieldName{"viscosity", HolderLiquid, EditField::LiquidViscosity},
};

// Density of water at 60 F [lb/ft^3]: absolute viscosity [cP] = density x kinematic [cs] / 62.37,
// the liquid form's conversion.
constexpr double kWaterDensity = 62.37;

// The result points into the constant table, so it stays valid for the whole run; null means no
// row has that spelling.
const FieldName* FindFieldName(std::string_view field) {
  for (const FieldName& f : kFieldNames)
    if (SameLetters(f.name, field)) return &f;
  return nullptr;
}

std::string_view HolderWord(int holder) {
  switch (holder) {
    case TypePipe: return "a pipe";
    case TypeValve: return "a valve";
    case TypePump: return "a pump";
    case TypeInOut: return "an inlet/outlet";
    case HolderNode: return "a node";
    case HolderLiquid: return "the liquid";
    default: return "an item without a type";
  }
}

// "diameter, length, roughness": the fields of a holder, aliases left out.
std::string FieldList(int holder) {
  std::string list;
  // Indexed by EditField and sized from LiquidViscosity, which therefore has to remain the last
  // enumerator.
  bool seen[static_cast<int>(EditField::LiquidViscosity) + 1] = {};
  for (const FieldName& f : kFieldNames) {
    // For a pump, shutoff is listed and marks PumpShutoff as seen, so block-pressure and p0 are
    // passed over and the list goes on with p50.
    if (f.holder != holder || seen[static_cast<int>(f.field)]) continue;
    seen[static_cast<int>(f.field)] = true;
    if (!list.empty()) list += ", ";
    list += f.name;
  }
  return list.empty() ? "none" : list;
}

// Slot of the item or node named `name` as stored, or else as the forms would store it.
template <typename Find>
int FindByName(const NetworkModel& model, std::string_view name, Find find) {
  // Slot 0 means not found. The stored spelling is tried first, so a name held in lower case is
  // still reachable beside its upper-case twin.
  if (int slot = find(model, name)) return slot;
  return find(model, UpperAscii(name));
}

}  // namespace

int FindItemByName(const NetworkModel& model, std::string_view name) {
  return FindByName(model, name, FindEquipment);
}

int FindNodeByName(const NetworkModel& model, std::string_view name) {
  return FindByName(model, name, FindNode);
}

std::optional<EditTarget> FindEditTarget(const NetworkModel& model, std::string_view where,
                                         std::string& reason) {
  // The last dot separates the field, so a name may itself hold dots: A.1.diameter is field
  // diameter of A.1. An empty name or an empty field is refused here.
  const std::size_t dot = where.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == where.size()) {
    reason = "a setting names ITEM.FIELD, NODE.FIELD or liquid.FIELD";
    return std::nullopt;
  }
  const std::string_view name = where.substr(0, dot);
  const std::string_view fieldText = where.substr(dot + 1);
  const FieldName* field = FindFieldName(fieldText);

  // Liquid fields are settled before any item or node lookup, so P1.density gets the hint to write
  // liquid.density whether or not P1 exists.
  if (field && field->holder == HolderLiquid) {
    if (!SameLetters(name, "liquid")) {
      reason = std::string(field->name) + " is a field of the liquid: liquid." +
               std::string(field->name);
      return std::nullopt;
    }
    return EditTarget{field->field, 0};
  }
  // The field is not a liquid one here. An item or node may really be named liquid, and then the
  // text goes on to the ordinary lookups instead of being refused.
  if (SameLetters(name, "liquid") && !FindByName(model, name, FindEquipment) &&
      !FindByName(model, name, FindNode)) {
    reason = "the liquid has no field " + std::string(fieldText) + " (its fields are " +
             FieldList(HolderLiquid) + ")";
    return std::nullopt;
  }
  // A node field looks only among nodes, so an item and a node of the same name do not get in each
  // other's way.
  if (field && field->holder == HolderNode) {
    const int slot = FindByName(model, name, FindNode);
    if (slot == 0) {
      reason = "no node " + EchoText(name);
      return std::nullopt;
    }
    return EditTarget{field->field, slot};
  }

  // What is left is an item field or an unknown one. The item is looked up even for an unknown
  // field, so that the message can list the fields its type does have.
  const int item = FindByName(model, name, FindEquipment);
  if (item == 0) {
    // An unknown field on a name that only a node bears gets the node's field list; a known item
    // field on such a name ends as "no item".
    if (!field && FindByName(model, name, FindNode)) {
      reason = "a node has no field " + std::string(fieldText) + " (its fields are " +
               FieldList(HolderNode) + ")";
    } else {
      reason = (field ? "no item " : "no item or node ") + EchoText(name);
    }
    return std::nullopt;
  }
  const int type = model.EquipmentTable[item].EType;
  // The field has to belong to the item's own type: cv on a pipe falls through to the message that
  // lists the pipe's fields.
  if (field && field->holder == type) return EditTarget{field->field, item};
  // The name flow is in no row of the table, so it arrives here as an unknown field and gets a
  // pointer to netflow.
  if (type == TypeInOut && SameLetters(fieldText, "flow")) {
    reason =
        "an inlet/outlet holds a boundary pressure; its flow follows from the node net "
        "flows (NODE.netflow)";
    return std::nullopt;
  }
  reason = std::string(model.EquipmentTable[item].EName) + " is " + std::string(HolderWord(type)) +
           ": its fields are " + FieldList(type);
  return std::nullopt;
}

std::string_view EditUnit(EditField field) {
  switch (field) {
    case EditField::PipeDiameter: return "in";
    case EditField::PipeLength: return "ft";
    case EditField::PipeRoughness: return "ft";
    case EditField::ValveCv: return "";
    case EditField::PumpShutoff:
    case EditField::PumpP50:
    case EditField::PumpP100:
    case EditField::PumpP150: return "psia";
    case EditField::PumpRatedFlow: return "gpm";
    case EditField::InOutPressure: return "psig";
    case EditField::NodeElevation: return "ft";
    case EditField::NodeNetFlow: return "gpm";
    case EditField::LiquidDensity: return "lb/ft^3";
    case EditField::LiquidViscosity: return "cs";
  }
  return "";
}

std::optional<double> ParseEditValue(std::string_view text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars takes no leading plus sign. A lone "+" leaves nothing to read and is refused
  // below.
  if (first != last && *first == '+') ++first;  // "+5" as a user may type it
  double value = 0;
  const std::from_chars_result r = std::from_chars(first, last, value);
  // The whole text must be used up, so "8in" fails on r.ptr. The finite test is needed because
  // std::from_chars also reads "inf" and "nan".
  if (r.ec != std::errc() || r.ptr != last || first == last || !std::isfinite(value))
    return std::nullopt;
  return value;
}

bool ApplyEdit(NetworkModel& model, const EditTarget& target, double value, std::string& reason) {
  // Both references come from the same slot number, but a case uses at most the one its field
  // belongs to; the liquid cases use neither.
  Equipment& e = model.EquipmentTable[static_cast<std::size_t>(target.slot)];
  Node& n = model.NodeTable[static_cast<std::size_t>(target.slot)];
  // Writes only a finite result, so a refused ratio leaves the stored figure as it was.
  auto storeRatio = [&reason](double& to, double ratio, const char* what) {
    if (!std::isfinite(ratio)) {
      reason = std::string("the ") + what + " would not be a finite number";
      return false;
    }
    to = ratio;
    return true;
  };
  switch (target.field) {
    case EditField::PipeDiameter: {
      if (value <= 0) {
        reason = "a pipe's diameter must be more than 0";
        return false;
      }
      // Taken before D1 changes, as D3 is relative to the old diameter. With D1 = 6 and D3 =
      // 0.000025 the product is 0.00015, and a new diameter of 8 gives D3 = 0.00001875. D3 is
      // stored first, so a refusal leaves D1 untouched as well.
      const double roughness = e.D3 * e.D1;  // absolute [ft], kept
      if (!storeRatio(e.D3, roughness / value, "relative roughness")) return false;
      e.D1 = value;
      return true;
    }
    case EditField::PipeRoughness:
      if (e.D1 == 0) {
        reason = "the pipe has no diameter to relate the roughness to";
        return false;
      }
      // Divides by the diameter stored now. As a diameter edit keeps the absolute roughness,
      // setting both on one pipe gives the same D3 in either order, apart from rounding.
      return storeRatio(e.D3, value / e.D1, "relative roughness");
    case EditField::PipeLength: e.D2 = value; return true;
    case EditField::ValveCv: e.D1 = value; return true;
    case EditField::PumpShutoff: e.D1 = value; return true;
    case EditField::PumpP50: e.D2 = value; return true;
    case EditField::PumpP100: e.D3 = value; return true;
    case EditField::PumpP150: e.D4 = value; return true;
    case EditField::PumpRatedFlow: e.D5 = value; return true;
    case EditField::InOutPressure: e.D1 = value; return true;
    case EditField::NodeElevation: n.NodeElev = value; return true;
    case EditField::NodeNetFlow: n.NetFlow = value; return true;
    case EditField::LiquidDensity: {
      // Recovers the kinematic viscosity from the old density, so it must come before the density
      // is replaced. From density 62.37 and viscosity 1 it is 1, and a new density of 50 stores 50
      // * 1 / 62.37, about 0.802. With a stored density of 0 there is nothing to recover, and the
      // viscosity becomes 0.
      const double kinematic = model.LiquidDensity != 0
                                   ? model.LiquidViscosity * kWaterDensity / model.LiquidDensity
                                   : 0;
      if (!storeRatio(model.LiquidViscosity, value * kinematic / kWaterDensity, "viscosity"))
        return false;
      model.LiquidDensity = value;
      model.LiquidEntered = 1;
      return true;
    }
    case EditField::LiquidViscosity:
      // Uses the density stored now: while that is 0 the result is 0 for any finite value, so on
      // such a model the density has to be set first.
      if (!storeRatio(model.LiquidViscosity, model.LiquidDensity * value / kWaterDensity,
                      "viscosity"))
        return false;
      model.LiquidEntered = 1;
      return true;
  }
  return false;
}

namespace {

// The first value out of the solve's range of the item, node or liquid that `target` edits.
std::optional<OutOfRangeValue> OutOfRangeAt(const NetworkModel& model, const EditTarget& target) {
  // Range problems are reported by kind and name, not by slot, so the target is translated into
  // that pair. For the liquid the name stays empty.
  OutOfRangeValue::Where where = OutOfRangeValue::Item;
  std::string name;
  switch (target.field) {
    case EditField::LiquidDensity:
    case EditField::LiquidViscosity: where = OutOfRangeValue::Liquid; break;
    case EditField::NodeElevation:
    case EditField::NodeNetFlow:
      where = OutOfRangeValue::Node;
      name = model.NodeTable[static_cast<std::size_t>(target.slot)].NodeName;
      break;
    default: name = model.EquipmentTable[static_cast<std::size_t>(target.slot)].EName; break;
  }
  // The match is on the whole item, node or liquid, so the value returned need not be the field
  // the target edits.
  for (OutOfRangeValue& v : ValuesOutOfRange(model))
    if (v.where == where && v.name == name) return std::move(v);
  return std::nullopt;
}

}  // namespace

bool ApplySetting(NetworkModel& model, std::string_view setting, std::string& reason) {
  const std::size_t eq = setting.find('=');
  // With no '=' the position is npos and substr returns the whole text, so this line may stand
  // before the test.
  const std::string_view where = setting.substr(0, eq);
  if (eq == std::string_view::npos) {
    reason = std::string(setting) + ": a setting is WHERE=VALUE, for example P1.diameter=8";
    return false;
  }
  const std::string_view text = setting.substr(eq + 1);
  std::string why;
  std::optional<EditTarget> target = FindEditTarget(model, where, why);
  if (!target) {
    reason = std::string(where) + ": " + why;
    return false;
  }
  std::optional<double> value = ParseEditValue(text);
  if (!value) {
    reason = std::string(where) + ": '" + std::string(text) + "' is not a number";
    return false;
  }
  // A value the solve would refuse is refused here, named as typed: the solve's words name the
  // stored figure, which may be another number in another unit (a roughness becomes roughness /
  // diameter).
  const std::optional<OutOfRangeValue> before = OutOfRangeAt(model, *target);
  // One edit can change several figures (a diameter also changes D3, a density also the viscosity
  // and the entered mark), so the whole records are kept for the undo. For a liquid target, slot 0
  // is saved and put back unchanged.
  const Equipment savedItem = model.EquipmentTable[static_cast<std::size_t>(target->slot)];
  const Node savedNode = model.NodeTable[static_cast<std::size_t>(target->slot)];
  const double density = model.LiquidDensity, viscosity = model.LiquidViscosity;
  const int entered = model.LiquidEntered;
  if (!ApplyEdit(model, *target, *value, why)) {
    reason = std::string(where) + ": " + why;
    return false;
  }
  // Only a step from inside the range to outside is refused. A target that was already outside may
  // still be edited, so several settings can bring it back one by one.
  if (const std::optional<OutOfRangeValue> after = OutOfRangeAt(model, *target); after && !before) {
    model.EquipmentTable[static_cast<std::size_t>(target->slot)] = savedItem;
    model.NodeTable[static_cast<std::size_t>(target->slot)] = savedNode;
    model.LiquidDensity = density;
    model.LiquidViscosity = viscosity;
    model.LiquidEntered = entered;
    char range[96];
    // A lower limit other than 0 is worded so that 0 is allowed as well: limits 0 and 5 give "lie
    // from 0 to 5", limits 0.1 and 5 give "be 0 or lie from 0.1 to 5".
    std::snprintf(range, sizeof range,
                  after->low == 0 ? "lie from %.6G to %.6G" : "be 0 or lie from %.6G to %.6G",
                  after->low, after->high);
    reason = std::string(where) + "=" + std::string(text) +
             ": out of the range a solve accepts: it gives " + OutOfRangeProblem(*after).detail +
             ", which must " + range;
    return false;
  }
  return true;
}

}  // namespace vorta
