"""Logout and shutdown: SIGTERM and SIGHUP end the game as ESC and the end of the main loop do,
from the field, an open menu and every dialog: game.cfg is saved and the status is 0."""

import os
import shutil
import signal
import tempfile

import test_menu
import test_play
from rig import case, model
from rig.program import TimeFile

# A calendar time whose beginner board is won by one click on this cell, which opens all.
ONE_CLICK_SEED, ONE_CLICK_CELL = 1000023447, (2, 0)
INTERMEDIATE_CFG = "800 \n600 \n16\n16\n40 \n2\n" + test_menu.FIRST_RUN
FIRST_RUN_CFG = "800 \n600 \n8 \n8 \n10 \n1\n" + test_menu.FIRST_RUN
DIALOG_TOPS = {"custom": (0, 0, 128, 7), "times": (0, 0, 320, 30), "record": (0, 0, 250, 20)}


class EndSignals(test_menu.MenuTest):

    def dialog_shown(self, game, kind):
        name = model.DIALOGS[kind][0]
        return game.shows(name, *model.dialog_origin(kind, 800, 600), part=DIALOG_TOPS[kind])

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

    def test_sigterm_and_sighup_save_and_end_from_every_screen(self):
        cases = [("the field", signal.SIGTERM, None), ("the field", signal.SIGHUP, None),
                 ("an open menu", signal.SIGHUP, self.open_menu),
                 ("the custom dialog", signal.SIGTERM, self.open_custom_dialog),
                 ("the best times", signal.SIGHUP, self.open_best_times),
                 ("the new-record dialog", signal.SIGTERM, self.win_a_record)]
        clock_folder = tempfile.mkdtemp(prefix="mines-time-")
        self.addCleanup(shutil.rmtree, clock_folder, True)
        for i, (place, number, reach) in enumerate(cases):
            with self.subTest(place=place, signal=number.name):
                workdir = os.path.join(self.workdir, str(i))
                os.mkdir(workdir)
                record = reach == self.win_a_record
                clock = TimeFile(clock_folder, ONE_CLICK_SEED) if record else None
                game = self.start(workdir=workdir, time_file=clock)
                game.wait_ready()
                if not record:
                    self.choose_intermediate(game)
                if reach:
                    reach(game)
                if os.path.exists(game.path("screen.bmp")):
                    os.remove(game.path("screen.bmp"))
                game.process.send_signal(number)
                self.finish(game, 0)
                self.assertNotIn("Shutting down", game.stdout() + game.stderr())
                # The record's name was never accepted, so the record is not kept.
                with open(game.path("game.cfg")) as f:
                    self.assertEqual(f.read(), FIRST_RUN_CFG if record else INTERMEDIATE_CFG)
                self.assertEqual(os.listdir(workdir), ["game.cfg"])


if __name__ == "__main__":
    case.main()
