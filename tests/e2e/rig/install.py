"""The build installed into a staging folder, as `make install DESTDIR=...` puts it there."""

import os
import re
import subprocess

from rig.paths import Paths, tool_environment

INSTALL_TIMEOUT = 120


def build_folder():
    return os.path.dirname(os.path.abspath(Paths.program))


def project_version():
    """The version the build was configured with, from CMake's project()."""
    with open(os.path.join(build_folder(), "CMakeCache.txt")) as f:
        return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", f.read(), re.M).group(1)


def install_into(stage, prefix):
    """Installs the build under `prefix` inside `stage`; returns the staged prefix."""
    run = subprocess.run(["cmake", "--install", build_folder(), "--prefix", prefix],
                         env=dict(tool_environment(), DESTDIR=stage),
                         capture_output=True, text=True, timeout=INSTALL_TIMEOUT)
    if run.returncode != 0:
        raise RuntimeError("cmake --install failed:\n%s%s" % (run.stdout, run.stderr))
    return stage + prefix


class KeptManifest:
    """Installing rewrites the build folder's list of installed files; a list left there by the
    developer's own installation is put back by `restore`."""

    def __init__(self):
        self.path = os.path.join(build_folder(), "install_manifest.txt")
        self.kept = None
        if os.path.exists(self.path):
            with open(self.path, "rb") as f:
                self.kept = f.read()

    def restore(self):
        if self.kept is None:
            if os.path.exists(self.path):
                os.remove(self.path)
        else:
            with open(self.path, "wb") as f:
                f.write(self.kept)
