"""Logout and shutdown: SIGTERM and SIGHUP end the game as ESC and the end of the main loop do,
from the field, an open menu and every dialog: game.cfg is saved, with a record being typed, and
the status is 0. A resolution switch that leaves nothing to show ends the game with its message,
saved all the same."""

import os
import shutil
import signal
import tempfile

import test_menu
import test_play
import test_startup
from rig import case, model
from rig.program import TimeFile

# A calendar time whose beginner board is won by one click on this cell, which opens all.
ONE_CLICK_SEED, ONE_CLICK_CELL = 1000023447, (2, 0)
INTERMEDIATE_CFG = "800 \n600 \n16\n16\n40 \n2\n" + test_menu.FIRST_RUN


def record_cfg(holder):
    """The first run's file with the one-click win's beginner record, held by `holder`."""
    return ("800 \n600 \n8 \n8 \n10 \n1\n0  \n%-10s\n" % holder
            + "999\nAnonymous \n999\nAnonymous \n")

DIALOG_TOPS = {"custom": (0, 0, 128, 7), "times": (0, 0, 320, 30), "record": (0, 0, 250, 20)}


class EndTest(test_menu.MenuTest):
    """The places where an end is asked for, reached, and the game.cfg that ESC leaves there."""

    def dialog_shown(self, game, kind):
        name = model.DIALOGS[kind][0]
        return game.shows(name, *model.dialog_origin(kind, game.screen_w, game.screen_h),
                          part=DIALOG_TOPS[kind])

    def choose_intermediate(self, game):
        self.open_menu(game)
        self.click_row(game, model.LEVEL_ROWS[2])
        self.wait_field(game, 16, 16)
        game.park()

    def open_custom_dialog(self, game):
        self.open_menu(game)
        self.click_row(game, "custom", until=lambda: self.dialog_shown(game, "custom"),
                       what="the custom field dialog")

    def open_best_times(self, game):
        self.open_menu(game)
        self.click_row(game, "best times", until=lambda: self.dialog_shown(game, "times"),
                       what="the best-times dialog")

    def win_a_record(self, game):
        field = test_play.Field(ONE_CLICK_SEED)
        field.open(*ONE_CLICK_CELL)
        self.assertEqual(field.covered_safe(), [], "the pinned board is not won by one click")
        game.move(*model.cell_pointer(*ONE_CLICK_CELL))
        game.press(1)
        game.release(1, until=lambda: self.dialog_shown(game, "record"),
                     what="the new-record dialog")

    def win_and_type(self, typed):
        """The new-record dialog reached, and `typed` typed into it."""
        def reach(game):
            self.win_a_record(game)
            x, y = model.dialog_origin("record", game.screen_w, game.screen_h)
            game.type_into(typed, x + 17, y + 61, 8 * 10, 8)
        return reach

    def start_at(self, place, workdir, holder, start=None):
        """The game started in `workdir` (by `start`, else on the module's X server) and brought
        to `place` (a method above, or None for the field). With a record's holder to be, the
        board is the one a click wins; else the intermediate level is chosen first, so game.cfg
        differs from the first run's."""
        clock = None
        if holder:
            clock_folder = tempfile.mkdtemp(prefix="mines-time-")
            self.addCleanup(shutil.rmtree, clock_folder, True)
            clock = TimeFile(clock_folder, ONE_CLICK_SEED)
        game = (start or self.start)(workdir=workdir, time_file=clock)
        game.wait_ready()
        if not holder:
            self.choose_intermediate(game)
        if place:
            place(game)
        if os.path.exists(game.path("screen.bmp")):
            os.remove(game.path("screen.bmp"))
        return game

    def assertSaved(self, game, holder):
        """game.cfg as ESC would have left it where start_at brought the game, and nothing else
        in its folder."""
        with open(game.path("game.cfg")) as f:
            self.assertEqual(f.read(), record_cfg(holder) if holder else INTERMEDIATE_CFG)
        self.assertEqual(os.listdir(game.workdir), ["game.cfg"])


class EndSignals(EndTest):

    def test_sigterm_and_sighup_save_and_end_from_every_screen(self):
        # A record being typed is kept: under the name typed so far, or the neutral one.
        cases = [("the field", signal.SIGTERM, None, None), ("the field", signal.SIGHUP, None, None),
                 ("an open menu", signal.SIGHUP, self.open_menu, None),
                 ("the custom dialog", signal.SIGTERM, self.open_custom_dialog, None),
                 ("the best times", signal.SIGHUP, self.open_best_times, None),
                 ("the new-record dialog", signal.SIGTERM, self.win_and_type("Sig"), "Sig"),
                 ("the new-record dialog", signal.SIGHUP, self.win_a_record, "Anonymous")]
        for i, (place, number, reach, holder) in enumerate(cases):
            with self.subTest(place=place, signal=number.name):
                workdir = os.path.join(self.workdir, str(i))
                os.mkdir(workdir)
                game = self.start_at(reach, workdir, holder)
                game.process.send_signal(number)
                self.finish(game, 0)
                self.assertNotIn("Shutting down", game.stdout() + game.stderr())
                self.assertSaved(game, holder)

    def test_a_switch_whose_way_back_is_refused_too_saves_before_its_message(self):
        game = self.start(shim={"MINES_SHIM_REFUSE_MODE": "1024x768",
                                "MINES_SHIM_REFUSE_AGAIN": "800x600"})
        game.wait_ready()
        self.choose_intermediate(game)
        self.open_menu(game)
        self.click_row(game, model.MODE_ROWS[1024], until=game.ended, what="the end of the game")
        self.finish(game, 1)
        message = "Unable to set any graphic mode\n%s\n" % test_startup.REFUSAL
        # The shutdown, which leaves Allegro, is for the normal end only: the message still shows.
        self.assertEqual(test_startup.log_lines(game), [
            "set_gfx_mode 800x600 -> 0", "set_gfx_mode 1024x768 -> -1",
            "set_gfx_mode 800x600 -> -1", "set_gfx_mode text -> 0", "xmessage " + message])
        self.assertEqual(game.stderr(), message)
        self.assertEqual(self.read_cfg(), INTERMEDIATE_CFG)


if __name__ == "__main__":
    case.main()
