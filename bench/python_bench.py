#!/usr/bin/python3
"""make bench, the Python module: its goals as ratios measured in this one run.

  PYTHONPATH=build/bench/python /usr/bin/python3 bench/python_bench.py [--quick]

- net.solve() from Python against the engine's own solve in C++ (the same library in the same
  process, one solver kept, as Network.solve keeps it) on Net3: goal <= 1.1;
- 1,000 solves of Net3 with a changed demand each (net.set, then net.solve) from a Python loop,
  on one core: goal <= 0.5 s;
- a vorta.sweep of 10,000 cases of Net3 on a Dask LocalCluster of 2 worker processes against 2x
  the throughput of one process running the same cases: goal >= 0.80;
- memory: 1,000 solves of a grid of 12,544 junctions (112 x 112), the process's resident size
  after the first 50 against after all of them: goal, no growth (<= 1 MiB).

Runs alternate and the best of each is taken (the one least disturbed by other work). --quick
takes fewer rounds and cases, to see that the script runs.
"""

import argparse
import os
import pathlib
import sys
import time

import vorta
from vorta import _study
from vorta._vorta import _engine_solve_seconds

ROOT = pathlib.Path(__file__).resolve().parents[1]
NET3 = ROOT / "tests" / "networks" / "Net3.inp"
sys.path.insert(0, str(ROOT / "python" / "tests"))
from grid import grid_text  # noqa: E402


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def solve_ratio(net, rounds, count):
    python_times, engine_times = [], []
    for _ in range(rounds):
        start = time.perf_counter()
        for _ in range(count):
            net.solve()
        python_times.append(time.perf_counter() - start)
        engine_times.append(_engine_solve_seconds(net, count))
    return min(python_times) / count, min(engine_times) / count


def demand_loop(net, rounds, count):
    junctions = [n for n, k in zip(net.node_names, net.node_kinds) if k == "junction"]
    best = float("inf")
    for _ in range(rounds):
        work = net.copy()
        start = time.perf_counter()
        for k in range(count):
            work.set(f"{junctions[k % len(junctions)]}.demand", 10.0 + k % 100)
            work.solve()
        best = min(best, time.perf_counter() - start)
    return best


def dask_ratio(net, rounds, cases_count):
    """(wall-clock ratio, processor-time ratio, one case alone [s], the cluster's study [s]).

    The wall-clock ratio is the goal's: the cluster's cases per second against twice those of
    one process. The processor-time ratio sets the processor time one process spends on a case
    against the time the two workers spend on a case of the study: what the cluster costs
    beyond the solves, whatever else the machine is running."""
    import distributed

    junctions = [n for n, k in zip(net.node_names, net.node_kinds) if k == "junction"]
    cases = [{f"{junctions[k % len(junctions)]}.demand": 10.0 + k % 97} for k in range(cases_count)]
    report = ["case", "converged", "min-pressure", "max-velocity"]
    figures = _study.parse_report(net, report)
    single = cases[: max(1, cases_count // 5)]
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        vorta.sweep(net, cases[:200], report=report, client=client)  # workers warm
        one_wall, one_cpu, cluster_wall, cluster_cpu = [], [], [], []
        for _ in range(rounds):
            wall, cpu = time.perf_counter(), time.process_time()
            _study.run_chunk(net, 1, single, figures, (None, None, None))
            one_wall.append((time.perf_counter() - wall) / len(single))
            one_cpu.append((time.process_time() - cpu) / len(single))
            before = client.run(time.process_time)
            wall = time.perf_counter()
            rows = vorta.sweep(net, cases, report=report, client=client)
            cluster_wall.append(time.perf_counter() - wall)
            after = client.run(time.process_time)
            cluster_cpu.append(sum(after[w] - before[w] for w in after) / cases_count)
            assert len(rows) == cases_count
    wall_ratio = (cases_count / min(cluster_wall)) / (2 / min(one_wall))
    cpu_ratio = min(one_cpu) / min(cluster_cpu)
    return wall_ratio, cpu_ratio, min(one_wall), min(cluster_wall)


def memory_growth(count):
    rows = columns = 112
    net = vorta.Network.from_inp_text(grid_text(rows, columns))
    for _ in range(50):
        net.solve()
    before = resident_bytes()
    for _ in range(count):
        net.solve()
    return resident_bytes() - before, rows * columns


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true")
    quick = parser.parse_args().quick
    net = vorta.read_inp(str(NET3))
    cores = sorted(os.sched_getaffinity(0))

    # The single-core goals run pinned to one core.
    os.sched_setaffinity(0, {cores[0]})
    python_solve, engine_solve = solve_ratio(net, 3 if quick else 7, 200 if quick else 2000)
    loop = demand_loop(net, 2 if quick else 5, 1000)
    os.sched_setaffinity(0, set(cores))

    ratio, cpu_ratio, one_case, cluster = dask_ratio(net, 1 if quick else 3,
                                                     2000 if quick else 10000)
    growth, junctions = memory_growth(100 if quick else 1000)

    print("Python module (bench/python_bench.py), Net3 (97 junctions, 119 links):")
    print(f"  net.solve() from Python {python_solve * 1e6:8.1f} us, the engine's own solve "
          f"{engine_solve * 1e6:8.1f} us: ratio {python_solve / engine_solve:.3f} (goal <= 1.1)")
    print(f"  1,000 solves with changed demands from a Python loop, one core: {loop:.3f} s "
          f"(goal <= 0.5 s)")
    print(f"  Dask, {2000 if quick else 10000} cases on 2 local worker processes: {cluster:.3f} s, "
          f"one process {one_case * 1e6:.1f} us a case: {ratio * 100:.1f} % of their combined "
          f"throughput (goal >= 80 %); processor time a case {cpu_ratio * 100:.1f} % "
          f"as efficient as one process's")
    print(f"  (load average {os.getloadavg()[0]:.1f} on {len(cores)} cores)")
    print(f"  memory: {100 if quick else 1000} solves of a {junctions}-junction grid: resident size "
          f"grew {growth / 2**20:.2f} MiB (goal <= 1 MiB)")


if __name__ == "__main__":
    sys.exit(main())
