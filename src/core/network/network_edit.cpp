/*
 * Reads and writes single values of a Network through text such as P1.diameter=8. A setting goes
 * through three steps: the part before the equals sign becomes a field and an element id, the part
 * after it becomes a number, and that number is checked against the field's range and stored. One
 * table of field names serves both the lookup and the lists of fields in the messages. A failure
 * comes back as false or an empty optional with a text, and is found before anything is stored.
 * Undoing an edit copies the element's editable values from a base network that has the same ids.
 */
#include "core/network/network_edit.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace vorta {
namespace {

// Puts pipes, nodes and the options into one enum, so that a single table can say which of them
// owns a field.
enum class Holder { Pipe, Pump, Valve, Junction, Reservoir, Tank, Options };

// One row ties a typed name to its owner and its enum value. A name may stand in several rows:
// status is there for pipes, pumps and valves, so the name alone does not settle the field.
struct FieldName {
  std::string_view name;
  Holder holder;
  NetworkField field;
};

// The order of the rows is the order in which FieldList shows the names. A field without a row
// cannot be found by name, and a new field also needs its own case in ApplyNetworkEdit, which
// otherwise ends in "no such field".
constexpr std::array kFieldNames{
    FieldName{"diameter", Holder::Pipe, NetworkField::PipeDiameter},
    FieldName{"length", Holder::Pipe, NetworkField::PipeLength},
    FieldName{"roughness", Holder::Pipe, NetworkField::PipeRoughness},
    FieldName{"minorloss", Holder::Pipe, NetworkField::PipeMinorLoss},
    FieldName{"status", Holder::Pipe, NetworkField::PipeStatus},
    FieldName{"speed", Holder::Pump, NetworkField::PumpSpeed},
    FieldName{"status", Holder::Pump, NetworkField::PumpStatus},
    FieldName{"setting", Holder::Valve, NetworkField::ValveSetting},
    FieldName{"status", Holder::Valve, NetworkField::ValveStatus},
    FieldName{"demand", Holder::Junction, NetworkField::JunctionDemand},
    FieldName{"demandfactor", Holder::Junction, NetworkField::JunctionDemandFactor},
    FieldName{"extrademand", Holder::Junction, NetworkField::JunctionExtraDemand},
    FieldName{"elevation", Holder::Junction, NetworkField::JunctionElevation},
    FieldName{"head", Holder::Reservoir, NetworkField::ReservoirHead},
    FieldName{"level", Holder::Tank, NetworkField::TankLevel},
    FieldName{"demandmultiplier", Holder::Options, NetworkField::DemandMultiplier},
    FieldName{"accuracy", Holder::Options, NetworkField::Accuracy},
};

// Status numbers of ParseNetworkValue.
constexpr double kClosed = 0, kOpen = 1, kActive = 2, kCheckValve = 3;

// Folds only A to Z, so the result does not depend on the locale and bytes outside ASCII must be
// equal.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool IsLinkHolder(Holder h) { return h == Holder::Pipe || h == Holder::Pump || h == Holder::Valve; }

std::string_view HolderWord(Holder h) {
  switch (h) {
    case Holder::Pipe: return "a pipe";
    case Holder::Pump: return "a pump";
    case Holder::Valve: return "a valve";
    case Holder::Junction: return "a junction";
    case Holder::Reservoir: return "a reservoir";
    case Holder::Tank: return "a tank";
    case Holder::Options: return "the options";
  }
  return "";
}

// Joins the names in table order; for a valve this gives "setting, status".
std::string FieldList(Holder h) {
  std::string list;
  for (const FieldName& f : kFieldNames)
    if (f.holder == h) list += (list.empty() ? "" : ", ") + std::string(f.name);
  return list;
}

// Whatever is neither pump nor valve counts as a pipe, so check valve pipes take the pipe fields.
Holder HolderOf(const Link& l) {
  return l.kind == LinkKind::Pump    ? Holder::Pump
         : l.kind == LinkKind::Valve ? Holder::Valve
                                     : Holder::Pipe;
}

Holder HolderOf(const NetworkNode& n) {
  return n.kind == NodeKind::Reservoir ? Holder::Reservoir
         : n.kind == NodeKind::Tank    ? Holder::Tank
                                       : Holder::Junction;
}

bool IsStatus(NetworkField f) {
  return f == NetworkField::PipeStatus || f == NetworkField::PumpStatus ||
         f == NetworkField::ValveStatus;
}

// Lets a caller set the reason and return false in one statement.
bool Refuse(std::string& reason, std::string text) {
  reason = std::move(text);
  return false;
}

}  // namespace

