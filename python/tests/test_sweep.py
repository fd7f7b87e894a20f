"""vorta.sweep: one row per case in case order, the same bits on threads, processes and a Dask
cluster as one case solved alone."""

import pytest

import vorta

from conftest import SOURCE_DIR

LOOPMAIN = str(SOURCE_DIR / "examples" / "LOOPMAIN")
REPORT = ["case", "converged", "status", "iterations", "J6.pressure", "J6.head", "P12.flow",
          "P12.headloss", "P12.status", "min-pressure", "max-pressure", "min-pressure-node",
          "relative-error"]


def grid():
    return [{"P12.diameter": d, "J6.netflow": q} for d in (4.0, 6.0, 8.0, 10.0, 12.0)
            for q in (200.0, 400.0, 600.0)]


def alone(net, case):
    """The figures of one case solved by itself, as sweep must give them."""
    work = net.copy()
    for where, value in case.items():
        work.set(where, value)
    sol = work.solve()
    names = net.node_names
    links = net.link_names
    junctions = [i for i, k in enumerate(net.node_kinds) if k == "junction"]
    j6, p12 = names.index("J6"), links.index("P12")
    return {"J6.pressure": float(sol.pressure[j6]), "J6.head": float(sol.head[j6]),
            "P12.flow": float(sol.flow[p12]), "P12.headloss": float(sol.headloss[p12]),
            "P12.status": int(sol.status[p12]), "iterations": sol.iterations,
            "min-pressure": float(min(sol.pressure[junctions])),
            "max-pressure": float(max(sol.pressure[junctions])),
            "min-pressure-node": names[min(junctions, key=lambda i: sol.pressure[i])],
            "relative-error": sol.relative_error}


def bits(rows):
    """Rows with every float as its exact bits, so that == is a comparison to the last bit."""
    return [{k: v.hex() if isinstance(v, float) else v for k, v in r.items()} for r in rows]


@pytest.fixture(scope="module")
def net():
    return vorta.read_model(LOOPMAIN)


@pytest.fixture(scope="module")
def expected(net):
    return vorta.sweep(net, grid(), report=REPORT, workers=1)


def test_rows_are_the_cases_in_order_with_the_figures_of_each_case_alone(net, expected):
    assert [r["case"] for r in expected] == list(range(1, 16))
    for row, case in zip(expected, grid()):
        assert {k: row[k] for k in case} == case
        assert row["converged"] is True and row["status"] == ""
        want = alone(net, case)
        assert bits([{k: row[k] for k in want}]) == bits([want])
    # The network itself is never changed by a study.
    assert net == vorta.read_model(LOOPMAIN)


@pytest.mark.parametrize("workers, processes", [(3, False), (2, True)])
def test_threads_and_processes_give_the_same_rows(net, expected, workers, processes):
    rows = vorta.sweep(net, grid(), report=REPORT, workers=workers, processes=processes)
    assert bits(rows) == bits(expected)


def test_a_refused_value_keeps_its_row_and_the_study_goes_on(net):
    rows = vorta.sweep(net, [{"P12.diameter": 8.0}, {"P12.diameter": 0.0}, {}],
                       report=["case", "converged", "status", "J6.pressure"], workers=1)
    assert [r["case"] for r in rows] == [1, 2, 3]
    assert rows[1]["converged"] is False and "diameter" in rows[1]["status"]
    assert rows[1]["J6.pressure"] is None
    assert rows[0]["J6.pressure"] == rows[2]["J6.pressure"]


def test_a_case_that_does_not_converge_keeps_its_row_without_figures(net):
    rows = vorta.sweep(net, [{}], report=["converged", "iterations", "J6.pressure"], trials=1,
                       workers=1)
    assert rows == [{"converged": False, "iterations": 1, "J6.pressure": None}]


def test_default_report_and_frame_with_units(net):
    rows = vorta.sweep(net, [{}], workers=1)
    junctions = [n for n, k in zip(net.node_names, net.node_kinds) if k == "junction"]
    assert list(rows[0]) == ["converged", "iterations"] + [f"{n}.pressure" for n in junctions]
    frame = vorta.sweep(net, grid()[:2], report="case,J6.pressure,P12.flow", as_frame=True,
                        workers=1)
    assert list(frame.columns) == ["P12.diameter [in]", "J6.netflow [gpm]", "case",
                                   "J6.pressure [psi]", "P12.flow [gpm]"]
    assert list(frame["case"]) == [1, 2]


@pytest.mark.parametrize(
    "changes, report, error",
    [
        ([{"P99.diameter": 8.0}], None, vorta.EditError),
        ([{"P12.colour": 8.0}], None, vorta.EditError),
        ([{}], ["J99.pressure"], vorta.OptionsError),
        ([{}], ["P12.pressure"], vorta.OptionsError),
        ([{}], ["colour"], vorta.OptionsError),
    ],
)
def test_names_that_match_nothing_are_refused_before_anything_is_solved(net, changes, report,
                                                                        error):
    with pytest.raises(error):
        vorta.sweep(net, changes, report=report, workers=1)


def test_a_dask_cluster_of_two_worker_processes_gives_the_same_bits(net, expected, tmp_path):
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None,
                                  local_directory=str(tmp_path)) as cluster, \
            distributed.Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 2
        rows = vorta.sweep(net, grid(), report=REPORT, client=client)
    assert bits(rows) == bits(expected)
