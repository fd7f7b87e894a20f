"""vorta.sweep: many cases of one network, on local threads or processes or a Dask cluster.

Each case is the network with the case's changes (named as net.set names them) solved as
net.solve solves it. The cases are cut into chunks; a chunk runs on a working copy of the
network, which each case changes, solves and puts back, so that no case sees another's values
and no network is copied per case. Whatever runs the chunks, the rows are the same to the last
bit and come back in case order.
"""

import concurrent.futures
import math
import os

from vorta._errors import OptionsError, VortaError

# Figures of a node and of a link, with the Solution array and the unit of each.
NODE_FIGURES = {"pressure": ("pressure", "psi"), "head": ("head", "ft"),
                "demand": ("demand", "gpm")}
LINK_FIGURES = {"flow": ("flow", "gpm"), "velocity": ("velocity", "ft/s"),
                "headloss": ("headloss", "ft"), "status": ("status", "")}
WHOLE_FIGURES = {"case": "", "converged": "", "status": "", "iterations": "",
                 "relative-error": "", "min-pressure": "psi", "min-pressure-node": "",
                 "max-pressure": "psi", "max-pressure-node": "", "max-velocity": "ft/s",
                 "max-velocity-link": ""}
# The figures every case has, converged or not.
CASE_FIGURES = ("case", "converged", "status", "iterations")

# Chunks per worker: enough for the fastest workers to take the last ones, few enough that the
# scheduler's cost per chunk stays small against the solves.
CHUNKS_PER_WORKER = 4
MAX_CHUNK = 2000


def _figure(net, what, node_index, link_index):
    """(label, kind, array, index, unit) for one report name; OptionsError when it names none."""
    if what in WHOLE_FIGURES:
        return (what, what, None, -1, WHOLE_FIGURES[what])
    name, dot, field = what.rpartition(".")
    if dot:
        if field in NODE_FIGURES and name in node_index:
            array, unit = NODE_FIGURES[field]
            return (what, "node", array, node_index[name], unit)
        if field in LINK_FIGURES and name in link_index:
            array, unit = LINK_FIGURES[field]
            return (what, "link", array, link_index[name], unit)
        if field in NODE_FIGURES or field in LINK_FIGURES:
            holder = "node" if field in NODE_FIGURES else "link"
            raise OptionsError(f"report {what}: no {holder} {name}", element=name)
    known = ", ".join(list(WHOLE_FIGURES) + [f"NODE.{f}" for f in NODE_FIGURES] +
                      [f"LINK.{f}" for f in LINK_FIGURES])
    raise OptionsError(f"report {what}: no such figure (the figures are {known})", element=what)


def parse_report(net, report):
    """The figures `report` names, checked against `net`; the default is converged, iterations
    and the pressure of every junction."""
    if report is None:
        report = ["converged", "iterations"] + [
            f"{n}.pressure" for n, k in zip(net.node_names, net.node_kinds) if k == "junction"]
    elif isinstance(report, str):
        report = [r.strip() for r in report.split(",") if r.strip()]
    node_index = {n: i for i, n in enumerate(net.node_names)}
    link_index = {n: i for i, n in enumerate(net.link_names)}
    return [_figure(net, what, node_index, link_index) for what in report]


# The numbers Network._run_cases knows the figures and the arrays by.
FIGURE_CODES = {"case": 0, "converged": 1, "status": 2, "iterations": 3, "relative-error": 4,
                "node": 5, "link": 6, "min-pressure": 7, "min-pressure-node": 8,
                "max-pressure": 9, "max-pressure-node": 10, "max-velocity": 11,
                "max-velocity-link": 12}
ARRAY_CODES = {None: 0, "head": 0, "pressure": 1, "demand": 2, "flow": 3, "velocity": 4,
               "headloss": 5, "status": 6}


class Plan:
    """What every chunk of a study needs besides its cases: the figures' codes for the engine,
    and the junctions and pipes the whole-network figures range over. Made once per study."""

    def __init__(self, net, figures, options):
        self.codes = [(FIGURE_CODES[kind], ARRAY_CODES[array], index)
                      for _, kind, array, index, _ in figures]
        self.junctions = [i for i, k in enumerate(net.node_kinds) if k == "junction"]
        self.pipes = [i for i, k in enumerate(net.link_kinds) if k in ("pipe", "cv", "item")]
        self.options = options


def solve_chunk(net, first, cases, plan):
    """The figures of cases number first, first+1, ... of a study on `net` (never changed), as
    (table, statuses): one row of numbers per case (NaN where a figure is empty), and the
    reason each case did not converge or was refused ("" when it converged).

    The chunk is solved by the engine in one call, without the interpreter lock, on a working
    copy of `net` that each case changes and puts back. This is what a worker runs."""
    work = net.copy()
    return work._run_cases(net, cases, first, plan.codes, plan.junctions, plan.pipes,
                           *plan.options)


def chunk_rows(cases, table, statuses, figures, node_names, link_names):
    """The rows of a solved chunk: each case's changes, then its figures as Python values."""
    rows = []
    for case, values, status in zip(cases, table.tolist(), statuses):
        row = dict(case)
        for (label, kind, array, _, _), value in zip(figures, values):
            if kind == "status":
                row[label] = status
            elif value != value:  # NaN: no such figure for this case
                row[label] = None
            elif kind == "converged":
                row[label] = value == 1.0
            elif kind in ("case", "iterations") or array == "status":
                row[label] = int(value)
            elif kind.endswith("-node"):
                row[label] = node_names[int(value)]
            elif kind.endswith("-link"):
                row[label] = link_names[int(value)]
            else:
                row[label] = value
        rows.append(row)
    return rows


