"""An idle game on the X screen: a click however short is seen, a held button keeps showing,
the screen stays as it was while the clock goes on counting, and a mode set again is repainted."""

import time

from rig import case, model, polling, program, xlib
from test_menu import MenuTest

PINNED = 1000000007
COLS, ROWS, MINES = model.LEVELS[1]
COVERED, PRESSED, FLAG = "cell_covered", "cell_open", "cell_flag"
HOLDS = (0.010, 0.0)  # seconds between press and release: 10 ms, and both in one go
HELD = 0.3  # seconds a button is held still, some ten ticks
LEFT_AFTER = 0.02  # seconds from a release to the pointer's next move
IDLE_MINUTE = 60
CLOCK = (model.clock_x(COLS), model.LED_Y, 3 * model.LED_DIGIT_W, 20)


def number_cells():
    board = model.known_board(PINNED, COLS, ROWS, MINES)
    return [(c, r, model.NUMBER_PICTURES[board[c][r]])
            for r in range(ROWS) for c in range(COLS) if 1 <= board[c][r] <= 8]


class IdleTest(MenuTest):

    def start_pinned(self, w=model.FIRST_MODE[0], h=model.FIRST_MODE[1], **options):
        """The beginner field of the pinned calendar time, in the mode given."""
        self.clock = program.TimeFile(self.workdir, PINNED)
        game = self.start(cfg="%-4d\n%-4d\n" % (w, h), time_file=self.clock, **options)
        game.screen_w, game.screen_h = w, h
        game.wait_ready()
        self.buttons = xlib.Input(game.server)  # events sent at once, for a hold time of our own
        return game

    def click(self, game, c, r, hold):
        """A left click over the cell, held for `hold` seconds."""
        game.move(*model.cell_pointer(c, r))
        polling.wait_for(lambda: game.shows_cell(COVERED, c, r),
                         what="cell (%d, %d) covered" % (c, r))
        self.buttons.button(1, True)
        if hold:
            time.sleep(hold)
        self.buttons.button(1, False)

    def grab_mode(self, game):
        """The X screen's pixels of the whole mode, as rows of raw bytes."""
        ox, oy = game.origin()
        raw, stride = game.server.grab_raw(ox, oy, game.screen_w, game.screen_h)
        return [raw[y * stride:y * stride + 4 * game.screen_w] for y in range(game.screen_h)]


class ShortClicks(IdleTest):

    def test_a_click_of_10_ms_or_less_opens_its_cell_at_each_resolution(self):
        cells = number_cells()
        for w, h in model.MODES:
            with self.subTest(mode="%dx%d" % (w, h)):
                game = self.start_pinned(w, h)
                try:
                    for hold, (c, r, opened) in zip(HOLDS, cells):
                        self.click(game, c, r, hold)
                        polling.wait_for(lambda: game.shows_cell(opened, c, r),
                                         what="cell (%d, %d) opened by a %.0f ms click" %
                                         (c, r, hold * 1000))
                    self.quit(game)
                finally:
                    game.kill()  # a full-screen game left behind would take the next one's input

    def test_a_dialog_button_acts_where_it_was_released_though_the_pointer_leaves_soon_after(self):
        game = self.start_pinned()
        picture, _, _ = model.DIALOGS["times"]
        x, y = model.dialog_origin("times", game.screen_w, game.screen_h)
        shown = lambda: game.shows(picture, x, y, part=(0, 0, 40, 5))
        for hold in HOLDS:
            self.open_menu(game)
            self.click_row(game, "best times", until=shown, what="the best-times dialog")
            game.move(x + 223, y + 129)  # on its accept button
            self.buttons.button(1, True)
            if hold:
                time.sleep(hold)
            self.buttons.button(1, False)
            time.sleep(LEFT_AFTER)
            game.park(settle=False)
            polling.wait_for(lambda: not shown(),
                             what="the dialog closed by a %.0f ms click" % (hold * 1000))
        self.quit(game)

    def test_a_held_button_keeps_its_cell_pressed_until_released(self):
        game = self.start_pinned()
        c, r, opened = number_cells()[0]
        game.move(*model.cell_pointer(c, r))
        self.buttons.button(1, True)
        pressed = (lambda: game.shows_cell(PRESSED, c, r) and
                   game.shows("face_cell_pressed", model.face_x(COLS), model.FACE_Y))
        polling.wait_for(pressed, what="the pressed cell and face")
        time.sleep(HELD)
        self.assertTrue(pressed(), "the pressed cell went away while the button was held")
        self.buttons.button(1, False)
        polling.wait_for(lambda: game.shows_cell(opened, c, r), what="the opened cell")
        self.quit(game)


class IdleScreen(IdleTest):

    def test_an_idle_minute_changes_nothing_on_the_screen_but_the_counting_clock(self):
        game = self.start_pinned()
        c, r, opened = number_cells()[0]
        self.click(game, c, r, 0.05)
        polling.wait_for(lambda: game.shows_cell(opened, c, r), what="the opened cell")
        game.park()
        game.wait_number(0, model.clock_x(COLS))
        before = self.grab_mode(game)

        # Each calendar second of the minute is counted, while nothing else happens.
        for second in range(1, IDLE_MINUTE + 1):
            self.clock.advance()
            game.wait_number(second, model.clock_x(COLS))
        after = self.grab_mode(game)

        x, y, w, h = CLOCK
        for row, (was, now) in enumerate(zip(before, after)):
            if y <= row < y + h:
                was, now = was[:4 * x] + was[4 * (x + w):], now[:4 * x] + now[4 * (x + w):]
            self.assertEqual(was, now, "row %d of the screen changed while idle" % row)
        self.quit(game)

    def test_a_mode_set_again_after_a_refusal_is_repainted_whole(self):
        game = self.start_pinned(shim={"MINES_SHIM_REFUSE_MODE": "1024x768"})
        self.choose_refused_mode(game)
        game.park()
        # No input: the new screen gets the unchanged picture at the next ticks.
        polling.wait_for(lambda: (game.shows_cell(FLAG, 0, 0) and game.shows("menu_bar", 0, 0)
                                  and game.shows_cell(COVERED, COLS - 1, ROWS - 1)),
                         what="the field on the new screen")
        self.quit(game)


if __name__ == "__main__":
    case.main()
