"""VORTA's steady-state network engine for Python.

    import vorta
    net = vorta.read_inp("Net3.inp")
    sol = net.solve()
    sol.pressure[net.node_names.index("10")]

Networks come from EPANET input files (read_inp, Network.from_inp_text) and VORTA model files
(read_model). A solve returns NumPy arrays aligned with net.node_names and net.link_names, in
US customary units (ft, psi, gpm, ft/s). Every failure is a VortaError. Studies of many cases
run with vorta.sweep, on local threads or processes or on a Dask cluster.
"""

from vorta._errors import (
    DataError,
    EditError,
    FileError,
    InputError,
    OptionsError,
    SolveError,
    VortaError,
)
from vorta._status import LinkStatus
from vorta._study import sweep
from vorta._vorta import Network, Solution, read_inp, read_model

__all__ = [
    "Network",
    "read_inp",
    "read_model",
    "Solution",
    "LinkStatus",
    "sweep",
    "VortaError",
    "FileError",
    "InputError",
    "EditError",
    "SolveError",
    "OptionsError",
    "DataError",
]
__version__ = "0.1.0"
