"""Builds the extension vorta._vorta with CMake over the repository's engine sources.

`pip install --no-build-isolation ./python` runs this with Debian's setuptools: CMake configures
the repository (the folder above this one, or VORTA_SOURCE_DIR) for the module alone, builds it
in Release, and the built extension is placed in the package. Nothing is downloaded.
"""

import os
import pathlib
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent


def repository_root():
    root = pathlib.Path(os.environ.get("VORTA_SOURCE_DIR", HERE.parent)).resolve()
    if not (root / "src" / "core" / "network" / "network.h").is_file():
        sys.exit(
            f"vorta: the engine's sources are not at {root}/src/core: install from the "
            "repository (pip install ./python), or name the repository in VORTA_SOURCE_DIR"
        )
    return root


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        root = repository_root()
        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        build_dir.mkdir(parents=True, exist_ok=True)
        subprocess.run(
            [
                "cmake", "-S", str(root), "-B", str(build_dir),
                "-DCMAKE_BUILD_TYPE=Release", "-DVORTA_TESTS=OFF", "-DVORTA_PYTHON=ON",
                f"-DVORTA_PYTHON_EXECUTABLE={sys.executable}",
            ],
            check=True,
        )
        jobs = str(os.cpu_count() or 2)
        subprocess.run(
            ["cmake", "--build", str(build_dir), "--target", "_vorta", "-j", jobs], check=True
        )
        built = next((build_dir / "python" / "vorta").glob("_vorta*.so"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        self.copy_file(str(built), str(target))


setup(ext_modules=[CMakeExtension("vorta._vorta")], cmdclass={"build_ext": CMakeBuild})
