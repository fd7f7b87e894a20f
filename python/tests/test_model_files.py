"""VORTA model files as networks: read, named, refused, pickled."""

import pickle

import pytest

import vorta

from conftest import SOURCE_DIR

LOOPMAIN = SOURCE_DIR / "examples" / "LOOPMAIN"
MODELS = SOURCE_DIR / "tests" / "e2e" / "models"


def test_a_model_file_reads_as_a_network_of_its_items_and_nodes():
    net = vorta.read_model(str(LOOPMAIN))
    assert net.source == "model"
    assert sorted(net.link_names) == ["MAIN", "P12", "P14", "P23", "P25", "P36", "P45", "P56"]
    assert set(net.link_kinds) == {"item"}
    # Interior nodes first as junctions, then the inlet/outlet node as a reservoir.
    assert net.node_kinds[-1] == "reservoir" and net.node_names[-1] == "RES"
    assert set(net.node_kinds[:-1]) == {"junction"}
    assert len(net.node_names) == net.node_count == 7


def test_a_model_network_pickles_with_its_model():
    net = vorta.read_model(str(MODELS / "BENCH100.DAT"))
    back = pickle.loads(pickle.dumps(net))
    assert back == net and back.source == "model"
    assert back.node_names == net.node_names and back.link_names == net.link_names
    # The model's own bytes are checked as the network's are.
    net_bytes, model_bytes = net.__getstate__()
    with pytest.raises(vorta.DataError):
        vorta.Network.__new__(vorta.Network).__setstate__((net_bytes, model_bytes[:-3]))


@pytest.mark.parametrize(
    "text, error, line",
    [
        (None, vorta.FileError, 0),  # no such file
        (b"", vorta.InputError, 1),
        (b'1,2,0,1,0,0,1,62.4,1.1,"W"\r\n"P1","A","B",abc,1,1,0,0,1\r\n', vorta.InputError, 2),
    ],
)
def test_unreadable_and_refused_model_files(tmp_path, text, error, line):
    path = tmp_path / "MODEL.DAT"
    if text is not None:
        path.write_bytes(text)
    with pytest.raises(error) as caught:
        vorta.read_model(str(path))
    assert isinstance(caught.value, vorta.VortaError)
    assert caught.value.line == line
    assert str(path.name) in str(caught.value)


def test_a_model_that_does_not_compile_names_its_fault():
    with pytest.raises(vorta.InputError) as caught:
        vorta.read_model(str(MODELS / "NOINOUT.DAT"))
    assert "does not compile" in str(caught.value)
    assert caught.value.problems
