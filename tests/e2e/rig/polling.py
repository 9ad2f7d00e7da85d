"""Waiting for what the game shows or writes, and how long the rig waits."""

import time

START_TIMEOUT = 15.0  # seconds for the program to answer its first key (sanitizer builds are slow)
EXIT_TIMEOUT = 10.0
CONDITION_TIMEOUT = 5.0
KEY_RETRY = 0.5  # seconds without an answer after which a key counts as lost
MOVE_ATTEMPTS = 3
KEY_ANSWER = 2.0  # seconds for a typed key to show in a dialog before it counts as lost
POLL = 0.005
# After a mode set Allegro follows the pointer by its own reckoning for 25 passes of its input
# thread (about a quarter of a second), then puts the X pointer where that reckoning ended: a move
# made meanwhile can be undone. The rig makes no move that soon after the game set its mode, unless
# the game draws its pointer at the move, which is where Allegro's reckoning ends then.
POINTER_SETTLE = 1.0


def wait_for(condition, timeout=CONDITION_TIMEOUT, what="condition"):
    """Polls condition() until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(POLL)