std::optional<NetworkEditTarget> FindNetworkEditTarget(const Network& net, std::string_view where,
                                                       std::string& reason) {
  // The last dot splits the text, so an element's name may hold dots itself: "A.1.length" is the
  // field length of A.1. A dot at either end leaves the name or the field empty and is refused.
  const std::size_t dot = where.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == where.size()) {
    reason = "a setting names NAME.FIELD, for example P1.diameter";
    return std::nullopt;
  }
  const std::string_view name = where.substr(0, dot), field = where.substr(dot + 1);
  // Before the element is known, the field name only tells where to look: among links, among nodes
  // or in the options. This matters because a link and a node may share a name. The exact field is
  // settled further down, once the element's kind is known.
  bool linkField = false, nodeField = false, optionField = false;
  for (const FieldName& f : kFieldNames)
    if (SameLetters(f.name, field)) {
      (IsLinkHolder(f.holder)        ? linkField
       : f.holder == Holder::Options ? optionField
                                     : nodeField) = true;
    }
  if (!linkField && !nodeField && !optionField) {
    reason = "no field " + std::string(field) + " (pipes: " + FieldList(Holder::Pipe) +
             "; pumps: " + FieldList(Holder::Pump) + "; valves: " + FieldList(Holder::Valve) +
             "; junctions: " + FieldList(Holder::Junction) +
             "; reservoirs: head; tanks: level; options: " + FieldList(Holder::Options) + ")";
    return std::nullopt;
  }
  Holder holder;
  ElementId id = kNone;
  // Tested first, so "options" in any letter case means the options even where a link or node has
  // that name. A pipe field asked of it, as in options.diameter, fails in the last lookup below.
  if (SameLetters(name, "options")) {
    holder = Holder::Options;
  } else if (linkField) {
    id = FindLink(net, name);
    if (id == kNone) {
      reason = "no link " + std::string(name);
      return std::nullopt;
    }
    holder = HolderOf(net.links[id]);
  } else if (nodeField) {
    id = FindNode(net, name);
    if (id == kNone) {
      reason = "no node " + std::string(name);
      return std::nullopt;
    }
    holder = HolderOf(net.nodes[id]);
  } else {
    // Only an options field with some other name in front gets here, such as P1.accuracy; the
    // message gives the form that works.
    reason = std::string(field) + " is one of the options: options." + std::string(field);
    return std::nullopt;
  }
  // The owner and the name together pick one row. With P1 a pump, P1.status gives PumpStatus,
  // while P1.diameter matches no row and the message lists the pump's fields.
  for (const FieldName& f : kFieldNames)
    if (f.holder == holder && SameLetters(f.name, field)) return NetworkEditTarget{f.field, id};
  reason = std::string(name) + " is " + std::string(HolderWord(holder)) + ": its fields are " +
           FieldList(holder);
  return std::nullopt;
}

std::string_view NetworkEditUnit(const Network& net, NetworkField field) {
  const bool us = IsUsCustomary(net.options.flowUnits);
  switch (field) {
    case NetworkField::PipeDiameter: return us ? "in" : "mm";
    case NetworkField::PipeLength:
    case NetworkField::JunctionElevation:
    case NetworkField::ReservoirHead:
    case NetworkField::TankLevel: return us ? "ft" : "m";
    // Roughness is a length only under Darcy-Weisbach; under the other formulas it is a
    // coefficient without a unit.
    case NetworkField::PipeRoughness:
      return net.options.headloss == HeadlossFormula::DarcyWeisbach ? (us ? "millift" : "mm") : "";
    case NetworkField::JunctionDemand:
    case NetworkField::JunctionExtraDemand:
      switch (net.options.flowUnits) {
        case FlowUnits::CFS: return "cfs";
        case FlowUnits::GPM: return "gpm";
        case FlowUnits::MGD: return "mgd";
        case FlowUnits::IMGD: return "Imgd";
        case FlowUnits::AFD: return "acre-ft/d";
        case FlowUnits::LPS: return "L/s";
        case FlowUnits::LPM: return "L/min";
        case FlowUnits::MLD: return "ML/d";
        case FlowUnits::CMH: return "m3/h";
        case FlowUnits::CMD: return "m3/d";
        case FlowUnits::CMS: return "m3/s";
      }
      // Reached only by a flow unit not listed above; the switch has no default.
      return "";
    case NetworkField::ValveSetting: return "";  // psi, m, flow or a coefficient by the valve
    default: return "";
  }
}

