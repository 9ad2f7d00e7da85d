"""The game in a window under real window managers (openbox, which frames its windows with a
title bar, and evilwm, with a thin border): a window the player moved keeps its place when
another resolution is chosen from the game menu, and shows the same field there; it keeps its
place too when the resolution chosen is refused."""

import contextlib
import os
import re
import shutil
import subprocess
import tempfile
import time

from rig import case, model
from rig.paths import tool_environment
from rig.polling import CONDITION_TIMEOUT, POLL, wait_for
from test_menu import MenuTest

WINDOW_MANAGERS = {"openbox": ["--sm-disable"], "evilwm": ["-fn", "fixed"]}
WINDOW_TIMEOUT = 20.0  # seconds for the window to be managed (sanitizer builds start slowly)
WM_CLASS = '"mines", "Mines"'
# Asked of the manager: the top left corner of the screen, where the frame then stands.
MOVED_TO = (0, 0)
# The frame's title bar and border: the most the window's inside stands off the corner.
MOST_FRAME = 40
# From the first run's mode the window is switched to the smallest; the largest is refused.
FIRST_MODE, CHOSEN_MODE, REFUSED_MODE = model.FIRST_MODE, model.SMALLEST_MODE, model.LARGEST_MODE
# A fall-back puts the window back by the same calls as a switch: one manager shows that it does.
REFUSED_UNDER = "openbox"


def manager_running(name):
    """Whether the manager of that name has the screen: its check window is there and named."""
    check = re.search(r"window id # (0x[0-9a-f]+)",
                      case.x_tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
    return bool(check) and ('"%s"' % name.lower()) in case.x_tool(
        "xprop", "-id", check.group(1), "_NET_WM_NAME").lower()


def game_window():
    """The game's window among the manager's clients."""
    for window in case.x_tool("xprop", "-root", "_NET_CLIENT_LIST").replace(",", " ").split()[4:]:
        if "WM_CLASS(STRING) = " + WM_CLASS in case.x_tool("xprop", "-id", window, "WM_CLASS"):
            return window
    return None


def place(window):
    """The top left corner of the window's inside on the X screen and its size, while the
    manager shows it; None while it does not (between two modes)."""
    return case.window_place(case.x_tool("xwininfo", "-id", window))


@contextlib.contextmanager
def window_manager(name):
    """The window manager running on the module's X server, with a home of its own."""
    home = tempfile.mkdtemp(prefix="mines-wm-")
    manager = subprocess.Popen([case.tool(name)] + WINDOW_MANAGERS[name], cwd=home,
                               env=dict(tool_environment(), HOME=home,
                                        DISPLAY=case.server().display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: manager_running(name), what="%s to run" % name)
        yield
    finally:
        manager.terminate()
        manager.wait(10)
        shutil.rmtree(home, True)


class WindowPlace(MenuTest):

    def setUp(self):
        super().setUp()
        # Allegro's window driver, from a configuration folder of the test's own.
        self.allegro = os.path.join(self.workdir, "allegro")
        os.mkdir(self.allegro)
        with open(os.path.join(self.allegro, "allegro.cfg"), "w") as f:
            f.write("[graphics]\ngfx_card = XWIN\n")
        self.home = os.path.join(self.workdir, "home")
        os.mkdir(self.home)

    def wait_window(self, game):
        def shown():
            if game.ended():
                raise AssertionError("the game ended with status %s: %s" %
                                     (game.process.returncode, game.stderr()))
            window = game_window()
            return window if window and place(window) else None
        return wait_for(shown, WINDOW_TIMEOUT, "the game's window")

    def move_to_the_corner(self, game, window):
        """The window moved as a player drags it; the place the manager gives its inside."""
        case.x_tool("xdotool", "windowmove", window, *MOVED_TO)

        def moved():
            shown = place(window)
            return shown and shown[0] <= MOST_FRAME and shown[1] <= MOST_FRAME and shown[:2]
        corner = wait_for(moved, what="the window in the top left corner")
        game.origin = lambda: corner
        self.settle_pointer(game, corner)
        return corner

    def settle_pointer(self, game, corner):
        """The X pointer in the middle of the window, where the game's pointer stands after a
        mode set. For a moment after a mode set Allegro counts the pointer's moves from where
        it saw the pointer last, which the window's move has made wrong, and then puts the X
        pointer where its count ends: the middle, if the pointer has not moved meanwhile. So
        the pointer is left alone until it is put there, and is put there if that moment had
        passed before the move."""
        middle = (corner[0] + FIRST_MODE[0] // 2, corner[1] + FIRST_MODE[1] // 2)
        deadline = time.monotonic() + CONDITION_TIMEOUT
        while case.server().pointer() != middle and time.monotonic() < deadline:
            time.sleep(POLL)
        case.server().warp(*middle)
        # As after a switch, the rig confirms each move (keys go where the pointer is, with
        # evilwm).
        game.switched_mode(*FIRST_MODE)

    def assertPlace(self, window, corner, mode, when):
        wanted = corner + mode
        try:
            wait_for(lambda: place(window) == wanted)
        except AssertionError:
            self.fail("%s the window shows at %s, not at %s" % (when, place(window), wanted))

    def test_a_moved_window_keeps_its_place_across_a_resolution_switch(self):
        for name in WINDOW_MANAGERS:
            with self.subTest(name), window_manager(name):
                workdir = os.path.join(self.workdir, name)
                os.mkdir(workdir)
                game = self.start(workdir=workdir, shim={
                    "ALLEGRO": self.allegro, "HOME": self.home,
                    "MINES_SHIM_REFUSE_MODE": model.mode_label(*REFUSED_MODE)})
                try:
                    window = self.wait_window(game)
                    corner = self.move_to_the_corner(game, window)
                    game.wait_ready()
                    self.open_menu(game)
                    self.click_row(game, model.MODE_ROWS[CHOSEN_MODE[0]])
                    game.switched_mode(*CHOSEN_MODE)
                    self.assertPlace(window, corner, CHOSEN_MODE, "after the switch")

                    # The same field, drawn where the window stands.
                    game.wait_shows("menu_bar", 0, 0)
                    shot = game.screenshot()
                    self.assertEqual((shot.width, shot.height), CHOSEN_MODE)
                    self.assertShot(shot, "face_normal", model.face_x(8), model.FACE_Y)
                    self.assertShot(shot, "cell_covered", *model.cell_position(7, 7))
                    self.assertPlace(window, corner, CHOSEN_MODE, "once the field is shown")

                    if name == REFUSED_UNDER:
                        # The fall-back sets the mode in force afresh, which maps the window anew.
                        self.open_menu(game)
                        set_again = "set_gfx_mode %dx%d -> 0" % CHOSEN_MODE
                        self.click_row(game, model.MODE_ROWS[REFUSED_MODE[0]],
                                       until=lambda: game.log().count(set_again) == 2,
                                       what="the mode in force set again")
                        self.assertPlace(window, corner, CHOSEN_MODE, "after a refused switch")
                    self.quit(game)
                finally:
                    game.kill()


if __name__ == "__main__":
    case.main()
