"""A long random run under the sanitizers: three games at once, one per resolution, each on its
own X server, driven for a minute by random pointer moves, clicks, drags, chords, menu choices,
dialog buttons and keys, with now and then a deliberately won game for the new-record dialog.
Along the way every screenshot must be a whole window frame; at the end every dialog is closed,
ESC must end the game with status 0 and no sanitizer report, and the game.cfg left behind must
load back into a game that writes it out unchanged.

MINES_RANDOM_SEED replays a run's choices (its seed is printed); MINES_RANDOM_SECONDS and
MINES_RANDOM_MODES (such as "800x600") shorten a replay."""

import collections
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

from rig import case, model, pictures, program, xlib, xserver
from rig.paths import Paths

MODES = [(640, 480), (800, 600), (1024, 768)]
PLAY_SECONDS = 60.0
START_TIME = 1500000000  # the calendar time the shim gives the games at their start
START_PATIENCE = 60.0  # three sanitizer builds start at once on few cores

LEFT, MIDDLE, RIGHT = 1, 2, 3  # X button numbers
FACE_NORMAL, FACE_LOST, FACE_WON = "face_normal", "face_lost", "face_won"
COVERED, FLAG = "cell_covered", "cell_flag"
TOP_EDGE, DARK_EDGE = 21, 16
DROP_DOWN_BOTTOM = 174  # the lowest row a drop-down menu covers
DROP_DOWN_RIGHT = 94
MOST_CELLS = {640: (31, 21), 800: (39, 27), 1024: (50, 35)}  # columns, rows that fit the screen
MINES_LIMIT = 999
NAME_LIMIT = 10

# The game menu rows for the resolutions and for Exit would change this run's mode or end it, so
# the pointer never rests there with a button down, nor moves there soon after a release (the
# menu takes the row under the pointer at the moment it sees the button go up).
UNSAFE = [(0, model.GAME_MENU_ROWS["640x480"][1] - 1, 89, model.GAME_MENU_ROWS["1024x768"][3] + 1),
          (0, model.GAME_MENU_ROWS["exit"][1] - 1, 89, model.GAME_MENU_ROWS["exit"][3] + 1)]
RELEASE_GAP = 0.25
# Game menu rows that may be chosen, as hit rectangles; the weights make dialogs come up often.
GAME_ROW_WEIGHTS = {"new": 8, "beginner": 6, "intermediate": 6, "expert": 6, "custom": 30,
                    "best times": 24, None: 10}
GAME_ROWS = {row: model.GAME_MENU_ROWS[row] for row in GAME_ROW_WEIGHTS if row}
SECOND_ROWS = model.SECOND_MENU_ROWS
FIRST_TITLE, SECOND_TITLE = model.GAME_TITLE, model.SECOND_TITLE
NO_ROW = [(0, 30, 89, 31), (91, 20, 200, 80), (0, 168, 89, 174)]  # inside or beside the box

SHOT_EVERY = 3.0
SHOT_WAIT = 1.0  # for one C to be answered; it is pressed again, since a dialog may read it
SHOT_PATIENCE = 20.0  # no screenshot for this long: the game has stopped answering
WIN_EVERY = (15.0, 22.0)
WIN_AGAIN = (2.0, 5.0)  # after an attempt that a random leftover spoiled
WIN_PASSES = 4  # over the safe cells, clicking those a busy game missed
HINT_ACTIONS = 25  # actions that favour a dialog after a menu choice has opened it
LOG_TAIL = 40
PACE = 0.5  # random pauses are scaled by this: some 20 actions a second

_board_lock = threading.Lock()  # known_board seeds the process's one C generator


def inside(x, y, box):
    x1, y1, x2, y2 = box
    return x1 <= x <= x2 and y1 <= y <= y2


def unsafe(x, y):
    return any(inside(x, y, box) for box in UNSAFE)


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
    most_cols, most_rows = MOST_CELLS[w]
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
    checks = [((w, h) in MODES, "resolution %dx%d" % (w, h)),
              (7 <= cols <= 50 and 7 <= rows <= 35, "field %dx%d" % (cols, rows)),
              (1 <= mines <= min(cols * rows, MINES_LIMIT), "%d mines" % mines),
              (0 <= level <= 3, "level %d" % level)]
    checks += [(0 <= t <= 999, "best time %d" % t) for t in times]
    checks += [(1 <= len(n) <= NAME_LIMIT and all(33 <= ord(ch) <= 126 for ch in n),
                "name %r" % n) for n in names]
    for ok, what in checks:
        if not ok:
            raise AssertionError("game.cfg holds an impossible %s:\n%s" % (what, text))
    return numbers, names


