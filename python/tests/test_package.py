"""The package itself: one exception family that survives pickling, documented API, pickled
networks that refuse damaged bytes."""

import pickle

import pytest

import vorta


def test_every_error_is_a_vorta_error_and_keeps_its_details_through_pickle():
    for cls in (vorta.FileError, vorta.InputError, vorta.EditError, vorta.SolveError,
                vorta.OptionsError, vorta.DataError):
        assert issubclass(cls, vorta.VortaError)
        err = cls("LINE 7: [PIPES] P1: undefined node", 203, 7, "P1")
        back = pickle.loads(pickle.dumps(err))
        assert type(back) is cls
        assert (str(back), back.code, back.line, back.element) == (str(err), 203, 7, "P1")
    err = vorta.InputError("two problems", 203, 7, "P1", problems=["a", "b"])
    assert pickle.loads(pickle.dumps(err)).problems == ["a", "b"]


def test_public_names_are_documented():
    for name in vorta.__all__:
        obj = getattr(vorta, name)
        assert obj.__doc__ and obj.__doc__.strip(), name
    for name in ("node_names", "link_names", "node_kinds", "link_kinds", "copy"):
        assert getattr(vorta.Network, name).__doc__, name


def test_damaged_pickle_bytes_raise_data_error_not_a_crash():
    net_bytes, model_bytes = vorta.Network().__getstate__()
    assert isinstance(net_bytes, bytes) and model_bytes is None

    def load(state):
        vorta.Network.__new__(vorta.Network).__setstate__(state)

    for state in [(b"", None), (net_bytes,), (net_bytes, 5), (net_bytes + b"\0", None),
                  # a count far past the end of the bytes
                  (net_bytes[:16] + b"\xff" * 8 + net_bytes[24:], None),
                  (net_bytes, net_bytes)]:
        with pytest.raises(vorta.DataError):
            load(state)
    for cut in range(0, len(net_bytes) - 1, 7):
        with pytest.raises(vorta.DataError):
            load((net_bytes[:cut], None))


def test_empty_network():
    net = vorta.Network()
    assert (net.node_names, net.link_names, net.node_count) == ([], [], 0)
    assert pickle.loads(pickle.dumps(net)) == net
    assert net.copy() == net and net.copy() is not net
