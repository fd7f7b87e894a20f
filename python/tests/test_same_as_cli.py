"""The module's results are `vorta solve NET.inp --json`'s to the last bit, on every shipped
network: the same engine, the same options, no figure rounded or converted on the way."""

import json
import subprocess

import pytest

import vorta
from vorta._status import STATUS_NAMES

from conftest import NETWORKS

SHIPPED = sorted(NETWORKS.glob("*.inp"))


def exact(value):
    """A figure as its bits; JSON's null (a value that is not finite) as None."""
    return None if value is None else float(value).hex()


def figures(array):
    return [exact(v) if v == v and abs(v) != float("inf") else None for v in array.tolist()]


@pytest.mark.parametrize("path", SHIPPED, ids=lambda p: p.name)
def test_results_equal_vorta_solve_json_bit_for_bit(path, vorta_binary):
    run = subprocess.run([vorta_binary, "solve", str(path), "--json"], capture_output=True,
                         check=False)
    assert run.returncode in (0, 3), run.stderr.decode(errors="replace")
    cli = json.loads(run.stdout)
    assert cli["schema"] == 3 and cli["units"]["flow"] == "gpm" and cli["units"]["head"] == "ft"

    net = vorta.read_inp(str(path))
    sol = net.solve()
    assert (sol.converged, sol.iterations) == (cli["converged"], cli["iterations"])
    assert exact(sol.relative_error) == exact(cli["relative_error"])
    assert [n["kind"] for n in cli["nodes"]] == net.node_kinds
    assert [i["kind"] for i in cli["items"]] == net.link_kinds
    for name, key in (("head", "head"), ("pressure", "pressure"), ("demand", "demand")):
        assert figures(getattr(sol, name)) == [exact(n[key]) for n in cli["nodes"]], name
    for name, key in (("flow", "flow"), ("velocity", "velocity"), ("headloss", "head_loss")):
        assert figures(getattr(sol, name)) == [exact(i[key]) for i in cli["items"]], name
    assert [STATUS_NAMES[s] for s in sol.status] == [i["status"] for i in cli["items"]]


def test_a_study_equals_vorta_sweep_of_the_same_cases(vorta_binary):
    net3 = NETWORKS / "Net3.inp"
    report = "case,converged,iterations,min-pressure,max-velocity,15.pressure,101.flow"
    run = subprocess.run([vorta_binary, "sweep", str(net3), "--vary", "15.demand=0:900:4",
                          "--vary", "101.diameter=10:18:3", "--report", report, "--threads", "2"],
                         capture_output=True, check=False, text=True)
    assert run.returncode == 0, run.stderr
    header, *lines = run.stdout.splitlines()
    columns = [c.split(" [")[0] for c in header.split(",")]
    assert columns[:2] == ["15.demand", "101.diameter"] and len(lines) == 12
    rows = [dict(zip(columns, line.split(","))) for line in lines]
    cases = [{k: float(r[k]) for k in columns[:2]} for r in rows]
    got = vorta.sweep(vorta.read_inp(str(net3)), cases, report=report.split(","), workers=2)
    for mine, theirs in zip(got, rows):
        assert mine["case"] == int(theirs["case"])
        assert ("yes" if mine["converged"] else "no") == theirs["converged"]
        assert mine["iterations"] == int(theirs["iterations"])
        for key in ("min-pressure", "max-velocity", "15.pressure", "101.flow"):
            assert exact(mine[key]) == exact(float(theirs[key])), key
