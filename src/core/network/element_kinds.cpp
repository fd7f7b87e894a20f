/*
 * Maps node and link kinds to fixed lower-case words; a pipe with a check valve and the valve
 * types have words of their own.
 */
#include "core/network/element_kinds.h"

namespace vorta {

const char* NodeKindName(NodeKind kind) {
  switch (kind) {
    case NodeKind::Junction: return "junction";
    case NodeKind::Reservoir: return "reservoir";
    case NodeKind::Tank: return "tank";
  }
  return "junction";
}

const char* LinkKindName(const Link& link) {
  switch (link.kind) {
    case LinkKind::Pipe: return link.checkValve ? "cv" : "pipe";
    case LinkKind::Pump: return "pump";
    case LinkKind::ModelItem: return "item";
    case LinkKind::Valve: break;
  }
  // Valves alone break out of the first switch, so valveKind is read for no other kind.
  switch (link.valveKind) {
    case ValveKind::PRV: return "prv";
    case ValveKind::PSV: return "psv";
    case ValveKind::PBV: return "pbv";
    case ValveKind::FCV: return "fcv";
    case ValveKind::TCV: return "tcv";
    case ValveKind::GPV: return "gpv";
    case ValveKind::PCV: return "pcv";
  }
  return "valve";
}

}  // namespace vorta