class Ended(Exception):
    """The game ended while it was being played."""


class Player:
    """One game at one resolution, its X server, its calendar time and its random choices."""

    def __init__(self, mode, seed, seconds):
        self.w, self.h = mode
        self.seconds = seconds
        self.rng = random.Random("%d/%dx%d" % (seed, self.w, self.h))
        self.folder = tempfile.mkdtemp(prefix="mines-random-")
        self.workdir = os.path.join(self.folder, "cwd")
        os.mkdir(self.workdir)
        self.server = self.input = None
        self.clock = program.TimeFile(self.folder, START_TIME)
        self.game = None
        self.held = set()
        self.pointer = (self.w - 1, self.h - 1)
        self.last_release = 0.0
        self.last_tick = self.last_check = time.monotonic()
        self.started = None
        self.field = (8, 8)
        self.hint, self.hint_left = None, 0
        self.log = collections.deque(maxlen=LOG_TAIL)
        self.counts = collections.Counter()
        self.ending = False
        self.menus_closed = False  # set only while it is known that no menu can be open
        self.failure = None
        self.summary = ""

    # --- the game and its clock

    def start(self):
        self.server = xserver.XServer()
        self.input = xlib.Input(self.server)
        cfg = "%-4d\n%-4d\n" % (self.w, self.h)
        self.game = program.Game(self.server, self.workdir, cfg=cfg, time_file=self.clock)
        self.game.screen_w, self.game.screen_h = self.w, self.h
        self.game.screenshot(timeout=START_PATIENCE)
        self.started = time.monotonic()

    def note(self, text):
        self.log.append("%6.2f %s" % (time.monotonic() - (self.started or 0), text))

    def tick(self):
        """Lets the calendar second go on, and notices a game that has ended."""
        now = time.monotonic()
        if now - self.last_tick >= 1.0:
            self.clock.advance()
            self.last_tick = now
        if now - self.last_check >= 0.5 and not self.ending:
            self.last_check = now
            if not self.game.running():
                raise Ended()

    def pause(self, low, high=None):
        """A fixed pause, or a random one within the range scaled to the pace."""
        time.sleep(low if high is None else PACE * self.rng.uniform(low, high))
        self.tick()

    # --- input in game coordinates, never resting on the unsafe menu rows

    def move(self, x, y):
        x, y = min(max(x, 0), self.w - 1), min(max(y, 0), self.h - 1)
        if unsafe(x, y) and not self.menus_closed and (
                self.held or time.monotonic() - self.last_release < RELEASE_GAP):
            x = 90 + self.rng.randrange(30)
        ox, oy = self.game.origin()
        self.input.move(ox + x, oy + y)
        self.pointer = (x, y)

    def move_into(self, box):
        x1, y1, x2, y2 = box
        self.move(self.rng.randint(x1, x2), self.rng.randint(y1, y2))

    def down(self, button):
        if unsafe(*self.pointer) and not self.menus_closed:
            self.move(90 + self.rng.randrange(30), self.pointer[1])
        self.input.button(button, True)
        self.held.add(button)

    def up(self, button):
        self.input.button(button, False)
        self.held.discard(button)
        self.last_release = time.monotonic()

    def release_all(self):
        for button in (LEFT, MIDDLE, RIGHT):
            self.up(button)

    def click(self, button=LEFT, hold=(0.015, 0.05)):
        """A press held for a random time in the range, or for the one time given."""
        self.down(button)
        self.pause(*hold)
        self.up(button)
        self.pause(0.005, 0.02)

    def click_in(self, box, button=LEFT):
        self.move_into(box)
        self.pause(0.005, 0.015)
        self.click(button)

    def tap(self, key, hold=(0.01, 0.03)):
        self.input.key(key, True)
        self.pause(*hold)
        self.input.key(key, False)

    # --- places

    def cell_box(self, c, r):
        return 6 + 20 * c, 52 + 20 * r, 25 + 20 * c, 71 + 20 * r

    def face_box(self, cols):
        x = model.face_x(cols)
        return x, 20, x + 30, 49

    def dialog_boxes(self):
        """The buttons and fields of the three dialogs at this resolution, as hit rectangles."""
        cx, cy = model.dialog_origin("custom", self.w, self.h)
        tx, ty = model.dialog_origin("times", self.w, self.h)
        rx, ry = model.dialog_origin("record", self.w, self.h)
        return {
            "custom": [("custom accept", (cx + 11, cy + 101, cx + 56, cy + 117)),
                       ("custom cancel", (cx + 71, cy + 101, cx + 116, cy + 117)),
                       ("custom rows", (cx + 60, cy + 7, cx + 93, cy + 19)),
                       ("custom columns", (cx + 60, cy + 27, cx + 93, cy + 38)),
                       ("custom mines", (cx + 60, cy + 45, cx + 93, cy + 56))],
            "times": [("times reset", (tx + 61, ty + 121, tx + 152, ty + 137)),
                      ("times accept", (tx + 201, ty + 121, tx + 246, ty + 137))],
            "record": [("record accept", (rx + 6, ry + 80, rx + 51, ry + 96))],
        }

    def place(self, kind, name):
        return dict(self.dialog_boxes()[kind])[name]

    def dialog_at(self):
        """The dialog the X screen shows now, if any."""
        for kind, (picture, _, _) in model.DIALOGS.items():
            x, y = model.dialog_origin(kind, self.w, self.h)
            if self.game.shows(picture, x, y, part=(0, 0, 40, 5)):
                return kind
        return None

    # --- random actions

    def act_board(self):
        cols, rows = self.field
        c, r = self.rng.randrange(cols + 1), self.rng.randrange(rows + 1)  # one past the edge too
        self.move_into(self.cell_box(c, r))
        kind = self.rng.choices(["left", "right", "middle", "chord"], [45, 30, 10, 15])[0]
        self.note("board %s at cell %d,%d" % (kind, c, r))
        if kind != "chord":
            button = {"left": LEFT, "right": RIGHT, "middle": MIDDLE}[kind]
            self.down(button)
            self.pause(0.01, 0.1)
            if self.rng.random() < 0.15:
                self.move_into(self.cell_box(c + self.rng.choice([-1, 1]), r))
                self.pause(0.01, 0.05)
            self.up(button)
        else:
            first, second = self.rng.sample([LEFT, RIGHT], 2)
            self.down(first)
            self.pause(0.0, 0.04)
            self.down(second)
            self.pause(0.02, 0.1)
            if self.rng.random() < 0.3:
                self.move_into(self.cell_box(c, r + self.rng.choice([-1, 1])))
                self.pause(0.01, 0.05)
            for button in self.rng.sample([LEFT, RIGHT], 2):
                self.up(button)
                self.pause(0.0, 0.04)

    def act_drag(self):
        cols, rows = self.field
        button = self.rng.choices([LEFT, RIGHT, MIDDLE], [70, 20, 10])[0]
        self.move_into(self.cell_box(self.rng.randrange(cols), self.rng.randrange(rows)))
        self.note("drag with button %d from %s" % (button, self.pointer))
        self.down(button)
        for _ in range(self.rng.randint(2, 6)):
            self.pause(0.01, 0.05)
            where = self.rng.random()
            if where < 0.6:
                self.move_into(self.cell_box(self.rng.randrange(cols), self.rng.randrange(rows)))
            elif where < 0.8:
                self.move_into(self.face_box(cols))
            else:
                self.move(self.rng.randrange(self.w), self.rng.randrange(self.h))
        self.pause(0.01, 0.05)
        self.up(button)

    def act_face(self):
        self.move_into(self.face_box(self.field[0]))
        self.note("face press at %s" % (self.pointer,))
        self.down(LEFT)
        self.pause(0.02, 0.1)
        if self.rng.random() < 0.25:
            self.move(self.pointer[0], self.rng.randint(55, 120))  # dragged off the face
            self.pause(0.02, 0.06)
            if self.rng.random() < 0.5:
                self.move_into(self.face_box(self.field[0]))
                self.pause(0.02, 0.06)
        if self.rng.random() < 0.1:
            self.click(RIGHT)  # another button joining ends the hold on the face
        self.up(LEFT)

    def choose_game_row(self):
        rows = list(GAME_ROW_WEIGHTS)
        return self.rng.choices(rows, [GAME_ROW_WEIGHTS[r] for r in rows])[0]

    def chosen(self, row):
        """Where the pointer goes to choose `row` (None: a place on no row) and what it opens."""
        if row is None:
            self.move_into(self.rng.choice(NO_ROW))
            return None
        self.move_into(GAME_ROWS[row])
        return {"custom": "custom", "best times": "times"}.get(row)

    def act_menu(self):
        style = self.rng.choices(["drag", "click", "hover", "across", "second"],
                                 [40, 25, 10, 10, 15])[0]
        row = self.choose_game_row()
        self.note("menu %s, game row %s" % (style, row))
        opens = None
        if style in ("drag", "click", "across"):
            self.move_into(FIRST_TITLE)
            self.pause(0.02, 0.08)
            self.down(LEFT)
            self.pause(0.03, 0.1)
            if style == "drag":
                opens = self.chosen(row)
                self.pause(0.03, 0.1)
                self.up(LEFT)
            elif style == "click":
                self.up(LEFT)  # released on the title: the menu stays open
                for _ in range(self.rng.randint(0, 3)):
                    self.pause(0.02, 0.08)
                    self.move_into(self.rng.choice(list(GAME_ROWS.values())))
                self.pause(0.02, 0.08)
                ending = self.rng.choices(["row", "outside", "title"], [70, 15, 15])[0]
                if ending == "row":
                    opens = self.chosen(row)
                elif ending == "outside":
                    self.move(self.rng.randint(100, self.w - 1), self.rng.randint(60, self.h - 1))
                else:
                    self.move_into(FIRST_TITLE)
                self.pause(0.01, 0.04)
                self.click()
            else:
                self.move_into(SECOND_TITLE)  # the game menu closes, the second one opens
                self.pause(0.03, 0.1)
                self.move_into(self.rng.choice(list(SECOND_ROWS.values())))
                self.pause(0.03, 0.1)
                self.up(LEFT)
        elif style == "hover":
            self.move_into(self.rng.choice([FIRST_TITLE, SECOND_TITLE]))
            self.pause(0.05, 0.3)
            self.move(self.rng.randrange(self.w), self.rng.randint(16, self.h - 1))
        else:
            drag = self.rng.random() < 0.5
            self.move_into(SECOND_TITLE)
            self.pause(0.02, 0.08)
            self.down(LEFT)
            self.pause(0.03, 0.1)
            if not drag:
                self.up(LEFT)  # click mode
            self.pause(0.02, 0.08)
            self.move_into(self.rng.choice(list(SECOND_ROWS.values())))
            self.pause(0.02, 0.08)
            if drag:
                self.up(LEFT)
            else:
                self.click()
        if opens:
            self.hint, self.hint_left = opens, HINT_ACTIONS
            self.pause(0.1)
            if self.dialog_at() == opens:
                self.counts[opens + " dialogs"] += 1

    def act_dialog(self):
        boxes = self.dialog_boxes()
        kind = self.hint if self.hint else self.rng.choice(list(boxes))
        name, box = self.rng.choice(boxes[kind])
        self.move_into(box)
        self.note("dialog button %s" % name)
        self.down(LEFT)
        self.pause(0.02, 0.1)
        if self.rng.random() < 0.15:
            self.move(self.pointer[0] + self.rng.choice([-60, 60]), self.pointer[1])  # let go elsewhere
            self.pause(0.01, 0.04)
        self.up(LEFT)
        if name.endswith(("accept", "cancel")) and self.rng.random() < 0.7:
            self.hint = None

    def act_key(self):
        digits = "0123456789"
        letters = "abdefghijklmnopqrstuvwxyz"
        if self.hint == "custom":
            pool = [(digits, 70), ("D", 20), ("misc", 10)]
        elif self.hint == "record":
            pool = [(letters + digits, 60), ("D", 15), ("E", 15), ("misc", 10)]
        else:
            pool = [(digits, 25), (letters, 25), ("D", 10), ("E", 10), ("misc", 15), ("c", 15)]
        group = self.rng.choices([g for g, _ in pool], [w for _, w in pool])[0]
        if group == "D":
            key, hold = "Delete", (0.04, 0.1)  # tested as held down when a key is read
        elif group == "E":
            key, hold = "Return", (0.04, 0.1)
        elif group == "misc":
            key = self.rng.choice(["space", "BackSpace", "minus", "percent", "asciitilde", "Tab"])
            hold = (0.01, 0.03)
        else:
            key, hold = self.rng.choice(group), (0.01, 0.03)
        self.note("key %s" % key)
        self.tap(key, hold)

    def act_move(self):
        self.move(self.rng.randrange(self.w), self.rng.randrange(self.h))
        self.note("move to %s" % (self.pointer,))

    def act_anywhere(self):
        self.move(self.rng.randrange(self.w), self.rng.randrange(self.h))
        button = self.rng.choices([LEFT, RIGHT, MIDDLE], [60, 25, 15])[0]
        self.note("click %d at %s" % (button, self.pointer))
        self.click(button)

    def act(self):
        actions = [(self.act_board, 30), (self.act_drag, 8), (self.act_face, 5),
                   (self.act_menu, 14), (self.act_dialog, 8), (self.act_key, 15),
                   (self.act_move, 12), (self.act_anywhere, 8)]
        if self.hint:
            actions += [(self.act_dialog, 30), (self.act_key, 40)]
            self.hint_left -= 1
            if self.hint_left <= 0:
                self.hint = None
        chosen = self.rng.choices([a for a, _ in actions], [w for _, w in actions])[0]
        chosen()
        self.counts[chosen.__name__] += 1
        self.pause(0.003, 0.01)

    # --- screenshots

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
            self.tap("c")
            until = time.monotonic() + SHOT_WAIT
            while time.monotonic() < until:
                shot = self.game.complete_screenshot()
                if shot:
                    return shot
                self.pause(0.01)
            if self.dialog_at() in ("custom", "record"):
                self.note("a dialog takes C: closing it")
                self.close_everything()
        raise AssertionError("no screen.bmp for C in %.0f s: the game no longer answers keys"
                             % SHOT_PATIENCE)

    def check_frame(self):
        """With the pointer parked outside any window, the screenshot must be a whole window
        of the mode's size in the game's palette."""
        self.release_all()
        self.move(self.w - 1, self.h - 1)
        self.pause(0.05)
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
        self.field = field
        self.counts["screenshots"] += 1
        return shot

    def screen_shows(self, shot):
        """Whether the X screen shows exactly the screenshot, pixel for pixel."""
        ox, oy = self.game.origin()
        raw, stride = self.server.grab_raw(ox, oy, self.w, self.h)
        shown = pictures.shown_palette()
        for channel, plane in ((0, 2), (1, 1), (2, 0)):  # X keeps blue, green, red
            table = bytes(rgb[plane] for rgb in shown)
            for r in range(self.h):
                row = raw[r * stride + channel:r * stride + 4 * self.w:4]
                if row != shot.pixels[r * self.w:(r + 1) * self.w].translate(table):
                    return False
        return True

    # --- a won game, for the new-record dialog

    def choose(self, row):
        """Chooses a game menu row by press, drag and release."""
        self.move_into(FIRST_TITLE)
        self.pause(0.05)
        self.down(LEFT)
        self.pause(0.1)
        self.move_into(GAME_ROWS[row])
        self.pause(0.1)
        self.up(LEFT)
        self.pause(0.3)

    def win(self):
        """Resets the records, starts a beginner game on a board known from the calendar time
        and opens every safe cell; returns whether the new-record dialog came up."""
        self.close_everything()
        self.note("win: reset the records, beginner, new game")
        for _ in range(2):  # a busy game may miss a quick choice
            self.choose("best times")
            if self.dialog_at() == "times":
                break
        if self.dialog_at() == "times":
            self.click_in(self.place("times", "times reset"))
            self.pause(0.1)
            self.click_in(self.place("times", "times accept"))
            self.pause(0.2)
            # A won field still on the screen now beats the reset record: its new-record
            # dialog comes up with the redraw.
            if self.dialog_at() == "record":
                self.close_everything()
        self.choose("beginner")
        self.move(self.w - 1, self.h - 1)  # off the face, to see it
        self.pause(0.1)
        face = self.face_box(8)
        if not any(self.game.shows(f, face[0], 19, part=model.FACE_IN_VIEW)
                   for f in (FACE_NORMAL, FACE_LOST, FACE_WON)):
            self.note("win: no beginner field")
            return False
        if self.game.shows(FACE_NORMAL, face[0], 19, part=model.FACE_IN_VIEW):
            # A flag that only a new game clears shows that the face press below started one.
            covered = [(c, r) for r in range(8) for c in range(8)
                       if self.game.shows_cell(COVERED, c, r) and not unsafe(*model.cell_pointer(c, r))]
            if not covered:
                self.note("win: no covered cell to flag")
                return False
            self.move(*model.cell_pointer(*covered[-1]))
            self.click(RIGHT, hold=(0.1,))
            self.pause(0.2)
            if not self.game.shows_cell(FLAG, *covered[-1]):
                self.note("win: no flag on the old field")
                return False
        seed = self.clock.now + 1
        self.clock.set(seed)
        self.last_tick = time.monotonic()
        self.move_into(face)
        self.click(hold=(0.1,))
        self.pause(0.2)  # the face acts only if the pointer is still on it when the game looks
        self.move(self.w - 1, self.h - 1)
        self.pause(0.3)
        # A fresh field with the face in view: no drop-down and no dialog is open, so the
        # cells on the unsafe menu rows may be clicked too.
        if not (self.game.shows(FACE_NORMAL, face[0], 19, part=model.FACE_IN_VIEW) and all(
                self.game.shows_cell(COVERED, c, r) for c in range(8) for r in range(8))):
            self.note("win: no new game")
            return False
        with _board_lock:
            board = model.known_board(seed, 8, 8, 10)
        safe = [(c, r) for c in range(8) for r in range(8) if board[c][r] != model.MINE]
        self.rng.shuffle(safe)
        self.menus_closed = True
        try:
            for _ in range(WIN_PASSES):
                for c, r in safe:
                    if not self.game.shows_cell(model.NUMBER_PICTURES[board[c][r]], c, r):
                        self.move(*model.cell_pointer(c, r))  # leaves the cell in view
                        self.pause(0.01)
                        self.click(hold=(0.03,))  # held long enough for a busy machine
                self.pause(0.2)
                if self.game.shows(FACE_LOST, face[0], 19, part=model.FACE_IN_VIEW):
                    self.note("win: lost instead, on the board of time %d" % seed)
                    return False
                if self.dialog_at() == "record":
                    self.note("win: the new-record dialog")
                    self.hint, self.hint_left = "record", HINT_ACTIONS
                    return True
        finally:
            self.menus_closed = False
        self.note("win: the field did not clear")
        return False

    # --- the end

    def close_everything(self):
        """Closes whatever may be open: a title or menu, a held button, any dialog."""
        self.release_all()
        self.move(self.w - 1, self.h - 1)
        self.pause(0.05)
        self.click()  # outside every window: closes a menu left open in click mode
        self.pause(0.05)
        self.click_in(self.place("custom", "custom cancel"))
        self.pause(0.05)
        self.click_in(self.place("times", "times accept"))
        self.pause(0.05)
        self.tap("a")  # the new-record dialog accepts a name only
        self.pause(0.05)
        self.click_in(self.place("record", "record accept"))
        self.move(self.w - 1, self.h - 1)
        self.pause(0.1)

    def finish(self):
        """Closes everything, checks that the screen shows the back buffer, then ESC until the
        game ends; returns its status."""
        for _ in range(3):
            self.close_everything()
            if self.dialog_at() is None:
                break
        self.note("end: compare the screen with the back buffer")
        self.last_tick = float("inf")  # the clock stands still, so the picture does
        deadline = time.monotonic() + 5
        while True:
            shot = self.check_frame()
            self.pause(0.1)
            if self.screen_shows(shot):
                break
            if time.monotonic() > deadline:
                raise AssertionError("the X screen does not show the back buffer")
        self.ending = True
        for attempt in range(8):
            self.note("end: ESC, attempt %d" % (attempt + 1))
            self.tap("Escape")
            try:
                return self.game.process.wait(3)
            except subprocess.TimeoutExpired:
                self.close_everything()  # ESC reached a dialog's loop, which goes on
        raise AssertionError("the game did not end after ESC with every dialog closed")

    def reload(self, cfg):
        """The game.cfg left behind starts a game in its resolution that writes it back as it
        was read."""
        w, h = cfg[0][0], cfg[0][1]
        game = program.Game(self.server, self.workdir, time_file=self.clock)
        try:
            game.screen_w, game.screen_h = w, h
            shot = game.screenshot(timeout=START_PATIENCE)
            if (shot.width, shot.height) != (w, h):
                raise AssertionError("game.cfg of %dx%d opened %dx%d" % (w, h, shot.width, shot.height))
            game.key("Escape")
            status = game.wait_exit(timeout=30)
            if status != 0 or game.sanitizer_report():
                raise AssertionError("reloading game.cfg: status %d\n%s" %
                                     (status, game.stderr()[-4000:]))
        finally:
            game.close()

    # --- the whole run

    def run(self):
        try:
            self.start()
            self.check_frame()
            deadline = self.started + self.seconds
            next_shot = time.monotonic() + SHOT_EVERY
            next_win = time.monotonic() + self.rng.uniform(5.0, 12.0)
            while time.monotonic() < deadline:
                if time.monotonic() >= next_shot:
                    self.check_frame()
                    next_shot = time.monotonic() + SHOT_EVERY
                elif time.monotonic() >= next_win:
                    won = self.win()
                    self.counts["wins"] += won
                    self.counts["win attempts"] += 1
                    next_win = time.monotonic() + self.rng.uniform(*(WIN_EVERY if won else WIN_AGAIN))
                else:
                    self.act()
            status = self.finish()
            report = self.game.sanitizer_report()
            if report:
                raise AssertionError("sanitizer report:\n" + report[-6000:])
            if status != 0:
                raise AssertionError("the game ended with status %d after ESC\n%s" %
                                     (status, self.game.stderr()[-4000:]))
            with open(self.game.path("game.cfg")) as f:
                before = f.read()
            self.reload(parse_cfg(before))
            with open(self.game.path("game.cfg")) as f:
                after = f.read()
            if after != before:
                raise AssertionError("game.cfg read back and written again differs:\n%r\n%r" %
                                     (before, after))
        except Ended:
            self.failure = self.describe("the game ended during play with status %s" %
                                         self.game.process.poll())
        except Exception:  # every fault of the run is reported with its steps
            self.failure = self.describe(traceback.format_exc())
        finally:
            self.summary = "%dx%d: %s" % (self.w, self.h, ", ".join(
                "%s %d" % item for item in sorted(self.counts.items())))
            if self.game:
                self.game.close()
            if self.server:
                self.server.stop()
                self.server.log.close()
            shutil.rmtree(self.folder, ignore_errors=True)

    def describe(self, what):
        parts = ["%dx%d: %s" % (self.w, self.h, what), "last actions:"] + list(self.log)
        if self.game:
            parts.append("stderr:\n" + self.game.stderr()[-6000:])
        return "\n".join(parts)


