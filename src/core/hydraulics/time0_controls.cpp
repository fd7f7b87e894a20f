/*
 * Builds the table of simple controls and applies it to the links' statuses and settings.
 * ParseTime0Controls has to run first, since the other two functions only read the table it fills.
 * ApplyStartControls takes the clock controls and those at fixed-head nodes, ApplyPressureControls
 * those at the remaining nodes, whose heads come from the solve. Both go through the table in
 * order, so a later control acts on what an earlier one left in the same link.
 */
#include "core/hydraulics/time0_controls.h"

#include "core/network/controls.h"

namespace vorta::hydraulics {

namespace {

constexpr long kSecondsPerDay = 86400;

// Puts a constant-power pump back to its q0 flow; other links keep the flow they have.
void ResetPumpFlow(const HydraulicTables& t, ElementId k, ControlledLinks links) {
  const ElementId p = t.pumpOf[k];
  if (p != kNone && t.pumps[p].curveKind == PumpCurveKind::ConstantPower)
    links.flow[k] = t.pumps[p].q0;
}

}  // namespace

// Appends to the table in the order the controls were read. A control that cannot be used is
// dropped instead of failing the call, so the result is always true.
bool ParseTime0Controls(const Network& net, const UnitFactors& units, HydraulicTables* tables,
                        TableError* /*error*/) {
  HydraulicTables& t = *tables;
  // The reader has reported the problems of these lines already; the controls of faulty lines
  // are left out here.
  std::vector<ControlProblem> problems;
  for (const SimpleControl& sc : ParseSimpleControls(net, problems)) {
    if (!sc.enabled || sc.link == kNone || sc.link >= t.linkCount) continue;
    const ElementId k = sc.link;
    const LawKind law = t.law[k];
    if (law == LawKind::CvPipe) continue;
    ControlTable c;
    c.link = k;
    c.node = sc.node;
    switch (sc.status) {
      // Open and Closed give a setting to pumps and GPVs only; other links keep the one a new
      // ControlTable starts with.
      case ControlStatus::Open:
        c.status = Status::Open;
        if (law == LawKind::Pump) c.setting = 1.0;
        if (law == LawKind::Gpv) c.setting = 0.0;
        break;
      case ControlStatus::Closed:
        c.status = Status::Closed;
        if (law == LawKind::Pump) c.setting = 0.0;
        if (law == LawKind::Gpv) c.setting = 0.0;
        break;
      case ControlStatus::Active:
        if (!sc.hasSetting || law == LawKind::Gpv) continue;
        c.status = Status::Active;
        c.setting = sc.setting;
        // A pump's or pipe's number is a speed or an opening: open above 0, closed at 0.
        if (law == LawKind::Pump || law == LawKind::Pipe) {
          // This continue drops the whole control, not just the switch. A pump speed of 1.2 gives
          // Open with setting 1.2, and 0 gives Closed.
          if (c.setting < 0.0) continue;
          c.status = c.setting == 0.0 ? Status::Closed : Status::Open;
        }
        break;
    }
    switch (sc.kind) {
      case ControlKind::LowLevel: c.trigger = ControlTrigger::LowLevel; break;
      case ControlKind::HighLevel: c.trigger = ControlTrigger::HighLevel; break;
      case ControlKind::Timer: c.trigger = ControlTrigger::Timer; break;
      case ControlKind::TimeOfDay: c.trigger = ControlTrigger::TimeOfDay; break;
    }
    if (c.trigger == ControlTrigger::LowLevel || c.trigger == ControlTrigger::HighLevel) {
      if (c.node == kNone || c.node >= t.nodeCount) continue;
      // The grade is a level at a fixed-head node and a pressure elsewhere; either becomes a head
      // in ft. A level of 15 ft over an elevation of 100 gives 115.
      c.grade = t.elevation[c.node] + sc.grade / (t.fixed[c.node] ? units.length : units.pressure);
    } else {
      c.time = sc.time;
      // Reduced to a time within the day, as the clock is when compared: 90000 s becomes 3600.
      if (c.trigger == ControlTrigger::TimeOfDay) c.time %= kSecondsPerDay;
    }
    // The kMissing mark must stay unscaled, because ApplyPressureControls compares settings with
    // it exactly.
    if (c.setting != kMissing) {
      switch (law) {
        case LawKind::Prv:
        case LawKind::Psv:
        case LawKind::Pbv: c.setting /= units.pressure; break;
        case LawKind::Fcv: c.setting /= units.flow; break;
        default: break;
      }
    }
    t.controls.push_back(c);
  }
  return true;
}

void ApplyStartControls(const Network& net, HydraulicTables& t, const double* head,
                        ControlledLinks links) {
  for (const ControlTable& c : t.controls) {
    bool reset = false;
    // A control at a node without a fixed head sets no reset here unless it is a clock control.
    if (c.node != kNone && t.fixed[c.node]) {
      // A level control: compared by volume in EPANET, which a reservoir's (no area) meets at
      // every level.
      const double h = head[c.node];
      if (!t.isTank[c.node])
        reset = c.trigger == ControlTrigger::LowLevel || c.trigger == ControlTrigger::HighLevel;
      else if (c.trigger == ControlTrigger::LowLevel)
        reset = h <= c.grade;
      else if (c.trigger == ControlTrigger::HighLevel)
        reset = h >= c.grade;
    }
    if (c.trigger == ControlTrigger::Timer && c.time == 0) reset = true;
    if (c.trigger == ControlTrigger::TimeOfDay && t.clockStart % kSecondsPerDay == c.time)
      reset = true;
    if (!reset) continue;
    const ElementId k = c.link;
    // The current status is reduced to Closed or Open, so a control to Active always differs from
    // it and is written.
    const Status s1 = IsClosed(links.status[k]) ? Status::Closed : Status::Open;
    const Status s2 = c.status;
    const double k1 = links.setting[k];
    // A pipe's own setting stands on both sides, so only its status can make a difference.
    const double k2 = t.law[k] != LawKind::Pipe ? c.setting : k1;
    if (t.law[k] == LawKind::Pump && s1 == Status::Closed && s2 == Status::Open)
      ResetPumpFlow(t, k, links);
    if (s1 != s2 || k1 != k2) {
      links.status[k] = s2;
      links.setting[k] = k2;
      // A PCV's resistance follows from its setting, so the two must change together.
      if (t.law[k] == LawKind::Pcv) t.resistance[k] = PcvLossAt(net, k, k2);
    }
  }
}

// Returns true when at least one link was changed, which tells the caller that the heads no longer
// match the links.
bool ApplyPressureControls(const HydraulicTables& t, const double* head, ControlledLinks links) {
  bool any = false;
  for (const ControlTable& c : t.controls) {
    if (c.node == kNone || t.fixed[c.node]) continue;
    bool reset = false;
    // The tolerance widens both tests towards acting: a low-level grade of 215 with htol 0.5
    // already triggers at 215.5.
    if (c.trigger == ControlTrigger::LowLevel && head[c.node] <= c.grade + t.htol) reset = true;
    if (c.trigger == ControlTrigger::HighLevel && head[c.node] >= c.grade - t.htol) reset = true;
    if (!reset) continue;
    const ElementId k = c.link;
    const Status s = links.status[k];
    const LawKind law = t.law[k];
    bool change = false;
    // What counts as a change depends on the law: a pipe goes by status and a pump by setting
    // alone, where Closed is 0. A valve goes by setting, and by status only when both settings are
    // kMissing. A control already in force changes nothing, so repeated calls can settle.
    if (law == LawKind::Pipe && s != c.status) change = true;
    if (law == LawKind::Pump && links.setting[k] != c.setting) change = true;
    if (IsValveLaw(law)) {
      if (links.setting[k] != c.setting)
        change = true;
      else if (links.setting[k] == kMissing && s != c.status)
        change = true;
    }
    if (!change) continue;
    links.status[k] = c.status;
    if (law != LawKind::Pipe) links.setting[k] = c.setting;
    any = true;
  }
  return any;
}

}  // namespace vorta::hydraulics
