// Opens .inp files with EPANET (epanet-js) and prints what EPANET read, one JSON line a file:
//   {"counts": {"junctions", "reservoirs", "tanks", "pipes", "pumps", "valves", "patterns",
//    "curves", "controls", "rules"}, "nodes": [ids in EPANET's order], "links": [ids]}
// or {"error": TEXT, "errors": [the error numbers of EPANET's report]} when EPANET refuses the file (its hydraulics opened too, for EPANET's checks
// of the whole network). Nothing is solved.
//
//   node tests/peer/inp-counts.mjs NET.inp...
import { readFileSync } from "node:fs";
import { Project, Workspace, CountType, NodeType, LinkType } from "epanet-js";

const ws = new Workspace();
await ws.loadModule();

// The error numbers EPANET wrote to its report.
function reportedErrors(project) {
  try {
    project.close();
  } catch {}
  try {
    const text = ws.readFile("net.rpt");
    return [...text.matchAll(/Error (\d+)/g)].map((m) => Number(m[1]));
  } catch {
    return [];
  }
}

function main(path, project) {
  ws.writeFile("net.inp", readFileSync(path));
  project.open("net.inp", "net.rpt", "net.out");
  const counts = { junctions: 0, reservoirs: 0, tanks: 0, pipes: 0, pumps: 0, valves: 0 };
  const nodes = [];
  for (let i = 1; i <= project.getCount(CountType.NodeCount); i++) {
    nodes.push(project.getNodeId(i));
    const t = project.getNodeType(i);
    if (t === NodeType.Junction) counts.junctions++;
    else if (t === NodeType.Reservoir) counts.reservoirs++;
    else counts.tanks++;
  }
  const links = [];
  for (let i = 1; i <= project.getCount(CountType.LinkCount); i++) {
    links.push(project.getLinkId(i));
    const t = project.getLinkType(i);
    if (t === LinkType.CVPipe || t === LinkType.Pipe) counts.pipes++;
    else if (t === LinkType.Pump) counts.pumps++;
    else counts.valves++;
  }
  counts.patterns = project.getCount(CountType.PatCount);
  counts.curves = project.getCount(CountType.CurveCount);
  counts.controls = project.getCount(CountType.ControlCount);
  counts.rules = project.getCount(CountType.RuleCount);
  // Opening the hydraulics runs EPANET's checks of the network as a whole.
  project.openH();
  project.closeH();
  project.close();
  return { counts, nodes, links };
}

if (process.argv.length < 3) {
  console.error("usage: node inp-counts.mjs NET.inp...");
  process.exit(2);
}
for (const path of process.argv.slice(2)) {
  const project = new Project(ws);
  try {
    console.log(JSON.stringify(main(path, project)));
  } catch (e) {
    const error = String(e && e.message ? e.message : e);
    console.log(JSON.stringify({ error, errors: reportedErrors(project) }));
  }
}
