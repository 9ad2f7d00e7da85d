"""The unittest base of the end-to-end tests: one X server per test module, a fresh current
directory per test, and assertions on screenshots. Every test module ends with `case.main()`."""

import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from rig import model, pictures, program, xserver
from rig.paths import take_arguments, tool_environment


def main():
    """Runs the module's tests with the paths CMake passes on the command line."""
    rest = take_arguments(sys.argv[1:])
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)


_server = None


def server(width=xserver.SCREEN_W, height=xserver.SCREEN_H):
    """The module's X server, started on first use, of the size asked for then, and stopped when
    the process ends."""
    global _server
    if _server is None:
        _server = xserver.XServer(width, height)
        atexit.register(_server.stop)
    return _server


def tool(name):
    """The full path of an X or desktop program the tests run; a missing one fails the test."""
    path = shutil.which(name)
    if not path:
        raise RuntimeError("%s is missing: `make setup` installs it" % name)
    return path


def x_tool(name, *args):
    """What an X program prints about the module's X server, or "" when it fails."""
    run = subprocess.run([tool(name)] + [str(a) for a in args], capture_output=True, text=True,
                         timeout=10, env=dict(tool_environment(), DISPLAY=server().display))
    return run.stdout if run.returncode == 0 else ""


def window_place(described):
    """From what xwininfo prints of a window: the top left corner of its inside on the X screen
    and its size, while it is shown; None while it is not."""
    info = {}
    for line in described.splitlines():
        key, sep, value = line.strip().partition(": ")
        if sep:
            info[key] = value.strip()
    if info.get("Map State") != "IsViewable":
        return None
    return tuple(int(info[key]) for key in (
        "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


class GameTest(unittest.TestCase):
    """A test with a fresh current directory and helpers to run the program there."""

    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="mines-cwd-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        self.games = []

    def tearDown(self):
        for game in self.games:
            game.close()

    def start(self, **options):
        options.setdefault("workdir", self.workdir)
        game = program.Game(server(), **options)
        self.games.append(game)
        return game

    def read_file(self, name):
        """A file of the test's current directory, or "" while there is none."""
        try:
            with open(os.path.join(self.workdir, name)) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def read_cfg(self):
        return self.read_file("game.cfg")

    def finish(self, game, status):
        """Waits for the end and checks the status, without sanitizer report or signal."""
        got = game.wait_exit()
        detail = "\nstdout:\n%s\nstderr:\n%s" % (game.stdout(), game.stderr()[-4000:])
        self.assertGreaterEqual(got, 0, "the program died of signal %d%s" % (-got, detail))
        if game.sanitizer_report():
            self.fail("sanitizer report:\n" + game.sanitizer_report()[-6000:])
        self.assertEqual(got, status, "exit status" + detail)

    def quit(self, game):
        """ESC, and a clean end with status 0."""
        game.key("Escape")
        self.finish(game, 0)

    def assertNumber(self, shot, value, x, y=model.LED_Y):
        """The LED display at (x, y) of the screenshot shows `value`."""
        faces = model.LED_PICTURES
        digits = [pictures.closest(shot, faces[0], x + model.LED_DIGIT_W * slot, y, among=faces)
                  for slot in range(3)]
        shown = "".join(" " if d == "led_blank" else d[-1] for d in digits)
        self.assertEqual(digits, model.led_pictures(value),
                         "the LED display at (%d, %d) reads %r, not %d" % (x, y, shown, value))
        for i, name in enumerate(model.led_pictures(value)):
            self.assertShot(shot, name, x + model.LED_DIGIT_W * i, y)

    def assertColour(self, shot, x1, y1, x2, y2, colour):
        """Every pixel of the inclusive rectangle holds palette index `colour`."""
        found = set(shot.region(x1, y1, x2 - x1 + 1, y2 - y1 + 1))
        self.assertEqual(found, {colour}, "colours in (%d, %d)-(%d, %d)" % (x1, y1, x2, y2))

    def assertShot(self, shot, name, x, y, part=None, masked=False):
        """Picture `name` of game.dat (or its `part`) at (x, y) of the screenshot, pixel for
        pixel; a failure names the picture that fits the place best."""
        wrong = pictures.mismatches(shot, name, x, y, part, masked)
        if wrong:
            best = pictures.closest(shot, name, x, y, part, masked)
            dx, dy, found, wanted = wrong[0]
            self.fail("%s at (%d, %d): %d of %d pixels differ (first at +%d,+%d: %s for %d); "
                      "the closest picture there is %s" %
                      (name, x, y, len(wrong), len(pictures.expected_pixels(name, part, masked)),
                       dx, dy, found, wanted, best))
