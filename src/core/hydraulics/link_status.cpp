/*
 * Revises link statuses from the latest heads and flows, and finds nodes joined to a source
 * through closed links only. One pass covers PRVs and PSVs, the other check valves, pumps, FCVs
 * and links at fixed nodes. Both write st.status in place, report real changes through
 * NoteStatusChange and return whether there were any. The margins htol and qtol keep small
 * numerical differences from flipping a status back and forth. NoteStatusChange reads the new
 * status from the state, so it must be called after the write.
 */
#include "core/hydraulics/link_status.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace vorta::hydraulics {

namespace {

Status CheckValveStatus(const HydraulicTables& t, Status s, double dh, double q) {
  if (std::fabs(dh) > t.htol) {
    if (dh < -t.htol) return Status::Closed;
    // Reverse flow closes the valve even when the heads favour forward flow, since flows and heads
    // need not agree before convergence.
    if (q < -t.qtol) return Status::Closed;
    return Status::Open;
  }
  if (q < -t.qtol) return Status::Closed;
  // Inside both tolerances nothing is decided, and the present status stands.
  return s;
}

// dh: the head gain across the pump.
Status PumpStatus(const HydraulicTables& t, const IterationState& st, ElementId k, double dh) {
  const PumpTable& pump = t.pumps[t.pumpOf[k]];
  double hmax;
  if (pump.curveKind == PumpCurveKind::ConstantPower) {
    // A constant power pump has no shutoff head, so only a vanishing or reversed flow stops it.
    hmax = kBig;
    if (st.flow[k] < kTiny) return Status::TempClosed;
  } else {
    // Shutoff head scales with speed squared: at speed 0.5, an hmax of 200 becomes 50.
    hmax = st.setting[k] * st.setting[k] * pump.hmax;
  }
  if (dh > hmax + t.htol) return Status::Xhead;
  return Status::Open;
}

Status PrvStatus(const HydraulicTables& t, const IterationState& st, ElementId k, Status s,
                 double hset, double h1, double h2) {
  const double htol = t.htol;
  const double q = st.flow[k];
  // The loss the valve would have fully open at this flow. If h1 less this loss cannot reach hset,
  // there is nothing to throttle and an active valve opens.
  const double hml = t.minorLoss[k] * q * q;
  switch (s) {
    case Status::Active:
      if (q < -t.qtol) return Status::Closed;
      if (h1 - hml < hset - htol) return Status::Open;
      return Status::Active;
    case Status::Open:
      if (q < -t.qtol) return Status::Closed;
      if (h2 >= hset + htol) return Status::Active;
      return Status::Open;
    case Status::Closed:
      // With hset = 100, heads 120 and 90 make the valve active, 95 and 90 open it, and 120 and
      // 105 leave it closed.
      if (h1 >= hset + htol && h2 < hset - htol) return Status::Active;
      if (h1 < hset - htol && h1 > h2 + htol) return Status::Open;
      return Status::Closed;
    case Status::Xpressure:
      if (q < -t.qtol) return Status::Closed;
      return s;
    default: return s;
  }
}

Status PsvStatus(const HydraulicTables& t, const IterationState& st, ElementId k, Status s,
                 double hset, double h1, double h2) {
  const double htol = t.htol;
  const double q = st.flow[k];
  const double hml = t.minorLoss[k] * q * q;
  switch (s) {
    case Status::Active:
      if (q < -t.qtol) return Status::Closed;
      // Here hset applies upstream: if h2 plus the open loss already exceeds it, the open valve
      // holds enough head by itself.
      if (h2 + hml > hset + htol) return Status::Open;
      return Status::Active;
    case Status::Open:
      if (q < -t.qtol) return Status::Closed;
      if (h1 < hset - htol) return Status::Active;
      return Status::Open;
    case Status::Closed:
      // With hset = 100, heads 110 and 105 open the valve, 110 and 80 make it active, and 95 and
      // 80 leave it closed. Opening must be tested first, because the heads that open it can also
      // meet the active test.
      if (h2 > hset + htol && h1 > h2 + htol) return Status::Open;
      if (h1 >= hset + htol && h1 > h2 + htol) return Status::Active;
      return Status::Closed;
    case Status::Xpressure:
      if (q < -t.qtol) return Status::Closed;
      return s;
    default: return s;
  }
}

Status FcvStatus(const HydraulicTables& t, const IterationState& st, ElementId k, Status s,
                 double h1, double h2) {
  const double q = st.flow[k];
  Status status = s;
  // Xfcv means the set flow cannot be held; it ends once the flow reaches the setting. An active
  // valve also gets it when the drop is less than its open loss: a drop of 1 at q = 2 gives 0.25,
  // too little for a minor loss coefficient of 0.5.
  if (h1 - h2 < -t.htol)
    status = Status::Xfcv;
  else if (q < -t.qtol)
    status = Status::Xfcv;
  else if (s == Status::Xfcv && q >= st.setting[k])
    status = Status::Active;
  else if (status == Status::Active && (h1 - h2) / (q * q) < t.minorLoss[k])
    status = Status::Xfcv;
  return status;
}

// Closes a link that would fill a full tank or drain an empty one; q is the link's flow out of
// the tank.
void TankStatus(const HydraulicTables& t, IterationState& st, ElementId k, ElementId n, double q) {
  if (IsClosed(st.status[k])) return;
  // Fixed nodes that are not tanks have no level limits.
  if (!t.isTank[n]) return;
  if (st.head[n] >= t.tankHmax[n] && !t.canOverflow[n] && q < 0.0)
    st.status[k] = Status::TempClosed;
  else if (st.head[n] <= t.tankHmin[n] && q > 0.0)
    st.status[k] = Status::TempClosed;
}

}  // namespace

