#!/usr/bin/env python3
"""vorta solve --csv read back with Python's csv module, against the JSON document of the same
run, and --units si against the US figures converted by the exact factors.

    solve_csv_test.py VORTA SOURCE_DIR

Every model solved: the shipped examples, the looped test network and a model whose names hold
commas and a semicolon. Exits 0 when all agree, 1 with the differences listed otherwise."""

import csv
import json
import os
import subprocess
import sys
import tempfile

VORTA, SOURCE = sys.argv[1], sys.argv[2]
MODELS = [
    os.path.join(SOURCE, "examples", "LOOPMAIN"),
    os.path.join(SOURCE, "examples", "TRANSFER"),
    os.path.join(SOURCE, "examples", "VALVES"),
    os.path.join(SOURCE, "tests", "e2e", "models", "LOOP.DAT"),
    os.path.join(SOURCE, "tests", "batch", "models", "COMMAS.DAT"),
]

# The exact factors: value in the SI unit of one US unit.
FT = 0.3048
KPA = 0.45359237 * 9.80665 / (0.0254 * 0.0254) / 1000
SI = {
    "flow": 3.785411784 / 60,
    "pressure": KPA,
    "length": FT,
    "diameter": 25.4,
    "velocity": FT,
    "density": 0.45359237 / FT**3,
    "viscosity": 1.0,
    "pressure_per_length": KPA / FT,
    "ratio": 1.0,
}
ITEM_QUANTITY = {
    "flow": "flow", "up_pressure": "pressure", "dn_pressure": "pressure", "diameter": "diameter",
    "length": "length", "velocity": "velocity", "reynolds": "ratio", "friction_factor": "ratio",
    "pressure_drop": "pressure", "head_loss": "length",
    "pressure_drop_per_1000": "pressure_per_length", "head_loss_per_1000": "ratio",
    "pressure_rise": "pressure", "head_rise": "length", "percent_of_rated": "ratio",
    "floor_flow": "flow",
}
NODE_QUANTITY = {
    "elevation": "length", "head": "pressure", "head_above_datum": "length",
    "pressure": "pressure", "net_flow": "flow", "imbalance": "flow",
}
RUN_QUANTITY = {
    "max_imbalance": "flow", "tolerance": "flow", "psi_per_foot": "pressure_per_length",
    "datum_elevation": "length",
}

failures = []


def fail(text):
    failures.append(text)


def run(model, *options):
    p = subprocess.run([VORTA, "solve", model, *options], capture_output=True)
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


def read_csv(path, delimiter):
    with open(path, "rb") as f:
        raw = f.read()
    # Every row ends in CR LF; no bare LF.
    if raw.count(b"\n") != raw.count(b"\r\n") or not raw.endswith(b"\r\n"):
        fail(f"{path}: rows do not all end in CR LF")
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f, delimiter=delimiter, strict=True))


def cell_matches(cell, value):
    if value is None:
        return cell == ""
    if isinstance(value, bool):
        return cell == ("true" if value else "false")
    if isinstance(value, int):
        return cell == str(value)
    if isinstance(value, float):
        return cell != "" and float(cell) == value
    return cell == value


def compare_csv_with_json(where, rows, records):
    header, body = rows[0], rows[1:]
    if len(body) != len(records):
        fail(f"{where}: {len(body)} rows, {len(records)} in the JSON")
        return
    for record, row in zip(records, body):
        keys = list(record.keys())
        if len(row) != len(keys) or len(header) != len(keys):
            fail(f"{where}: {len(row)} cells in a row, {len(header)} headers, {len(keys)} keys")
            continue
        for key, cell in zip(keys, row):
            if not cell_matches(cell, record[key]):
                fail(f"{where} {record['name']!r} {key}: CSV {cell!r}, JSON {record[key]!r}")


def close(a, b):
    return a == b or abs(a - b) <= 1e-12 * max(abs(a), abs(b))


def compare_converted(where, us, si, quantities, factors):
    for key, quantity in quantities.items():
        u, s = us[key], si[key]
        if u is None or s is None:
            if u is not s:
                fail(f"{where} {key}: US {u!r}, SI {s!r}")
            continue
        if not close(u * factors[quantity], s):
            fail(f"{where} {key}: US {u!r} x {factors[quantity]!r} is not SI {s!r}")


