#!/bin/sh
# The install path a Python user takes, offline: a virtual environment over Debian's interpreter
# and packages, `pip install --no-build-isolation` of python/, then the installed module used
# from outside the repository. Usage: pip_install_check.sh PYTHON REPOSITORY WORKDIR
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
"$work/venv/bin/python" - "$work/venv" <<'PY'
import pathlib, pickle, sys
import vorta
venv = pathlib.Path(sys.argv[1]).resolve()
where = pathlib.Path(vorta.__file__).resolve()
assert venv in where.parents, f"vorta imported from {where}, not from the environment"
net = vorta.Network()
assert pickle.loads(pickle.dumps(net)) == net
print(f"vorta {vorta.__version__} installed at {where.parent}")
PY
