"""A long random run under the sanitizers: three games at once, one per resolution, each on its
own X server, driven for a minute by random pointer moves, clicks, drags, chords, menu choices,
dialog buttons and keys, with now and then a deliberately won game for the new-record dialog.
Beside the game at 640x480 a second copy plays in the same folder, on an X server of its own, so
that the two save game.cfg over each other as two copies of a player's game do. Along the way
every screenshot must be a whole window frame and every game.cfg whole; at the end every dialog
is closed, ESC must end each game with status 0 and no sanitizer report, and the game.cfg left
behind must load back into a game that writes it out unchanged.

MINES_RANDOM_SEED replays a run's choices (its seed is printed); MINES_RANDOM_SECONDS and
MINES_RANDOM_MODES (such as "800x600") shorten a replay."""

import collections
import os
import random
import shutil
import sys
import tempfile
import threading
import time
import traceback

from random_play import checks, controls, strategy
from rig import case, model, pictures, polling, program, xserver
from rig.paths import Paths

PLAY_SECONDS = 60.0
START_TIME = 1500000000  # the calendar time the shim gives the games at their start
SHOT_EVERY = 3.0
WIN_FIRST = (5.0, 12.0)
WIN_EVERY = (15.0, 22.0)
WIN_AGAIN = (2.0, 5.0)  # after an attempt that a random leftover spoiled
LOG_TAIL = 40
SHARED_MODE = model.SMALLEST_MODE  # two copies of the game share their folder at this resolution
START_CFG = ("%-4d\n%-4d\n8 \n8 \n10 \n1\n"
             "999\nAnonymous \n999\nAnonymous \n999\nAnonymous \n")


class Player:
    """One game at one resolution, on its own X server with its own calendar time, played by a
    strategy through the controls and checked along the way and at the end. A player `beside`
    another plays a second copy of the game in that one's folder: it takes no screenshots, which
    the two games would take from each other, and its game is watched on its X server alone."""

    def __init__(self, mode, seed, seconds, beside=None):
        self.w, self.h = mode
        self.seconds = seconds
        self.beside = beside
        self.partner = None  # the player beside this one
        self.ended = threading.Event()
        self.name = "%dx%d" % mode + (" beside" if beside else "")
        self.rng = random.Random("%d/%s" % (seed, self.name))
        self.folder = tempfile.mkdtemp(prefix="mines-random-")
        if beside:
            self.workdir = beside.workdir
            beside.partner = self
        else:
            self.workdir = os.path.join(self.folder, "cwd")
            os.mkdir(self.workdir)
            # Written before any game starts, so that both copies in a folder start from it.
            with open(os.path.join(self.workdir, "game.cfg"), "w") as f:
                f.write(START_CFG % mode)
        self.clock = program.TimeFile(self.folder, START_TIME)
        self.server = self.game = None
        self.started = None
        self.log = collections.deque(maxlen=LOG_TAIL)
        self.counts = collections.Counter()
        self.failure = None
        self.reason = None  # the failure in a line
        self.summary = ""

    def note(self, text):
        self.log.append("%6.2f %s" % (time.monotonic() - (self.started or 0), text))

    def start(self):
        self.server = xserver.XServer()
        self.game = program.Game(self.server, self.workdir, time_file=self.clock)
        self.game.screen_w, self.game.screen_h = self.w, self.h
        if self.beside:
            # The menu bar, which stands where it does whatever field the other copy saved.
            polling.wait_for(lambda: self.game.shows("menu_bar", 0, 0),
                             checks.START_PATIENCE, "the window")
        else:
            self.game.screenshot(timeout=checks.START_PATIENCE)
        self.started = time.monotonic()
        hands = controls.Controls(self.game, self.clock, self.rng)
        play = strategy.Strategy(hands, self.note, self.counts, screenshots=not self.beside)
        return play, checks.Checks(hands, play, self.note, self.counts)

    def run(self):
        try:
            play, check = self.start()
            if not self.beside:
                check.check_frame()
            deadline = self.started + self.seconds
            next_shot = time.monotonic() + SHOT_EVERY
            next_win = time.monotonic() + self.rng.uniform(*WIN_FIRST)
            while time.monotonic() < deadline:
                if time.monotonic() >= next_shot:
                    if not self.beside:
                        check.check_frame()
                    check.check_saved_file()
                    next_shot = time.monotonic() + SHOT_EVERY
                elif time.monotonic() >= next_win:
                    won = play.win()
                    self.counts["wins"] += won
                    self.counts["win attempts"] += 1
                    next_win = time.monotonic() + self.rng.uniform(*(WIN_EVERY if won else WIN_AGAIN))
                else:
                    play.act()
                check.watch_outcome()
            if self.beside:
                check.quit_unseen()
            else:
                check.at_the_end(self.partner.ended if self.partner else None)
        except controls.Ended:
            self.reason = "the game ended during play with status %s" % self.game.process.poll()
            self.failure = self.describe(self.reason)
        except Exception as fault:  # every fault of the run is reported with its steps
            self.reason = traceback.format_exception_only(fault)[-1].split("\n")[0]
            self.failure = self.describe(traceback.format_exc())
        finally:
            self.summary = self.summarise()
            if self.game:
                self.game.close()
            self.ended.set()
            if self.server:
                self.server.stop()
                self.server.log.close()
            if self.partner:  # its game plays in this folder
                self.partner.ended.wait(checks.PARTNER_PATIENCE)
            shutil.rmtree(self.folder, ignore_errors=True)

    def summarise(self):
        """The run in a line: its actions, the games won and lost, the dialogs, the report."""
        actions = sum(n for kind, n in self.counts.items() if kind.startswith("act_"))
        rest = ", ".join("%s %d" % item for item in sorted(self.counts.items())
                         if not item[0].startswith(("act_", "games ")))
        kinds = ", ".join("%s %d" % (kind[len("act_"):], n) for kind, n in sorted(self.counts.items())
                          if kind.startswith("act_"))
        return ("%s: %d actions (%s); games won %d, lost %d; %s; report: %s" %
                (self.name, actions, kinds, self.counts["games won"],
                 self.counts["games lost"], rest, self.reason or "none"))

    def describe(self, what):
        parts = ["%s: %s" % (self.name, what), "last actions:"] + list(self.log)
        if self.game:
            parts.append("stderr:\n" + self.game.stderr()[-6000:])
        return "\n".join(parts)


def chosen_modes():
    wanted = os.environ.get("MINES_RANDOM_MODES")
    if not wanted:
        return model.MODES
    return [mode for mode in model.MODES if model.mode_label(*mode) in wanted.split(",")]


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
        players += [Player((p.w, p.h), seed, seconds, beside=p) for p in players
                    if (p.w, p.h) == SHARED_MODE]
        threads = [threading.Thread(target=p.run, name=p.name) for p in players]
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
                                   "seed %d: no %s dialog at %s" % (seed, kind, player.name))
        self.assertGreater(sum(p.counts["wins"] for p in players), 0,
                           "seed %d: no game was won, so no new-record dialog came up" % seed)


if __name__ == "__main__":
    case.main()
