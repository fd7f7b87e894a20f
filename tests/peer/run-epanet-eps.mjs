// Runs EPANET's extended-period hydraulics (epanet-js) on one .inp file and prints, as JSON, the
// heads, pressures, demands, flows and statuses at every report time, the tank levels, and the
// energy usage table of EPANET's own report:
//   {"times": [s ...], "nodes": [{"id", "type", "head": [...], "pressure": [...],
//    "demand": [...]}...], "links": [{"id", "type", "flow": [...], "status": [...]}...],
//    "energy": [{"pump", "utilization", "efficiency", "kwh_per_flow", "average_kw", "peak_kw",
//    "cost_per_day"}...], "demand_charge": x,
//    "actions": [{"time": s, "link", "by": "timer" | "node ID" | "rule ID"}...]}
// in the file's units; statuses as EPANET's own states of a link (0 XHEAD, 1 TEMPCLOSED,
// 2 CLOSED, 3 OPEN, 4 ACTIVE, 5 XFLOW, 6 XFCV, 7 XPRESSURE). The actions are the controls and rules that changed a link, as EPANET's
// status report writes them ("0:10:00: Pump 9 changed by Tank 2 control", "... changed by timer
// control", "... changed by rule R1"). On failure: {"error": TEXT} and exit status 1.
//
//   node tests/peer/run-epanet-eps.mjs NET.inp
import { readFileSync } from "node:fs";
import {
  Project, Workspace, NodeProperty, LinkProperty, CountType, NodeType, LinkType, TimeParameter,
} from "epanet-js";

const nodeTypes = { [NodeType.Junction]: "junction", [NodeType.Reservoir]: "reservoir", [NodeType.Tank]: "tank" };
const linkTypes = {
  [LinkType.CVPipe]: "cvpipe", [LinkType.Pipe]: "pipe", [LinkType.Pump]: "pump", [LinkType.PRV]: "prv",
  [LinkType.PSV]: "psv", [LinkType.PBV]: "pbv", [LinkType.FCV]: "fcv", [LinkType.TCV]: "tcv", [LinkType.GPV]: "gpv",
};

function energyTable(text) {
  const rows = [];
  const lines = text.split(/\r?\n/);
  let i = lines.findIndex((l) => l.includes("Energy Usage:"));
  if (i < 0) return { rows, demandCharge: 0 };
  let demandCharge = 0;
  for (i += 1; i < lines.length; i++) {
    const l = lines[i].trim();
    if (l.startsWith("Demand Charge:")) { demandCharge = Number(l.split(/\s+/).pop()); break; }
    const f = l.split(/\s+/);
    if (f.length === 7 && f.slice(1).every((x) => x !== "" && !Number.isNaN(Number(x)))) {
      rows.push({
        pump: f[0], utilization: +f[1], efficiency: +f[2], kwh_per_flow: +f[3],
        average_kw: +f[4], peak_kw: +f[5], cost_per_day: +f[6],
      });
    }
  }
  return { rows, demandCharge };
}

// The lines of EPANET's status report that say a control or rule changed a link.
function controlActions(text) {
  const actions = [];
  const line = /^\s*(\d+):(\d\d):(\d\d): \S+ (.+) changed by (?:(timer) control|rule (.+)|\S+ (.+) control)\s*$/;
  for (const l of text.split(/\r?\n/)) {
    const m = line.exec(l);
    if (!m) continue;
    const time = Number(m[1]) * 3600 + Number(m[2]) * 60 + Number(m[3]);
    actions.push({ time, link: m[4], by: m[5] ?? m[6] ?? m[7] });
  }
  return actions;
}

async function main(path) {
  const ws = new Workspace();
  await ws.loadModule();
  ws.writeFile("net.inp", readFileSync(path));
  const project = new Project(ws);
  project.open("net.inp", "net.rpt", "net.out");
  const nodeCount = project.getCount(CountType.NodeCount);
  const linkCount = project.getCount(CountType.LinkCount);
  const nodes = [];
  for (let i = 1; i <= nodeCount; i++)
    nodes.push({ id: project.getNodeId(i), type: nodeTypes[project.getNodeType(i)], head: [], pressure: [], demand: [] });
  const links = [];
  for (let i = 1; i <= linkCount; i++)
    links.push({ id: project.getLinkId(i), type: linkTypes[project.getLinkType(i)], flow: [], status: [] });
  const rstart = project.getTimeParameter(TimeParameter.ReportStart);
  const rstep = project.getTimeParameter(TimeParameter.ReportStep);
  const times = [];
  project.setReport("STATUS NO");
  project.openH();
  project.initH(0);
  let tstep = 0;
  do {
    const t = project.runH();
    if (t >= rstart && (t - rstart) % rstep === 0) {
      times.push(t);
      for (let i = 1; i <= nodeCount; i++) {
        const n = nodes[i - 1];
        n.head.push(project.getNodeValue(i, NodeProperty.Head));
        n.pressure.push(project.getNodeValue(i, NodeProperty.Pressure));
        n.demand.push(project.getNodeValue(i, NodeProperty.Demand));
      }
      for (let i = 1; i <= linkCount; i++) {
        const l = links[i - 1];
        l.flow.push(project.getLinkValue(i, LinkProperty.Flow));
        l.status.push(project.getLinkValue(i, LinkProperty.PumpState));
      }
    }
    tstep = project.nextH();
  } while (tstep > 0);
  project.closeH();
  // EPANET's own energy report and status report, from a second run that writes them.
  project.setReport("ENERGY YES");
  project.setReport("STATUS YES");
  project.setReport("NODES NONE");
  project.setReport("LINKS NONE");
  project.solveH();
  project.saveH();
  project.report();
  project.close();
  const report = new TextDecoder().decode(ws.readFile("net.rpt", "binary"));
  const { rows, demandCharge } = energyTable(report);
  return { times, nodes, links, energy: rows, demand_charge: demandCharge, actions: controlActions(report) };
}

// epanet-js says its warnings on the console; the JSON document alone goes to standard output.
const write = (text) => process.stdout.write(text + "\n");
console.log = () => {};
console.warn = () => {};

if (process.argv.length !== 3) {
  console.error("usage: node run-epanet-eps.mjs NET.inp");
  process.exit(2);
}
try {
  write(JSON.stringify(await main(process.argv[2])));
} catch (e) {
  write(JSON.stringify({ error: String(e && e.message ? e.message : e) }));
  process.exit(1);
}