std::optional<double> ParseNetworkValue(NetworkField field, std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // A word that is no status falls through to the number parser, so "1" works as well as "open".
  // Whether the element can take that status is checked later, in ApplyNetworkEdit: "cv" is read
  // for a pump too, and refused there.
  if (IsStatus(field)) {
    if (SameLetters(text, "open")) return kOpen;
    if (SameLetters(text, "closed")) return kClosed;
    if (SameLetters(text, "active")) return kActive;
    if (SameLetters(text, "cv")) return kCheckValve;
  }
  // std::from_chars does not accept a leading plus sign, so it is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "8in" is refused rather than read as 8. The finite test is
  // needed because std::from_chars also reads "inf" and "nan".
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool ApplyNetworkEdit(Network& net, const NetworkEditTarget& t, double v, std::string& reason) {
  if (!std::isfinite(v)) return Refuse(reason, "the value must be a finite number");
  // The id is an index into links or into nodes, depending on the field, so both pointers may be
  // set at once and only the one that fits the field means anything. The cases below use it
  // without a further test: a link or node field needs an id that lies within its own array.
  Link* link =
      t.id >= 0 && static_cast<std::size_t>(t.id) < net.links.size() ? &net.links[t.id] : nullptr;
  NetworkNode* node =
      t.id >= 0 && static_cast<std::size_t>(t.id) < net.nodes.size() ? &net.nodes[t.id] : nullptr;
  // Shared by the three status fields; the flags say which of 2 (active) and 3 (cv) this kind of
  // link takes besides 0 and 1. The comparison is exact, so 0.5 is refused.
  auto status = [&](bool activeAllowed, bool cvAllowed) {
    if (v == kOpen) {
      link->status = LinkStatus::Open;
      // Opening a pipe also ends its being a check valve; for pumps and valves the flag is left as
      // it is.
      link->checkValve = cvAllowed ? false : link->checkValve;
    } else if (v == kClosed) {
      link->status = LinkStatus::Closed;
    } else if (v == kActive && activeAllowed) {
      link->status = LinkStatus::Active;
    } else if (v == kCheckValve && cvAllowed) {
      // A check valve is stored as an open link with the flag set, not as a status of its own.
      link->status = LinkStatus::Open;
      link->checkValve = true;
    } else {
      return Refuse(reason, std::string("a status is open or closed") +
                                (activeAllowed ? " or active" : "") + (cvAllowed ? " or cv" : "") +
                                " (1 open, 0 closed" + (activeAllowed ? ", 2 active" : "") +
                                (cvAllowed ? ", 3 cv" : "") + ")");
    }
    return true;
  };
  switch (t.field) {
    case NetworkField::PipeDiameter:
      if (!(v > 0)) return Refuse(reason, "a pipe's diameter must be more than 0");
      link->diameter = v;
      return true;
    case NetworkField::PipeLength:
      if (!(v > 0)) return Refuse(reason, "a pipe's length must be more than 0");
      link->length = v;
      return true;
    case NetworkField::PipeRoughness:
      // The formula decides the lower limit: 0 is allowed for a Darcy-Weisbach roughness, but a
      // coefficient must be above 0.
      if (net.options.headloss == HeadlossFormula::DarcyWeisbach ? v < 0 : !(v > 0))
        return Refuse(reason, net.options.headloss == HeadlossFormula::DarcyWeisbach
                                  ? "a Darcy-Weisbach roughness cannot be below 0"
                                  : "a roughness coefficient must be more than 0");
      link->roughness = v;
      return true;
    case NetworkField::PipeMinorLoss:
      if (v < 0) return Refuse(reason, "a minor loss coefficient cannot be below 0");
      link->minorLoss = v;
      return true;
    case NetworkField::PipeStatus: return status(false, true);
    case NetworkField::PumpSpeed:
      if (v < 0) return Refuse(reason, "a pump's speed cannot be below 0");
      link->speed = v;
      return true;
    case NetworkField::PumpStatus: return status(false, false);
    case NetworkField::ValveSetting: link->setting = v; return true;
    case NetworkField::ValveStatus: return status(true, false);
    case NetworkField::JunctionDemand:
      // A junction may have no demands, so one is made to hold the base. Where there are several,
      // only the first changes and the others keep adding to the total.
      if (node->demands.empty()) node->demands.push_back({});
      node->demands.front().base = v;
      return true;
    case NetworkField::JunctionDemandFactor:
      // Scales the values as they stand, so repeated edits multiply: a base of 10 edited twice
      // with 1.5 ends at 22.5. Restore the junction between runs if each factor is to count from
      // the base. With no demands nothing changes and the edit still succeeds.
      for (Demand& d : node->demands) d.base *= v;
      return true;
    case NetworkField::JunctionExtraDemand: {
      // Leaves before the pattern is made, so an extra demand of 0 adds nothing to the network.
      if (v == 0) return true;
      ElementId constant = FindPattern(net, ExtraDemandPattern);
      if (constant == kNone) {
        // The new pattern's id is its index, so it must be taken before the push. The name then
        // goes into patternIndex to keep that map in step with the vector.
        constant = static_cast<ElementId>(net.patterns.size());
        Pattern ones;
        ones.name = std::string(ExtraDemandPattern);
        ones.multipliers = {1.0};
        net.patterns.push_back(std::move(ones));
        net.patternIndex.emplace(std::string(ExtraDemandPattern), constant);
      }
      // Appends rather than replaces: applying 5 and then 8 to one junction adds 13 in total.
      node->demands.push_back({.base = v, .pattern = constant, .category = "extra demand"});
      return true;
    }
    case NetworkField::JunctionElevation:
    case NetworkField::ReservoirHead: node->elevation = v; return true;
    case NetworkField::TankLevel:
      // Both limits belong to the range, so a tank can start exactly empty to its minimum or full
      // to its maximum.
      if (v < node->minimumLevel || v > node->maximumLevel)
        return Refuse(reason, "a tank's level must lie between its minimum and maximum levels");
      node->initialLevel = v;
      return true;
    case NetworkField::DemandMultiplier:
      if (v < 0) return Refuse(reason, "the demand multiplier cannot be below 0");
      net.options.demandMultiplier = v;
      return true;
    case NetworkField::Accuracy:
      if (!(v > 0)) return Refuse(reason, "the accuracy must be more than 0");
      net.options.accuracy = v;
      return true;
  }
  return Refuse(reason, "no such field");
}

// Indexes both networks with the same id, so neither may have had links or nodes added, removed or
// reordered since the copy.
void RestoreNetworkEdit(Network& net, const Network& base, const NetworkEditTarget& t) {
  switch (t.field) {
    case NetworkField::DemandMultiplier:
      net.options.demandMultiplier = base.options.demandMultiplier;
      return;
    case NetworkField::Accuracy: net.options.accuracy = base.options.accuracy; return;
    case NetworkField::PipeDiameter:
    case NetworkField::PipeLength:
    case NetworkField::PipeRoughness:
    case NetworkField::PipeMinorLoss:
    case NetworkField::PipeStatus:
    case NetworkField::PumpSpeed:
    case NetworkField::PumpStatus:
    case NetworkField::ValveSetting:
    case NetworkField::ValveStatus: {
      // Copies every link value an edit can reach, not just the target's field. If both diameter
      // and status of a pipe were edited, restoring either one undoes both.
      Link& l = net.links[t.id];
      const Link& b = base.links[t.id];
      l.diameter = b.diameter;
      l.length = b.length;
      l.roughness = b.roughness;
      l.minorLoss = b.minorLoss;
      l.status = b.status;
      l.checkValve = b.checkValve;
      l.speed = b.speed;
      l.setting = b.setting;
      return;
    }
    // Takes the node fields. A new link field must be added to the cases above, or its id would be
    // used here as a node index.
    default: {
      NetworkNode& n = net.nodes[t.id];
      const NetworkNode& b = base.nodes[t.id];
      n.elevation = b.elevation;
      n.initialLevel = b.initialLevel;
      // Replacing the whole list undoes a changed base, a scaling and added extra demands alike.
      n.demands = b.demands;
      return;
    }
  }
}

bool ApplyNetworkSetting(Network& net, std::string_view setting, std::string& reason) {
  // Splits at the first equals sign, so a name that holds one cannot be given this way.
  const std::size_t eq = setting.find('=');
  const std::string shown(setting);
  if (eq == std::string_view::npos)
    return Refuse(reason, shown + ": a setting is NAME.FIELD=VALUE, for example P1.diameter=8");
  const std::string_view where = setting.substr(0, eq), text = setting.substr(eq + 1);
  // Collects the inner message apart from reason, so that the full setting can be put in front of
  // it.
  std::string why;
  const std::optional<NetworkEditTarget> target = FindNetworkEditTarget(net, where, why);
  if (!target) return Refuse(reason, shown + ": " + why);
  // Needs the target first, because the field decides whether status words are accepted.
  const std::optional<double> value = ParseNetworkValue(target->field, text);
  if (!value) {
    return Refuse(reason, shown + ": '" + std::string(text) + "' is not " +
                              (IsStatus(target->field) ? "a status (open, closed)" : "a number"));
  }
  if (!ApplyNetworkEdit(net, *target, *value, why)) return Refuse(reason, shown + ": " + why);
  return true;
}

}  // namespace vorta
