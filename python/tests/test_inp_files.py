"""EPANET input files as networks: every shipped network read, pickled and solved; faults of a
file raised with their lines and EPANET's numbers; names that are not UTF-8 kept."""

import pathlib
import pickle

import pytest

import vorta

from conftest import NETWORKS

SHIPPED = sorted(NETWORKS.glob("*.inp"))

SMALL = """[JUNCTIONS]
J1 100 50
J2 90 25
[RESERVOIRS]
R1 200
[PIPES]
P1 R1 J1 1000 12 100
P2 J1 J2 1000 8 100
[END]
"""


@pytest.mark.parametrize("path", SHIPPED, ids=lambda p: p.name)
def test_every_shipped_network_reads_pickles_whole_and_solves(path):
    net = vorta.read_inp(str(path))
    assert net.source == "inp" and net.node_count > 0 and net.link_count > 0
    assert len(net.node_kinds) == net.node_count and len(net.link_kinds) == net.link_count
    # Every field of the model survives a pickle (a field the pickle forgot shows here).
    back = pickle.loads(pickle.dumps(net))
    assert back == net
    assert back.node_names == net.node_names and back.link_names == net.link_names
    sol = net.solve()
    assert sol.converged
    again = back.solve()
    assert sol.head.tobytes() == again.head.tobytes() and sol.flow.tobytes() == again.flow.tobytes()


def test_text_reads_as_the_file_does():
    path = NETWORKS / "Net1.inp"
    assert vorta.Network.from_inp_text(path.read_bytes()) == vorta.read_inp(str(path))
    assert vorta.Network.from_inp_text(path.read_text(encoding="utf-8")) == vorta.read_inp(
        str(path))
    net = vorta.Network.from_inp_text(SMALL)
    assert net.node_names == ["J1", "J2", "R1"] and net.node_kinds == ["junction", "junction",
                                                                       "reservoir"]
    assert net.link_names == ["P1", "P2"] and net.link_kinds == ["pipe", "pipe"]


def test_a_file_that_cannot_be_read_raises_file_error(tmp_path):
    with pytest.raises(vorta.FileError):
        vorta.read_inp(str(tmp_path / "missing.inp"))
    with pytest.raises(vorta.FileError):
        vorta.read_inp(str(tmp_path))  # a folder
    for text in ["", "   \n\n", "[JUNCTIONS]\nJ1 1\0 2\n"]:
        with pytest.raises(vorta.FileError):
            vorta.Network.from_inp_text(text)
    with pytest.raises(TypeError):
        vorta.Network.from_inp_text(5)


def test_every_fault_of_a_file_is_listed_the_first_on_the_exception():
    text = SMALL.replace("P2 J1 J2", "P2 J1 J9").replace("J2 90 25", "J2 ninety 25")
    with pytest.raises(vorta.InputError) as caught:
        vorta.Network.from_inp_text(text)
    err = caught.value
    assert len(err.problems) == 2
    assert err.line == 3 and err.code == 202 and err.element == "J2"
    assert "LINE 3" in err.problems[0] and "LINE 8" in err.problems[1]
    assert "203" in err.problems[1] and "J9" in err.problems[1]
    assert isinstance(err, vorta.VortaError)


@pytest.mark.parametrize(
    "where, value, words",
    [
        ("P9.diameter", 8.0, "P9"),
        ("P1.colour", 8.0, "colour"),
        ("P1.diameter", -1.0, "diameter"),
        ("P1.status", "ajar", "ajar"),
        ("J9.demand", 1.0, "J9"),
    ],
)
def test_refused_changes_of_an_inp_network(where, value, words):
    net = vorta.Network.from_inp_text(SMALL)
    original = net.copy()
    with pytest.raises(vorta.EditError) as caught:
        net.set(where, value)
    assert words in str(caught.value) and caught.value.element == where
    assert net == original


def test_changes_by_name_in_the_files_units_and_status_words():
    net = vorta.Network.from_inp_text(SMALL)
    before = net.solve()
    net.set("J2.demand", 50)
    assert net.solve().demand[1] == 50.0 and before.demand[1] == 25.0
    net.set("P2.status", "closed")
    sol = net.solve()
    assert sol.status[1] == vorta.LinkStatus.CLOSED and sol.flow[1] == 0.0
    nodes, links = sol.to_pandas()
    assert links.loc["P2", "status"] == "closed"


def test_names_that_are_not_utf8_keep_their_bytes():
    text = SMALL.replace("J2", "J\xe9").encode("latin-1")
    net = vorta.Network.from_inp_text(text)
    name = net.node_names[1]
    assert name.encode("utf-8", "surrogateescape") == b"J\xe9"
    net.set(f"{name}.demand", 40.0)  # the name as Python gave it finds the node again
    rows = vorta.sweep(net, [{}], report=[f"{name}.demand"], workers=1)
    assert rows == [{f"{name}.demand": 40.0}]
    with pytest.raises(vorta.EditError) as caught:
        net.set(f"{name}.colour", 1.0)
    assert caught.value.element == f"{name}.colour"
