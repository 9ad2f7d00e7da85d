"""What CMake passes to a test module on its command line, or the benchmarks in a JSON file."""

import argparse
import os

NAMES = ("program", "game_dat", "shim", "extract", "xvfb", "xdotool")


class Paths:
    """The program, game.dat, the shim, the extraction tool and the X programs."""
    program = game_dat = shim = extract = xvfb = xdotool = None
    sanitizer_runtime = None  # preloaded ahead of the shim in the sanitizer build
    # The same game on Allegro's own manager of its X handlers, as an Allegro that keeps its own
    # manager runs it.
    stock_program = None
    # The Windows program's tests: wine64, the Windows build's folder and the clock preload.
    wine = windows_build = wine_clock = None


def take_arguments(argv):
    """Sets Paths from --program, --game-dat, ... in argv; returns the other arguments."""
    parser = argparse.ArgumentParser()
    for name in NAMES:
        parser.add_argument("--" + name.replace("_", "-"), required=True)
    parser.add_argument("--sanitizer-runtime")
    parser.add_argument("--stock-program")
    for name in ("wine", "windows_build", "wine_clock"):
        parser.add_argument("--" + name.replace("_", "-"))
    args, rest = parser.parse_known_args(argv)
    for key, value in vars(args).items():
        setattr(Paths, key, value)
    return rest


def take_table(table):
    """Sets Paths from a table holding every name of NAMES."""
    for key in NAMES:
        setattr(Paths, key, table[key])


def tool_environment():
    """The environment for the rig's own Allegro tools: nothing preloaded."""
    env = dict(os.environ)
    env.pop("LD_PRELOAD", None)
    return env