def run_chunk(net, first, cases, figures, options):
    """The rows of cases number first, first+1, ... solved in this process."""
    table, statuses = solve_chunk(net, first, cases, Plan(net, figures, options))
    return chunk_rows(cases, table, statuses, figures, net.node_names, net.link_names)


def _chunks(cases, count):
    size = max(1, min(MAX_CHUNK, math.ceil(len(cases) / max(1, count))))
    return [(start + 1, cases[start:start + size]) for start in range(0, len(cases), size)]


# A process of a local process pool keeps the study's network from its start.
_process_network = None


def _process_start(net):
    global _process_network
    _process_network = net


def _process_chunk(first, cases, plan):
    return solve_chunk(_process_network, first, cases, plan)


def _local(net, chunks, plan, workers, processes):
    """(first, table, statuses) of each chunk, in chunk order."""
    if workers == 1 or len(chunks) <= 1:
        return [solve_chunk(net, first, cases, plan) for first, cases in chunks]
    if processes:
        with concurrent.futures.ProcessPoolExecutor(
                workers, initializer=_process_start, initargs=(net,)) as pool:
            futures = [pool.submit(_process_chunk, first, cases, plan) for first, cases in chunks]
            return [f.result() for f in futures]
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        futures = [pool.submit(solve_chunk, net, first, cases, plan) for first, cases in chunks]
        return [f.result() for f in futures]


def _cluster(client, net, chunks, plan, figures):
    """The rows of every chunk solved on the cluster, in case order. The network goes to every
    worker once and each chunk names it; a chunk's rows are made here as soon as it comes back,
    while the workers solve the others."""
    from distributed import as_completed

    shared = client.scatter(net, broadcast=True)
    futures = {client.submit(solve_chunk, shared, first, cases, plan, pure=False): k
               for k, (first, cases) in enumerate(chunks)}
    node_names, link_names = net.node_names, net.link_names
    parts = [None] * len(chunks)
    for future, (table, statuses) in as_completed(futures, with_results=True):
        k = futures[future]
        parts[k] = chunk_rows(chunks[k][1], table, statuses, figures, node_names, link_names)
    return [row for part in parts for row in part]


def _threads_of(client):
    try:
        return max(1, sum(client.nthreads().values()))
    except Exception:  # a client that cannot say: one chunk per case group anyway
        return 1


def _frame(rows, net, figures, cases):
    import pandas as pd

    columns = {}
    for case in cases:
        for where in case:
            if where not in columns:
                unit = net._change_unit(where)
                columns[where] = f"{where} [{unit}]" if unit else where
    for label, kind, _, _, unit in figures:
        columns[label] = f"{label} [{unit}]" if unit else label
    frame = pd.DataFrame.from_records(rows, columns=list(columns))
    return frame.rename(columns=columns)


def sweep(net, changes, report=None, workers=None, as_frame=False, client=None,
          processes=False, accuracy=None, trials=None, method=None):
    """Solves one case per entry of `changes` and returns one row per case, in case order.

    net: the vorta.Network of every case (never changed).
    changes: a list of cases, each a dict {"P12.diameter": 8.0, "J6.demand": 600, ...} named
        and valued as net.set takes them; {} is the network as it is.
    report: the figures of each row, as vorta sweep --report names them: case (1, 2, ...),
        converged (True/False), status (why a case did not converge or was refused, else ""),
        iterations, relative-error, NODE.pressure [psi], NODE.head [ft], NODE.demand [gpm],
        LINK.flow [gpm], LINK.velocity [ft/s], LINK.headloss [ft], LINK.status (a
        vorta.LinkStatus code), min-pressure, max-pressure (over the junctions) and
        min-pressure-node, max-pressure-node (where), max-velocity (over the pipes; every item
        of a model file) and max-velocity-link. Default: converged, iterations and every
        junction's pressure.
    workers: local threads (or processes with processes=True); default one per core.
    as_frame: a pandas DataFrame (units in the column names) instead of a list of dicts.
    client: a dask.distributed Client: the cases run on its cluster's workers instead.
    accuracy, trials, method: as for Network.solve.

    A row holds the case's changes, then the figures. A case that does not converge or whose
    value is refused keeps its row, with converged False, its status, and None for the
    figures of heads, pressures and flows. A name that matches nothing (in `changes` or in
    `report`) raises vorta.EditError or vorta.OptionsError before anything is solved.
    """
    cases = [dict(case) for case in changes]
    figures = parse_report(net, report)
    seen = set()
    for case in cases:
        for where in case:
            if where not in seen:
                if not isinstance(where, str):
                    raise OptionsError(f"a change is named by a str such as 'P12.diameter', "
                                       f"not {where!r}")
                net._change_unit(where)  # raises EditError for a name that matches nothing
                seen.add(where)
    plan = Plan(net, figures, (accuracy, trials, method))
    if client is not None:
        chunks = _chunks(cases, _threads_of(client) * CHUNKS_PER_WORKER)
        rows = _cluster(client, net, chunks, plan, figures)
    else:
        if workers is None:
            workers = os.cpu_count() or 1
        if not isinstance(workers, int) or workers < 1:
            raise OptionsError(f"workers must be a whole number of 1 or more, not {workers!r}")
        chunks = _chunks(cases, workers * CHUNKS_PER_WORKER)
        parts = _local(net, chunks, plan, workers, processes)
        node_names, link_names = net.node_names, net.link_names
        rows = []
        for (_, cases_of_chunk), (table, statuses) in zip(chunks, parts):
            rows += chunk_rows(cases_of_chunk, table, statuses, figures, node_names, link_names)
    return _frame(rows, net, figures, cases) if as_frame else rows
