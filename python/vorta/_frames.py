"""Solution.to_pandas: the results as two pandas DataFrames, units in the column names."""

from vorta._status import STATUS_NAMES

NODE_COLUMNS = [("head", "head [ft]"), ("pressure", "pressure [psi]"), ("demand", "demand [gpm]")]
LINK_COLUMNS = [("flow", "flow [gpm]"), ("velocity", "velocity [ft/s]"),
                ("headloss", "headloss [ft]")]


def _pandas():
    try:
        import pandas
    except ImportError as missing:  # pragma: no cover - pandas is installed where tests run
        raise ImportError("Solution.to_pandas needs pandas (Debian: python3-pandas)") from missing
    return pandas


def solution_frames(sol):
    """(nodes, links): DataFrames indexed by node and link name.

    nodes: head [ft], pressure [psi], demand [gpm]; links: flow [gpm], velocity [ft/s],
    headloss [ft], status (closed, open, active, temp_closed, xhead, xflow, xpressure, as
    vorta solve --json names them).
    """
    pd = _pandas()
    nodes = pd.DataFrame({label: getattr(sol, name) for name, label in NODE_COLUMNS},
                         index=pd.Index(sol.node_names, name="node"))
    links = pd.DataFrame({label: getattr(sol, name) for name, label in LINK_COLUMNS},
                         index=pd.Index(sol.link_names, name="link"))
    links["status"] = pd.Categorical.from_codes(sol.status, categories=STATUS_NAMES)
    return nodes, links