def check_model(model, work):
    name = os.path.basename(model)
    prefix = os.path.join(work, name)

    status1, out1, _ = run(model, "--json")
    status_us, out_us, err_us = run(model, "--json", "--units", "us", "--csv", prefix + "-us")
    if status_us not in (0, 3):
        fail(f"{name}: vorta solve --units us ended with {status_us}: {err_us}")
        return
    schema1, us = json.loads(out1), json.loads(out_us)

    # Without unit options the document is schema 1; with them schema 2 keeps its keys.
    if "schema" in schema1 or "units" in schema1:
        fail(f"{name}: schema-1 document has schema or units")
    if us.get("schema") != 2 or us["units"]["flow"] != "gpm" or us["units"]["pressure"] != "psi":
        fail(f"{name}: --units us gives schema {us.get('schema')} units {us.get('units')}")
    if status1 != status_us:
        fail(f"{name}: statuses {status1} and {status_us}")
    for key, value in schema1.items():
        if key not in ("items", "nodes") and us.get(key) != value:
            fail(f"{name} {key}: schema 1 {value!r}, schema 2 {us.get(key)!r}")
    for old, new in zip(schema1["items"], us["items"]):
        for key, value in old.items():
            if new[key] != value:
                fail(f"{name} item {old['name']!r} {key}: schema 1 {value!r}, schema 2 {new[key]!r}")
    for old, new in zip(schema1["nodes"], us["nodes"]):
        for key, value in old.items():
            # Schema 2 leaves a boundary node's imbalance empty: its inlet/outlet's flow, which
            # schema 1 shows there, is its net flow.
            expected = new["net_flow"] if key == "imbalance" and not old["interior"] else new[key]
            if expected != value:
                fail(f"{name} node {old['name']!r} {key}: schema 1 {value!r}, schema 2 {expected!r}")

    compare_csv_with_json(f"{name} items", read_csv(prefix + "-us-items.csv", ","), us["items"])
    compare_csv_with_json(f"{name} nodes", read_csv(prefix + "-us-nodes.csv", ","), us["nodes"])
    header = read_csv(prefix + "-us-items.csv", ",")[0]
    for column in ("flow [gpm]", "velocity [ft/s]", "up pressure [psig]", "head loss [ft]"):
        if column not in header:
            fail(f"{name}: no column {column!r} in {header}")

    # SI: the same figures converted, in the CSV as in the JSON, also with the ';' separator.
    status_si, out_si, err_si = run(model, "--json", "--units", "si", "--csv", prefix + "-si",
                                    "--csv-separator", ";")
    if status_si != status_us:
        fail(f"{name}: --units si ended with {status_si}: {err_si}")
        return
    si = json.loads(out_si)
    expected_units = {"flow": "L/s", "pressure": "kPa", "length": "m", "diameter": "mm",
                      "velocity": "m/s", "density": "kg/m3", "viscosity": "mPa.s"}
    if si["units"] != expected_units:
        fail(f"{name}: SI units {si['units']}")
    compare_converted(f"{name} run", us, si, RUN_QUANTITY, SI)
    compare_converted(f"{name} liquid", us["liquid"], si["liquid"],
                      {"density": "density", "viscosity": "viscosity"}, SI)
    for u, s in zip(us["items"], si["items"]):
        compare_converted(f"{name} item {u['name']!r}", u, s, ITEM_QUANTITY, SI)
    for u, s in zip(us["nodes"], si["nodes"]):
        compare_converted(f"{name} node {u['name']!r}", u, s, NODE_QUANTITY, SI)
    compare_csv_with_json(f"{name} SI items", read_csv(prefix + "-si-items.csv", ";"), si["items"])
    compare_csv_with_json(f"{name} SI nodes", read_csv(prefix + "-si-nodes.csv", ";"), si["nodes"])

    # Mixed: flow in m3/h, pressure in m of liquid; lengths stay in ft.
    status_mix, out_mix, _ = run(model, "--json", "--flow-unit", "m3/h", "--pressure-unit", "m")
    mix = json.loads(out_mix)
    psi_per_foot = us["psi_per_foot"]
    mixed = dict(SI, flow=3.785411784 * 60 / 1000, pressure=FT / psi_per_foot, length=1.0,
                 diameter=1.0, velocity=1.0, density=1.0,
                 pressure_per_length=FT / psi_per_foot)
    if mix["units"]["flow"] != "m3/h" or mix["units"]["pressure"] != "m" or mix["units"]["length"] != "ft":
        fail(f"{name}: mixed units {mix['units']}")
    for u, m in zip(us["items"], mix["items"]):
        compare_converted(f"{name} mixed item {u['name']!r}", u, m, ITEM_QUANTITY, mixed)
    for u, m in zip(us["nodes"], mix["nodes"]):
        compare_converted(f"{name} mixed node {u['name']!r}", u, m, NODE_QUANTITY, mixed)


def check_failed_solve(work):
    model = os.path.join(SOURCE, "tests", "e2e", "models", "ZERODIAM.DAT")
    prefix = os.path.join(work, "failed")
    status, _, _ = run(model, "--csv", prefix)
    if status != 1:
        fail(f"ZERODIAM.DAT: status {status}, expected 1")
    for suffix in ("-items.csv", "-nodes.csv"):
        if os.path.exists(prefix + suffix):
            fail(f"a failed solve wrote {prefix + suffix}")
    leftovers = [f for f in os.listdir(work) if ".tmp-" in f]
    if leftovers:
        fail(f"temporary files left: {leftovers}")


def main():
    with tempfile.TemporaryDirectory() as work:
        for model in MODELS:
            check_model(model, work)
        check_failed_solve(work)
        leftovers = [f for f in os.listdir(work) if ".tmp-" in f]
        if leftovers:
            fail(f"temporary files left: {leftovers}")
    for text in failures[:50]:
        print(text)
    if failures:
        print(f"{len(failures)} differences")
        return 1
    print(f"{len(MODELS)} models: CSV equals JSON, SI equals US converted")
    return 0


sys.exit(main())
