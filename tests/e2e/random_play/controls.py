"""Real pointer, button and key events for one game, in game coordinates, with the pauses
between them and the calendar second the shim gives the game. The pointer never rests on the
game menu rows that would change the run's mode or end it."""

import time

from rig import model, xlib

LEFT, MIDDLE, RIGHT = 1, 2, 3  # X button numbers
PACE = 0.5  # random pauses are scaled by this: some 20 actions a second


def around(boxes):
    """The box over all these rows, reaching a line past them above and below."""
    x1s, y1s, x2s, y2s = zip(*boxes)
    return min(x1s), min(y1s) - 1, max(x2s), max(y2s) + 1


# The game menu rows for the resolutions and for Exit would change this run's mode or end it, so
# the pointer never rests there with a button down, nor moves there soon after a release (the
# menu takes the row under the pointer at the moment it sees the button go up).
UNSAFE = [around(model.GAME_MENU_ROWS[row] for row in model.MODE_ROWS.values()),
          around([model.GAME_MENU_ROWS["exit"]])]
RELEASE_GAP = 0.25


def inside(x, y, box):
    x1, y1, x2, y2 = box
    return x1 <= x <= x2 and y1 <= y <= y2


def unsafe(x, y):
    return any(inside(x, y, box) for box in UNSAFE)


class Ended(Exception):
    """The game ended while it was being played."""


class Controls:
    """The input to one running game, and its random choices of place and time."""

    def __init__(self, game, clock, rng):
        self.game = game
        self.clock = clock
        self.rng = rng
        self.w, self.h = game.screen_w, game.screen_h
        self.input = xlib.Input(game.server)
        self.held = set()
        self.pointer = (self.w - 1, self.h - 1)
        self.last_release = 0.0
        self.last_tick = self.last_check = time.monotonic()
        self.ending = False
        self.menus_closed = False  # set only while it is known that no menu can be open

    # --- time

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

    def stop_clock(self):
        """From now on the calendar second stands still."""
        self.last_tick = float("inf")

    def set_clock(self, now):
        self.clock.set(now)
        self.last_tick = time.monotonic()

    # --- the pointer and the buttons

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

    def park(self):
        """The bottom right corner of the mode, outside every window."""
        self.move(self.w - 1, self.h - 1)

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

    # --- keys

    def tap(self, key, hold=(0.01, 0.03)):
        self.input.key(key, True)
        self.pause(*hold)
        self.input.key(key, False)
