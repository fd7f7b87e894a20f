#!/bin/sh
# The install path a Python user takes, offline: a virtual environment over Debian's interpreter
# and packages, `pip install --no-build-isolation` of python/, then the installed module used
# from outside the repository; with that optimised module, a memory check: 300 solves of a grid
# of 12,544 junctions do not grow the process. Usage: pip_install_check.sh PYTHON REPOSITORY
# WORKDIR
set -eu
python=$1 root=$2 work=$3
rm -rf "$work"
mkdir -p "$work/src"
# A copy of the package folder, so that the build leaves nothing in the repository;
# VORTA_SOURCE_DIR tells setup.py where the engine's sources are.
cp -R "$root/python" "$work/src/python"
rm -rf "$work/src/python/build" "$work/src/python"/*.egg-info
"$python" -m venv --system-site-packages "$work/venv"
VORTA_SOURCE_DIR="$root" PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 \
  "$work/venv/bin/pip" install --no-build-isolation --no-cache-dir -q "$work/src/python"
cd "$work"
"$work/venv/bin/python" - "$work/venv" "$root" <<'PY'
import gc, os, pathlib, pickle, sys
import vorta
venv = pathlib.Path(sys.argv[1]).resolve()
root = pathlib.Path(sys.argv[2])
where = pathlib.Path(vorta.__file__).resolve()
assert venv in where.parents, f"vorta imported from {where}, not from the environment"
net = vorta.read_inp(str(root / "tests" / "networks" / "Net1.inp"))
assert pickle.loads(pickle.dumps(net)) == net and net.solve().converged
print(f"vorta {vorta.__version__} installed at {where.parent}")

sys.path.insert(0, str(root / "python" / "tests"))
from grid import grid_text

def resident():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")

grid = vorta.Network.from_inp_text(grid_text(112, 112))
for _ in range(30):  # pandas imported and the allocator warm before the first measure
    sol = grid.solve()
    nodes, links = sol.to_pandas()
gc.collect()
before = resident()
for _ in range(300):
    sol = grid.solve()
    nodes, links = sol.to_pandas()
gc.collect()
grew = resident() - before
print(f"300 solves of {grid.node_count - 1} junctions: resident size grew {grew / 2**20:.2f} MiB")
assert sol.converged and grew <= 2 * 2**20, "the process grows with each solve"
PY
