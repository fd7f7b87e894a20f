"""Shared fixtures of the vorta module's tests: where the repository and the vorta program are.

CTest runs these with PYTHONPATH at the build's python/ folder, VORTA_SOURCE_DIR at the
repository and VORTA_BINARY at the vorta program of the same build.
"""

import os
import pathlib

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("VORTA_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
NETWORKS = SOURCE_DIR / "tests" / "networks"
SANITIZED = os.environ.get("VORTA_SANITIZED") == "1"


@pytest.fixture
def source_dir():
    return SOURCE_DIR


@pytest.fixture
def vorta_binary():
    binary = os.environ.get("VORTA_BINARY")
    if not binary or not os.access(binary, os.X_OK):
        pytest.skip("VORTA_BINARY does not name the vorta program")
    return binary
