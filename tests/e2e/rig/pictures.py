"""The pictures of game.dat by the names the art tool gives them, and comparing them with a
screenshot or with the X screen."""

import functools
import os
import shutil
import subprocess
import tempfile

from rig import bmp
from rig.paths import Paths, tool_environment


def art_name(stored):
    """dat names an object after its file (00_cell_covered.bmp becomes 00_CELL_COVERED_BMP);
    the art tool's name is the file's own, less the number that orders the datafile."""
    name = stored.lower()
    if name.endswith("_bmp"):
        name = name[:-len("_bmp")]
    order, sep, rest = name.partition("_")
    return rest if sep and order.isdigit() else name


@functools.lru_cache(maxsize=None)
def pictures():
    """Every picture of game.dat by name, extracted once per test process."""
    folder = tempfile.mkdtemp(prefix="mines-pictures-")
    try:
        run = subprocess.run([Paths.extract, Paths.game_dat, folder], capture_output=True,
                             text=True, timeout=60, env=tool_environment())
        if run.returncode != 0:
            raise RuntimeError("dat_extract failed: %s" % run.stderr)
        return {art_name(os.path.splitext(file)[0]): bmp.read_bmp(os.path.join(folder, file))
                for file in os.listdir(folder)}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def picture(name):
    try:
        return pictures()[name]
    except KeyError:
        raise KeyError("game.dat holds no picture %r, only %s" %
                       (name, ", ".join(sorted(pictures())))) from None


def game_palette():
    """The 256 colours of the datafile's palette, as every extracted picture carries them."""
    return next(iter(pictures().values())).palette


@functools.lru_cache(maxsize=None)
def shown_palette():
    """The 24-bit colours the X server shows for the palette: Allegro keeps 6 bits of each
    component (a BMP file holds them times four) and widens them by repeating the top bits."""
    return [tuple(((v >> 2) << 2) | (v >> 6) for v in rgb) for rgb in game_palette()]


@functools.lru_cache(maxsize=None)
def expected_pixels(name, part=None, masked=False):
    """The pixels of picture `name` as (dx, dy, palette index): only those of `part`, a
    rectangle (px, py, w, h) of the picture, when given; without colour 0 when `masked`, as
    masked_blit leaves those pixels alone."""
    shown = picture(name)
    px, py, w, h = part or (0, 0, shown.width, shown.height)
    return tuple((dx, dy, shown.index(dx, dy))
                 for dy in range(py, py + h) for dx in range(px, px + w)
                 if not (masked and shown.index(dx, dy) == 0))


def mismatches(shot, name, x, y, part=None, masked=False):
    """The pixels of the screenshot where picture `name`, drawn at (x, y), is not shown:
    (dx, dy, found, wanted) for each."""
    wrong = []
    for dx, dy, wanted in expected_pixels(name, part, masked):
        inside = 0 <= x + dx < shot.width and 0 <= y + dy < shot.height
        found = shot.index(x + dx, y + dy) if inside else None
        if found != wanted:
            wrong.append((dx, dy, found, wanted))
    return wrong


def closest(shot, name, x, y, part=None, masked=False, among=None):
    """Of the pictures `among` (by default those of the size of `name`), the one that the
    screenshot shows best at (x, y)."""
    size = (picture(name).width, picture(name).height)
    among = among or [other for other, p in pictures().items() if (p.width, p.height) == size]
    return min(among, key=lambda other: len(mismatches(shot, other, x, y, part, masked)))


# Allegro's own pointer, which the game shows drawn into its picture where Allegro reckons the
# pointer stands: 1 white, 2 black, anything else not drawn. Its hot spot is one pixel in from
# its top left corner.
POINTER_ARROW = (
    "22", "212", "2112", "21112", "211112", "2111112", "21111112", "211111112", "2111111112",
    "211111222", "2112112", "212.2112", ".2..2112", ".....2112", ".....2112", "......22")
POINTER_HOT_SPOT = 1


def pointer_pixels():
    """The drawn pixels of the pointer from its hot spot: (dx, dy, 1 or 2)."""
    return [(dx - POINTER_HOT_SPOT, dy - POINTER_HOT_SPOT, int(value))
            for dy, row in enumerate(POINTER_ARROW) for dx, value in enumerate(row)
            if value in "12"]
