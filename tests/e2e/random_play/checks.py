"""What the random run must show: every screenshot a whole window of the mode in the game's
palette and every game.cfg whole; at the end, with every dialog closed, the X screen showing the
back buffer, ESC ending each game with status 0 and no sanitizer report, and a game.cfg that
loads back into a game which writes it out unchanged."""

import os
import shutil
import subprocess
import time

from random_play.strategy import FACE_LOST, FACE_NORMAL, FACE_WON
from rig import model, pictures, program

START_PATIENCE = 60.0  # three sanitizer builds start at once on few cores
TOP_EDGE, DARK_EDGE = 21, 16
DROP_DOWN_BOTTOM = model.GAME_MENU_FOOT
DROP_DOWN_RIGHT = 94
MINES_LIMIT = 999
NAME_LIMIT = 10
SHOT_WAIT = 1.0  # for one C to be answered; it is pressed again, since a dialog may read it
SHOT_PATIENCE = 20.0  # no screenshot for this long: the game has stopped answering
PARTNER_PATIENCE = 120.0  # for the other copy in a folder to end, before its game.cfg is judged


def window_frame(shot):
    """(cols, rows) of the window a screenshot shows, found from its frame with the pointer
    parked outside it; None when the frame is not a whole game window."""
    w, h = shot.width, shot.height
    tops = [x for x in range(w) if shot.index(x, 16) == TOP_EDGE]
    lefts = [y for y in range(h) if shot.index(1, y) == TOP_EDGE]
    if not tops or not lefts:
        return None
    right, bottom = tops[-1] + 2, lefts[-1] + 2
    if (right - 10) % 20 or (bottom - 55) % 20 or right >= w or bottom >= h:
        return None
    cols, rows = (right - 10) // 20, (bottom - 55) // 20
    most_cols, most_rows = model.most_cells(w, h)
    if not (7 <= cols <= most_cols and 7 <= rows <= most_rows):
        return None
    # The edges: light along the top past the drop-downs and down the left below them, dark
    # on the right above where any dialog reaches.
    light = set(shot.region(DROP_DOWN_RIGHT + 1, 15, right - 2 - DROP_DOWN_RIGHT, 2))
    light |= set(shot.region(0, DROP_DOWN_BOTTOM + 1, 2, bottom - 2 - DROP_DOWN_BOTTOM))
    dark = set(shot.region(right - 1, 15, 2, min(bottom, h // 2 - 81) - 15))
    if light != {TOP_EDGE} or dark != {DARK_EDGE}:
        return None
    return cols, rows


def parse_cfg(text):
    """The twelve values of a game.cfg the game wrote, checked against what the game can
    write; raises AssertionError naming the first value out of range."""
    lines = text.split("\n")
    if len(lines) != 13 or lines[12] != "":
        raise AssertionError("game.cfg holds %d lines, not 12: %r" % (len(lines) - 1, text))
    numbers = [int(lines[i]) for i in (0, 1, 2, 3, 4, 5, 6, 8, 10)]
    w, h, cols, rows, mines, level, *times = numbers
    names = [lines[i].rstrip(" ") for i in (7, 9, 11)]
    most_cols, most_rows = model.most_cells(*model.LARGEST_MODE)
    checks = [((w, h) in model.MODES, "resolution %dx%d" % (w, h)),
              (7 <= cols <= most_cols and 7 <= rows <= most_rows, "field %dx%d" % (cols, rows)),
              (1 <= mines <= min(cols * rows, MINES_LIMIT), "%d mines" % mines),
              (0 <= level <= 3, "level %d" % level)]
    checks += [(0 <= t <= 999, "best time %d" % t) for t in times]
    checks += [(1 <= len(n) <= NAME_LIMIT and all(33 <= ord(ch) <= 126 for ch in n),
                "name %r" % n) for n in names]
    for ok, what in checks:
        if not ok:
            raise AssertionError("game.cfg holds an impossible %s:\n%s" % (what, text))
    return numbers, names


class Checks:
    """The checks of one game, made through its controls; a dialog in the way is closed by the
    strategy."""

    def __init__(self, controls, strategy, note, counts):
        self.controls = controls
        self.strategy = strategy
        self.game = controls.game
        self.w, self.h = controls.w, controls.h
        self.note = note
        self.counts = counts
        self.face = FACE_NORMAL  # as the face last showed: a change to won or lost is a game

    def watch_outcome(self):
        """Counts a game won or lost when the face comes to show it. A face hidden by a menu or
        a dialog, or pressed, changes nothing; one that shows the outcome late is counted then."""
        cols = self.strategy.field[0]
        for face in (FACE_LOST, FACE_WON, FACE_NORMAL):
            if self.strategy.face_shows(face, cols):
                if face != self.face and face != FACE_NORMAL:
                    self.counts["games " + ("lost" if face == FACE_LOST else "won")] += 1
                self.face = face
                return

    def screenshot(self):
        """A new screen.bmp for C. The custom-field and new-record dialogs read the keys before
        the frame pump does, so one of them on the screen is closed first; fails after a long
        silence."""
        deadline = time.monotonic() + SHOT_PATIENCE
        while time.monotonic() < deadline:
            try:
                os.remove(self.game.path("screen.bmp"))
            except FileNotFoundError:
                pass
            self.controls.tap("c")
            until = time.monotonic() + SHOT_WAIT
            while time.monotonic() < until:
                shot = self.game.complete_screenshot()
                if shot:
                    return shot
                self.controls.pause(0.01)
            if self.strategy.dialog_at() in ("custom", "record"):
                self.note("a dialog takes C: closing it")
                self.strategy.close_everything()
        raise AssertionError("no screen.bmp for C in %.0f s: the game no longer answers keys"
                             % SHOT_PATIENCE)

    def check_frame(self):
        """With the pointer parked outside any window, the screenshot must be a whole window
        of the mode's size in the game's palette."""
        self.controls.release_all()
        self.controls.park()
        self.controls.pause(0.05)
        shot = self.screenshot()
        self.note("screenshot %dx%d" % (shot.width, shot.height))
        if (shot.width, shot.height) != (self.w, self.h):
            raise AssertionError("screen.bmp is %dx%d in a %dx%d mode" %
                                 (shot.width, shot.height, self.w, self.h))
        if shot.palette != pictures.game_palette():
            raise AssertionError("screen.bmp does not carry the game's palette")
        field = window_frame(shot)
        if field is None:
            kept = os.path.abspath("random-play-%dx%d-no-window.bmp" % (self.w, self.h))
            shutil.copy(self.game.path("screen.bmp"), kept)
            raise AssertionError("screen.bmp shows no whole game window; kept as %s" % kept)
        self.strategy.field = field
        self.counts["screenshots"] += 1
        return shot

    def screen_shows(self, shot):
        """Whether the X screen shows exactly the screenshot, pixel for pixel."""
        ox, oy = self.game.origin()
        raw, stride = self.game.server.grab_raw(ox, oy, self.w, self.h)
        shown = pictures.shown_palette()
        for channel, plane in ((0, 2), (1, 1), (2, 0)):  # X keeps blue, green, red
            table = bytes(rgb[plane] for rgb in shown)
            for r in range(self.h):
                row = raw[r * stride + channel:r * stride + 4 * self.w:4]
                if row != shot.pixels[r * self.w:(r + 1) * self.w].translate(table):
                    return False
        return True

    def check_saved_file(self):
        """game.cfg, which this game or another copy in its folder may be replacing right now,
        holds twelve whole values."""
        with open(self.game.path("game.cfg")) as f:
            parse_cfg(f.read())
        self.counts["game.cfg reads"] += 1

    # --- the end

    def close_dialogs(self):
        for _ in range(3):
            self.strategy.close_everything()
            if self.strategy.dialog_at() is None:
                break

    def escape(self):
        """ESC until the game ends; returns its status."""
        self.controls.ending = True
        for attempt in range(8):
            self.note("end: ESC, attempt %d" % (attempt + 1))
            self.controls.tap("Escape")
            try:
                return self.game.process.wait(3)
            except subprocess.TimeoutExpired:
                self.strategy.close_everything()  # ESC reached a dialog's loop, which goes on
        raise AssertionError("the game did not end after ESC with every dialog closed")

    def finish(self):
        """Closes everything, checks that the screen shows the back buffer, then ESC until the
        game ends; returns its status."""
        self.close_dialogs()
        self.note("end: compare the screen with the back buffer")
        self.controls.stop_clock()  # so that the picture stands still
        deadline = time.monotonic() + 5
        while True:
            shot = self.check_frame()
            self.controls.pause(0.1)
            if self.screen_shows(shot):
                break
            if time.monotonic() > deadline:
                raise AssertionError("the X screen does not show the back buffer")
        return self.escape()

    def reload(self, cfg):
        """The game.cfg left behind starts a game in its resolution that writes it back as it
        was read."""
        w, h = cfg[0][0], cfg[0][1]
        game = program.Game(self.game.server, self.game.workdir, time_file=self.controls.clock)
        try:
            game.screen_w, game.screen_h = w, h
            shot = game.screenshot(timeout=START_PATIENCE)
            if (shot.width, shot.height) != (w, h):
                raise AssertionError("game.cfg of %dx%d opened %dx%d" %
                                     (w, h, shot.width, shot.height))
            game.key("Escape")
            status = game.wait_exit(timeout=30)
            if status != 0 or game.sanitizer_report():
                raise AssertionError("reloading game.cfg: status %d\n%s" %
                                     (status, game.stderr()[-4000:]))
        finally:
            game.close()

    def check_ending(self, status):
        report = self.game.sanitizer_report()
        if report:
            raise AssertionError("sanitizer report:\n" + report[-6000:])
        if status != 0:
            raise AssertionError("the game ended with status %d after ESC\n%s" %
                                 (status, self.game.stderr()[-4000:]))

    def quit_unseen(self):
        """Ends a game that takes no screenshots and checks its status and its report."""
        self.close_dialogs()
        self.check_ending(self.escape())

    def at_the_end(self, partner_ended=None):
        """Ends the game and checks its status, its report and the game.cfg it leaves, once the
        other copy in its folder, if any, has ended too (`partner_ended` is set)."""
        self.check_ending(self.finish())
        if partner_ended and not partner_ended.wait(PARTNER_PATIENCE):
            raise AssertionError("the other copy in this folder did not end")
        with open(self.game.path("game.cfg")) as f:
            before = f.read()
        self.reload(parse_cfg(before))
        with open(self.game.path("game.cfg")) as f:
            after = f.read()
        if after != before:
            raise AssertionError("game.cfg read back and written again differs:\n%r\n%r" %
                                 (before, after))
