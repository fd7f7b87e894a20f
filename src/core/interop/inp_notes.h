// The comments VORTA writes into an EPANET input file for what EPANET has no place for, so that
// `vorta import` gives back the model `vorta export` wrote. EPANET reads them as comments.
//
//   RES  253.9  ;VORTA INOUT "RESV" FROM "LAKE" ELEVATION 150 PRESSURE 45 NETFLOW 0
//       on a reservoir line: the inlet/outlet held at this node, the outside name it comes
//       from, the node's own elevation [ft], the pressure held [psig] and the node's net flow
//       (which VORTA does not use at a held node)
//   ;VORTA LIQUID "WATER"
//       in [OPTIONS]: the liquid's name
//   ;PUMP: PUMP1 VORTA PUMP "PUMP1" RATED 600
//       in [CURVES], before a curve's points (EPANET's own ";PUMP:" label first): the pump
//       the curve was sampled from and its rated flow [gpm]; used only when the curve's second
//       point lies at a tenth of that flow, where the export puts it
//
// Names are quoted (VORTA's names never hold a double quote). The importer uses a note only
// where it agrees with the data next to it (the reservoir's head), so a file edited in another
// program is read by its data.
#pragma once

namespace vorta::epanet {

inline constexpr const char* NoteMark = "VORTA";
inline constexpr const char* NoteInOut = "INOUT";
inline constexpr const char* NoteLiquid = "LIQUID";
inline constexpr const char* NotePump = "PUMP";

}  // namespace vorta::epanet
