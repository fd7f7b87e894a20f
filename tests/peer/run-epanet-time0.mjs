// Runs EPANET (epanet-js) on one .inp file at time 0 only (EN_openH, EN_initH, one EN_runH) and
// prints its answer as JSON, every value at full precision in the file's own units:
//   {"version", "iterations", "relative_error",
//    "nodes": [{"id", "type", "elevation", "head", "pressure", "demand"}...],
//    "links": [{"id", "type", "flow", "status"}...]}
// "status" is EPANET's own status number (EN_PUMP_STATE, EPANET 2.3): 0 XHEAD, 1 TEMPCLOSED,
// 2 CLOSED, 3 OPEN, 4 ACTIVE, 5 XFLOW, 6 XFCV, 7 XPRESSURE.
// On failure: {"error": TEXT, "code": N} (N EPANET's error number) and exit status 1.
//
//   node tests/peer/run-epanet-time0.mjs NET.inp
import { readFileSync } from "node:fs";
import { Project, Workspace, NodeProperty, LinkProperty, CountType, NodeType, LinkType,
  InitHydOption, AnalysisStatistic } from "epanet-js";

const nodeTypes = { [NodeType.Junction]: "junction", [NodeType.Reservoir]: "reservoir", [NodeType.Tank]: "tank" };
const linkTypes = {
  [LinkType.CVPipe]: "cvpipe", [LinkType.Pipe]: "pipe", [LinkType.Pump]: "pump", [LinkType.PRV]: "prv",
  [LinkType.PSV]: "psv", [LinkType.PBV]: "pbv", [LinkType.FCV]: "fcv", [LinkType.TCV]: "tcv", [LinkType.GPV]: "gpv",
};

async function main(path) {
  const ws = new Workspace();
  await ws.loadModule();
  ws.writeFile("net.inp", readFileSync(path));
  const project = new Project(ws);
  project.open("net.inp", "net.rpt", "");
  project.openH();
  project.initH(InitHydOption.NoSave);
  project.runH();
  const nodes = [];
  for (let i = 1; i <= project.getCount(CountType.NodeCount); i++) {
    nodes.push({
      id: project.getNodeId(i),
      type: nodeTypes[project.getNodeType(i)],
      elevation: project.getNodeValue(i, NodeProperty.Elevation),
      head: project.getNodeValue(i, NodeProperty.Head),
      pressure: project.getNodeValue(i, NodeProperty.Pressure),
      demand: project.getNodeValue(i, NodeProperty.Demand),
    });
  }
  const links = [];
  for (let i = 1; i <= project.getCount(CountType.LinkCount); i++) {
    links.push({
      id: project.getLinkId(i),
      type: linkTypes[project.getLinkType(i)],
      flow: project.getLinkValue(i, LinkProperty.Flow),
      status: project.getLinkValue(i, LinkProperty.PumpState),
    });
  }
  const iterations = project.getStatistic(AnalysisStatistic.Iterations);
  const relativeError = project.getStatistic(AnalysisStatistic.RelativeError);
  project.closeH();
  project.close();
  return { version: ws.version, iterations, relative_error: relativeError, nodes, links };
}

if (process.argv.length !== 3) {
  console.error("usage: node run-epanet-time0.mjs NET.inp");
  process.exit(2);
}
try {
  console.log(JSON.stringify(await main(process.argv[2])));
} catch (e) {
  const text = String(e && e.message ? e.message : e);
  const m = /EPANET Error (\d+)/.exec(text);
  console.log(JSON.stringify({ error: text, code: m ? Number(m[1]) : 0 }));
  process.exit(1);
}