def chosen_modes():
    wanted = os.environ.get("MINES_RANDOM_MODES")
    if not wanted:
        return MODES
    return [mode for mode in MODES if "%dx%d" % mode in wanted.split(",")]


class RandomPlay(case.GameTest):

    def test_a_minute_of_random_play_at_each_resolution(self):
        if not Paths.sanitizer_runtime:
            self.skipTest("runs in the sanitizer build only")
        seed = int(os.environ.get("MINES_RANDOM_SEED") or random.SystemRandom().randrange(2 ** 31))
        seconds = float(os.environ.get("MINES_RANDOM_SECONDS") or PLAY_SECONDS)
        print("\nrandom play seed %d (MINES_RANDOM_SEED=%d replays its choices)" % (seed, seed),
              file=sys.stderr, flush=True)
        pictures.pictures()  # extracted once, before the players share them
        pictures.shown_palette()
        players = [Player(mode, seed, seconds) for mode in chosen_modes()]
        threads = [threading.Thread(target=p.run, name="%dx%d" % (p.w, p.h)) for p in players]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for player in players:
            print(player.summary, file=sys.stderr, flush=True)
        failures = [p.failure for p in players if p.failure]
        self.assertFalse(failures, "seed %d\n\n%s" % (seed, "\n\n".join(failures)))
        if seconds < PLAY_SECONDS:
            return  # a shortened replay is for a fault, not for how much the run covered
        # The weights are meant to bring up the dialogs: a run that never saw one tested less.
        for player in players:
            for kind in ("custom", "times"):
                self.assertGreater(player.counts[kind + " dialogs"], 0,
                                   "seed %d: no %s dialog at %dx%d" % (seed, kind, player.w, player.h))
        self.assertGreater(sum(p.counts["wins"] for p in players), 0,
                           "seed %d: no game was won, so no new-record dialog came up" % seed)


if __name__ == "__main__":
    case.main()
