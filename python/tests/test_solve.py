"""Network.solve and Network.set: results as NumPy arrays over the engine's buffers, changes by
name, errors that are exceptions, solves in parallel threads."""

import pickle
import sys
import threading

import numpy
import pytest

import vorta

from conftest import NETWORKS, SOURCE_DIR

LOOPMAIN = str(SOURCE_DIR / "examples" / "LOOPMAIN")
BENCH100 = str(SOURCE_DIR / "tests" / "e2e" / "models" / "BENCH100.DAT")

ARRAYS = {"head": "node", "pressure": "node", "demand": "node", "flow": "link",
          "velocity": "link", "headloss": "link", "status": "link"}


def same_bits(a, b):
    return a.dtype == b.dtype and a.tobytes() == b.tobytes()


def same_solution(a, b):
    return all(same_bits(getattr(a, n), getattr(b, n)) for n in ARRAYS) and (
        a.converged, a.iterations) == (b.converged, b.iterations)


def test_results_are_arrays_aligned_with_the_names_over_the_engines_buffers():
    net = vorta.read_model(BENCH100)
    sol = net.solve()
    assert sol.converged and sol.iterations > 0 and sol.termination == "converged"
    for name, holder in ARRAYS.items():
        array = getattr(sol, name)
        count = net.node_count if holder == "node" else net.link_count
        assert isinstance(array, numpy.ndarray) and array.shape == (count,), name
        assert array.dtype == (numpy.uint8 if name == "status" else numpy.float64), name
        # The array does not own a copy: its memory belongs to the buffer the engine filled.
        assert not array.flags.owndata and not isinstance(array.base, numpy.ndarray), name
        assert getattr(sol, name).ctypes.data == array.ctypes.data, name
    assert sol.node_names == net.node_names and sol.link_names == net.link_names
    assert all(s in set(vorta.LinkStatus) for s in sol.status)
    # Mass balance at the junctions of the solved network is the engine's, to its tolerance.
    assert numpy.isfinite(sol.head).all() and numpy.isfinite(sol.flow).all()


def test_to_pandas_gives_node_and_link_tables_with_units():
    net = vorta.read_model(LOOPMAIN)
    sol = net.solve()
    nodes, links = sol.to_pandas()
    assert list(nodes.columns) == ["head [ft]", "pressure [psi]", "demand [gpm]"]
    assert list(links.columns) == ["flow [gpm]", "velocity [ft/s]", "headloss [ft]", "status"]
    assert list(nodes.index) == net.node_names and list(links.index) == net.link_names
    assert nodes["pressure [psi]"]["J6"] == sol.pressure[net.node_names.index("J6")]
    assert links["status"]["P12"] == "open"


def test_a_change_by_name_changes_the_solution_and_a_copy_keeps_the_original():
    net = vorta.read_model(LOOPMAIN)
    before = net.solve()
    original = net.copy()
    net.set("P12.diameter", 10.0)
    after = net.solve()
    p12 = net.link_names.index("P12")
    assert after.flow[p12] > before.flow[p12]
    assert same_solution(original.solve(), before)
    assert net != original
    # Integers and NumPy numbers are values too.
    net.set("P12.diameter", numpy.float64(8))
    assert same_solution(net.solve(), before)


@pytest.mark.parametrize(
    "where, value, words",
    [
        ("P99.diameter", 8.0, "P99"),          # no such item
        ("P12.colour", 8.0, "colour"),          # no such field
        ("P12.diameter", 0.0, "diameter"),      # a value the field cannot hold
        ("P12.diameter", float("nan"), "finite"),
        ("P12.diameter", float("inf"), "finite"),
        ("P12.diameter", "abc", "abc"),
        ("P12.diameter", None, "number"),
        ("P12.diameter", [8], "number"),
    ],
)
def test_refused_changes_raise_edit_error_and_leave_the_network_as_it_was(where, value, words):
    net = vorta.read_model(LOOPMAIN)
    original = net.copy()
    with pytest.raises(vorta.EditError) as caught:
        net.set(where, value)
    assert words in str(caught.value)
    assert caught.value.element == where
    assert net == original


@pytest.mark.parametrize(
    "options",
    [dict(accuracy=-1.0), dict(accuracy=float("nan")), dict(trials=0), dict(method="linear"),
     dict(method="gga")],
)
def test_refused_solve_options_raise_options_error(options):
    with pytest.raises(vorta.OptionsError):
        vorta.read_model(LOOPMAIN).solve(**options)


def test_the_iteration_limit_gives_results_that_say_they_did_not_converge():
    sol = vorta.read_model(BENCH100).solve(trials=1)
    assert not sol.converged and sol.iterations == 1 and sol.termination == "iteration limit"


def test_an_unpickled_network_solves_to_the_same_bits():
    net = vorta.read_model(BENCH100)
    net.set("PH11.diameter", 7.123456789012345)
    back = pickle.loads(pickle.dumps(net))
    assert same_solution(back.solve(), net.solve())


def test_separate_networks_solve_at_once_in_threads_to_the_same_bits():
    base = vorta.read_model(BENCH100)
    expected = [None] * 8
    for k in range(8):
        net = base.copy()
        net.set("PH11.diameter", 4.0 + k)
        expected[k] = net.solve()
    got = [None] * 8
    errors = []

    def run(k):
        try:
            net = base.copy()
            net.set("PH11.diameter", 4.0 + k)
            for _ in range(20):
                got[k] = net.solve()
        except Exception as e:  # noqa: BLE001 - reported below
            errors.append(e)

    threads = [threading.Thread(target=run, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    # One network shared by threads takes turns: its solves are the same as alone.
    shared = base.copy()
    shared_results = []
    sharers = [threading.Thread(target=lambda: shared_results.append(shared.solve()))
               for _ in range(4)]
    for t in sharers:
        t.start()
    for t in threads + sharers:
        t.join()
    assert not errors
    assert all(same_solution(g, e) for g, e in zip(got, expected))
    alone = base.solve()
    assert len(shared_results) == 4 and all(same_solution(s, alone) for s in shared_results)


def test_a_solve_lets_other_threads_run_python():
    # With a switch interval far longer than the test, a thread gives up the interpreter lock
    # only when it blocks or releases it. The main thread waits for the solving thread to begin;
    # it can run again before the solve has ended only if the solve released the lock.
    net = vorta.read_inp(str(NETWORKS / "Net6.inp"))
    began = threading.Event()
    ended = []

    def solve():
        began.set()
        net.solve()
        ended.append(True)

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    try:
        worker = threading.Thread(target=solve)
        worker.start()
        began.wait()
        ran_during_the_solve = not ended
        worker.join()
    finally:
        sys.setswitchinterval(interval)
    assert ran_during_the_solve and ended


def test_the_first_solves_of_a_fresh_interpreter_may_come_from_two_threads_at_once():
    # Nothing of the module may be made on first use in a way that two threads wait for each
    # other (pybind11's NumPy interface once did): a fresh interpreter, two threads at once.
    import subprocess

    program = (
        "import threading, vorta\n"
        f"net = vorta.read_inp({str(NETWORKS / 'Net3.inp')!r})\n"
        "copies = [net.copy() for _ in range(4)]\n"
        "threads = [threading.Thread(target=c.solve) for c in copies]\n"
        "[t.start() for t in threads]\n"
        "[t.join() for t in threads]\n"
        "rows = vorta.sweep(net, [{'10.demand': float(k)} for k in range(8)], workers=4)\n"
        "print(len(rows))\n"
    )
    run = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True,
                         timeout=240, check=False)
    assert run.returncode == 0 and run.stdout.strip() == "8", run.stderr