bool UpdateValveStatus(const HydraulicTables& t, IterationState& st) {
  bool change = false;
  for (ElementId k = 0; k < t.linkCount; ++k) {
    const LawKind law = t.law[k];
    if (law != LawKind::Prv && law != LawKind::Psv) continue;
    if (st.setting[k] == kMissing) continue;
    const ElementId n1 = t.from[k], n2 = t.to[k];
    const Status before = st.status[k];
    if (law == LawKind::Prv) {
      // The setting is a pressure head, so the elevation of the controlled node turns it into a
      // head: the downstream node for a PRV, the upstream one for a PSV.
      const double hset = t.elevation[n2] + st.setting[k];
      st.status[k] = PrvStatus(t, st, k, before, hset, st.head[n1], st.head[n2]);
    } else {
      const double hset = t.elevation[n1] + st.setting[k];
      st.status[k] = PsvStatus(t, st, k, before, hset, st.head[n1], st.head[n2]);
    }
    if (st.status[k] != before) {
      NoteStatusChange(st, k, before);
      change = true;
    }
  }
  return change;
}

bool UpdateLinkStatus(const HydraulicTables& t, IterationState& st) {
  bool change = false;
  for (ElementId k = 0; k < t.linkCount; ++k) {
    const ElementId n1 = t.from[k], n2 = t.to[k];
    const bool tankEnd = t.fixed[n1] || t.fixed[n2];
    const LawKind law = t.law[k];
    // Links at Xhead or TempClosed must get past this filter whatever their kind, or they would
    // never reopen.
    if (!tankEnd && law != LawKind::CvPipe && law != LawKind::Pump && law != LawKind::Fcv &&
        st.status[k] != Status::Xhead && st.status[k] != Status::TempClosed)
      continue;
    const double dh = st.head[n1] - st.head[n2];
    const Status before = st.status[k];
    // These closures last one pass: the link reopens and is tested again. If it ends up closed as
    // before, the comparison with `before` sees no change and nothing is recorded.
    if (before == Status::Xhead || before == Status::TempClosed) st.status[k] = Status::Open;
    if (law == LawKind::CvPipe) st.status[k] = CheckValveStatus(t, st.status[k], dh, st.flow[k]);
    // The test relies on the numeric order of Status, so a new value must be placed with care.
    // PumpStatus wants the gain, hence -dh.
    if (law == LawKind::Pump && st.status[k] >= Status::Open && st.setting[k] > 0.0)
      st.status[k] = PumpStatus(t, st, k, -dh);
    if (law == LawKind::Fcv && st.setting[k] != kMissing)
      st.status[k] = FcvStatus(t, st, k, before, st.head[n1], st.head[n2]);
    // Tank limits come last so that they can close a link the rules above left open. Flow is
    // positive from n1, so the flow out of n2 is -flow.
    if (t.fixed[n1]) TankStatus(t, st, k, n1, st.flow[k]);
    if (t.fixed[n2]) TankStatus(t, st, k, n2, -st.flow[k]);
    if (st.status[k] != before) {
      NoteStatusChange(st, k, before);
      change = true;
    }
  }
  return change;
}

