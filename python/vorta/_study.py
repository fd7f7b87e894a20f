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


def _whole_figure(kind, sol, junctions, pipes, node_names, link_names):
    """A figure of the whole network: the extreme over the junctions (pressures) or the pipes
    (velocities, as speeds), the first such element where several share it."""
    if kind == "relative-error":
        return sol.relative_error
    if kind.startswith(("min-pressure", "max-pressure")):
        if not len(junctions):
            return None
        values = sol.pressure[junctions]
        at = int(values.argmin() if kind.startswith("min") else values.argmax())
        return node_names[junctions[at]] if kind.endswith("-node") else float(values[at])
    if not len(pipes):
        return None
    values = abs(sol.velocity[pipes])
    at = int(values.argmax())
    return link_names[pipes[at]] if kind.endswith("-link") else float(values[at])


def _row(number, case, sol, error, figures, where):
    row = dict(case)
    converged = sol is not None and sol.converged
    for label, kind, array, index, _ in figures:
        if kind == "case":
            row[label] = number
        elif kind == "converged":
            row[label] = converged
        elif kind == "status":
            row[label] = error if sol is None else sol.message
        elif kind == "iterations":
            row[label] = None if sol is None else sol.iterations
        elif not converged:
            row[label] = None
        elif kind in ("node", "link"):
            value = getattr(sol, array)[index]
            row[label] = int(value) if array == "status" else float(value)
        else:
            row[label] = _whole_figure(kind, sol, *where)
    return row


def run_chunk(net, first, cases, figures, options):
    """Rows of cases number first, first+1, ... of a study on `net` (which is not changed)."""
    import numpy

    kinds = net.node_kinds
    junctions = numpy.array([i for i, k in enumerate(kinds) if k == "junction"], dtype=numpy.intp)
    link_kinds = net.link_kinds
    pipes = numpy.array([i for i, k in enumerate(link_kinds) if k in ("pipe", "cv", "item")],
                        dtype=numpy.intp)
    where = (junctions, pipes, net.node_names, net.link_names)
    work = net.copy()
    rows = []
    for k, case in enumerate(cases):
        sol, error = None, ""
        try:
            sol = work._solve_case(net, case, *options)
        except VortaError as refused:
            error = str(refused)
        rows.append(_row(first + k, case, sol, error, figures, where))
    return rows


def _chunks(cases, count):
    size = max(1, min(MAX_CHUNK, math.ceil(len(cases) / max(1, count))))
    return [(start + 1, cases[start:start + size]) for start in range(0, len(cases), size)]


# A process of a local process pool keeps the study's network from its start.
_process_network = None


def _process_start(net):
    global _process_network
    _process_network = net


def _process_chunk(first, cases, figures, options):
    return run_chunk(_process_network, first, cases, figures, options)


def _local(net, chunks, figures, options, workers, processes):
    if workers == 1 or len(chunks) <= 1:
        return [run_chunk(net, first, cases, figures, options) for first, cases in chunks]
    if processes:
        with concurrent.futures.ProcessPoolExecutor(
                workers, initializer=_process_start, initargs=(net,)) as pool:
            futures = [pool.submit(_process_chunk, first, cases, figures, options)
                       for first, cases in chunks]
            return [f.result() for f in futures]
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        futures = [pool.submit(run_chunk, net, first, cases, figures, options)
                   for first, cases in chunks]
        return [f.result() for f in futures]


def _cluster(client, net, chunks, figures, options):
    # The network goes to every worker once; each chunk names it.
    shared = client.scatter(net, broadcast=True)
    futures = [client.submit(run_chunk, shared, first, cases, figures, options, pure=False)
               for first, cases in chunks]
    return client.gather(futures)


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
    options = (accuracy, trials, method)
    if client is not None:
        chunks = _chunks(cases, _threads_of(client) * CHUNKS_PER_WORKER)
        parts = _cluster(client, net, chunks, figures, options)
    else:
        if workers is None:
            workers = os.cpu_count() or 1
        if not isinstance(workers, int) or workers < 1:
            raise OptionsError(f"workers must be a whole number of 1 or more, not {workers!r}")
        chunks = _chunks(cases, workers * CHUNKS_PER_WORKER)
        parts = _local(net, chunks, figures, options, workers, processes)
    rows = [row for part in parts for row in part]
    return _frame(rows, net, figures, cases) if as_frame else rows
