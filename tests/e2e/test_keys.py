"""Quick taps of the keys the dialogs test as they read a key: ESC closes the new-record dialog,
Delete takes a name's first character and Enter accepts it, and Delete takes the first digit in
the custom field dialog, however short the tap. Allegro hands X events over in batches, so a
press and its release often arrive together."""

import os
import time

import test_shutdown
from rig import case, model, polling, xlib
from rig.program import TimeFile
from test_menu import FIRST_RUN, MenuTest

TAPS = (0.001, 0.010)  # seconds from a key's press to its release
SEED, CELL = test_shutdown.ONE_CLICK_SEED, test_shutdown.ONE_CLICK_CELL
NAME = (17, 61, 8 * 10, 8)  # the typed name in the new-record dialog
ROWS_TEXT = (64, 9, 16, 8)  # the rows field of the custom field dialog
CUSTOM_OK = (56, 117)  # on the custom dialog's accept button
FIELD_COLS, FIELD_MINES = 7, 1  # what the custom dialog's empty columns and mines fields give


def tap_name(hold):
    return "a %.0f ms tap" % (hold * 1000)


class QuickKeys(MenuTest):

    def tap(self, game, name, hold):
        keys = xlib.Input(game.server)
        keys.key(name, True)
        time.sleep(hold)
        keys.key(name, False)

    def tap_changes(self, game, name, hold, area, what):
        """Taps the key once and waits until the area (x, y, w, h) of the mode changes."""
        ox, oy = game.origin()
        x, y, w, h = area
        grab = lambda: game.server.grab(ox + x, oy + y, w, h)
        before = grab()
        self.tap(game, name, hold)
        polling.wait_for(lambda: grab() != before, what="%s by %s" % (what, tap_name(hold)))

    def dialog_top_shown(self, game, kind):
        picture, _, _ = model.DIALOGS[kind]
        return game.shows(picture, *model.dialog_origin(kind, game.screen_w, game.screen_h),
                          part=test_shutdown.DIALOG_TOPS[kind])

    def cfg_of(self, game):
        try:
            with open(game.path("game.cfg")) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def test_quick_taps_close_edit_and_accept_the_new_record_dialog(self):
        for i, hold in enumerate(TAPS):
            with self.subTest(tap=tap_name(hold)):
                workdir = os.path.join(self.workdir, str(i))
                os.mkdir(workdir)
                game = self.start(workdir=workdir, time_file=TimeFile(workdir, SEED))
                try:
                    self.record_round(game, hold)
                finally:
                    game.kill()  # a full-screen game left behind would take the next one's input

    def record_round(self, game, hold):
        """A won game: ESC closes its dialog; opened again, Delete edits the name, Enter accepts."""
        x, y = model.dialog_origin("record", game.screen_w, game.screen_h)
        name = (x + NAME[0], y + NAME[1], NAME[2], NAME[3])
        game.wait_ready()
        game.move(*model.cell_pointer(*CELL))
        game.press(1)
        game.release(1, until=lambda: self.dialog_top_shown(game, "record"),
                     what="the new-record dialog")
        game.park(settle=False)
        game.wait_shows("ok_up", x + 5, y + 79)

        # Only once the dialog is closed does the menu bar answer the mouse.
        self.tap(game, "Escape", hold)
        self.open_menu(game)
        # Closing the menu redraws the won field, which opens the dialog again. The dialog takes C
        # as a letter, so no screenshot is awaited while it is open.
        game.move(700, 500)
        game.press(1, until=lambda: not self.menu_shown(game), what="the menu closed")
        game.release(1, until=lambda: True)
        game.park(settle=False)
        game.type_into("abc", *name)

        self.tap_changes(game, "Delete", hold, name, "the name's first character taken")
        self.tap(game, "Return", hold)
        polling.wait_for(lambda: self.cfg_of(game).splitlines()[6:8] == ["0  ", "bc        "],
                         what="the record of bc stored by %s of Enter" % tap_name(hold))
        self.quit(game)

    def test_a_quick_delete_takes_the_first_digit_in_the_custom_field_dialog(self):
        game = self.start()
        x, y = model.dialog_origin("custom", game.screen_w, game.screen_h)
        rows_text = (x + ROWS_TEXT[0], y + ROWS_TEXT[1], ROWS_TEXT[2], ROWS_TEXT[3])
        game.wait_ready()
        # Each round leaves more rows than the one before, so its field is told from the last.
        for hold, typed, rows in zip(TAPS, ("11", "12"), (10, 20)):
            with self.subTest(tap=tap_name(hold)):
                self.open_menu(game)
                self.click_row(game, "custom", until=lambda: self.dialog_top_shown(game, "custom"),
                               what="the custom field dialog")
                game.park(settle=False)
                game.wait_shows("ok_up", x + 10, y + 100)
                game.type_into(typed, *rows_text)
                self.tap_changes(game, "Delete", hold, rows_text, "the first digit taken")
                # Typed after the Delete, a digit fits again: a field of two digits takes no third.
                game.type_into("0", *rows_text)
                game.move(x + CUSTOM_OK[0], y + CUSTOM_OK[1])
                game.press(1, until=lambda: game.shows("ok_down", x + 10, y + 100,
                                                       part=(0, 0, 45, 16)))
                game.release(1)
                self.wait_field(game, FIELD_COLS, rows)
                game.park()
                shot = game.screenshot()
                self.assertNewField(shot, FIELD_COLS, rows, FIELD_MINES)
                below = model.window_bottom(rows) + 1
                self.assertColour(shot, 0, below, model.window_right(FIELD_COLS), below, 0)
        self.quit(game)
        self.assertEqual(self.read_cfg(), "800 \n600 \n7 \n20\n1  \n0\n" + FIRST_RUN)


if __name__ == "__main__":
    case.main()