bool ReleaseBadValve(const HydraulicTables& t, IterationState& st, ElementId node) {
  // EPANET looks at the valves in their order and decides by the first one at the node.
  for (ElementId k = 0; k < t.linkCount; ++k) {
    const LawKind law = t.law[k];
    if (!IsValveLaw(law)) continue;
    if (node != t.from[k] && node != t.to[k]) continue;
    if ((law == LawKind::Prv || law == LawKind::Psv || law == LawKind::Fcv) &&
        st.status[k] == Status::Active) {
      const Status before = st.status[k];
      // The two released statuses end differently: Xfcv returns to Active once the flow reaches
      // the setting, while PrvStatus and PsvStatus leave Xpressure only on reverse flow, by
      // closing.
      st.status[k] = law == LawKind::Fcv ? Status::Xfcv : Status::Xpressure;
      NoteStatusChange(st, k, before);
      return true;
    }
    return false;
  }
  return false;
}

namespace {

// True when a path of links (those that are not closed only, or all) joins `node` to a tank or
// reservoir.
bool ReachesSource(const HydraulicTables& t, const IterationState& st, ElementId node,
                   bool openOnly) {
  // The adjacency lists are rebuilt on each call, so the cost grows with the whole network, not
  // just the part searched.
  std::vector<std::vector<ElementId>> next(static_cast<std::size_t>(t.nodeCount));
  for (ElementId k = 0; k < t.linkCount; ++k) {
    if (openOnly && IsClosed(st.status[k])) continue;
    next[static_cast<std::size_t>(t.from[k])].push_back(t.to[k]);
    next[static_cast<std::size_t>(t.to[k])].push_back(t.from[k]);
  }
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(t.nodeCount), 0);
  std::vector<ElementId> stack{node};
  seen[static_cast<std::size_t>(node)] = 1;
  while (!stack.empty()) {
    const ElementId i = stack.back();
    stack.pop_back();
    if (t.fixed[i]) return true;
    for (ElementId j : next[static_cast<std::size_t>(i)])
      if (!seen[static_cast<std::size_t>(j)]) {
        // Marking a node when it is pushed, not when it is popped, keeps it from entering the
        // stack twice in a looped network.
        seen[static_cast<std::size_t>(j)] = 1;
        stack.push_back(j);
      }
  }
  return false;
}

}  // namespace

bool CutOffFromSources(const HydraulicTables& t, const IterationState& st, ElementId node) {
  // The second search runs only if the first fails. A node with no path of either kind gives
  // false.
  return !ReachesSource(t, st, node, true) && ReachesSource(t, st, node, false);
}

LinkState ReportedState(Status s) {
  switch (s) {
    case Status::Xhead: return LinkState::Xhead;
    case Status::TempClosed: return LinkState::TempClosed;
    case Status::Closed: return LinkState::Closed;
    case Status::Open: return LinkState::Open;
    case Status::Active: return LinkState::Active;
    case Status::Xflow:
    case Status::Xfcv: return LinkState::Xflow;
    case Status::Xpressure: return LinkState::Xpressure;
  }
  return LinkState::Open;
}

void NoteStatusChange(IterationState& st, ElementId k, Status before) {
  // A null list turns recording off.
  if (!st.changes) return;
  st.changes->push_back({st.iteration, k, ReportedState(before), ReportedState(st.status[k])});
}

}  // namespace vorta::hydraulics
