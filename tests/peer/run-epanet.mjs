// Runs EPANET (epanet-js) on one .inp file and prints its steady-state answer as JSON:
//   {"version": 20305, "nodes": [{"id", "type", "head", "pressure"}...],
//    "links": [{"id", "type", "flow"}...]}
// flows in the file's flow units, heads in its length units, pressures as EPANET reports them.
// On failure: {"error": TEXT} and exit status 1.
//
//   node tests/peer/run-epanet.mjs NET.inp
import { readFileSync } from "node:fs";
import { Project, Workspace, NodeProperty, LinkProperty, CountType, NodeType, LinkType } from "epanet-js";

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
  project.open("net.inp", "net.rpt", "net.out");
  project.solveH();
  const nodes = [];
  for (let i = 1; i <= project.getCount(CountType.NodeCount); i++) {
    nodes.push({
      id: project.getNodeId(i),
      type: nodeTypes[project.getNodeType(i)],
      head: project.getNodeValue(i, NodeProperty.Head),
      pressure: project.getNodeValue(i, NodeProperty.Pressure),
    });
  }
  const links = [];
  for (let i = 1; i <= project.getCount(CountType.LinkCount); i++) {
    links.push({
      id: project.getLinkId(i),
      type: linkTypes[project.getLinkType(i)],
      flow: project.getLinkValue(i, LinkProperty.Flow),
    });
  }
  project.close();
  return { version: ws.version, nodes, links };
}

if (process.argv.length !== 3) {
  console.error("usage: node run-epanet.mjs NET.inp");
  process.exit(2);
}
try {
  console.log(JSON.stringify(await main(process.argv[2])));
} catch (e) {
  console.log(JSON.stringify({ error: String(e && e.message ? e.message : e) }));
  process.exit(1);
}
