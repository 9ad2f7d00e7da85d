"""Whole games through the mouse on a board known from the pinned calendar time: a win with
flags, a question mark and a chord, ending in a new record; and a loss."""

import shutil
import tempfile

from rig import case, model, polling
from rig.program import TimeFile

COLS, ROWS, MINES = model.LEVELS[1]
FIRST_SEED = 1000000007
COVERED, BLANK, FLAG, QUESTION = "cell_covered", "cell_open", "cell_flag", "cell_question"
MINE_SHOWN, EXPLODED, WRONG_FLAG = "cell_mine", "cell_exploded", "cell_wrong_flag"
FACE_NORMAL, FACE_PRESSED_CELL, FACE_PRESSED = "face_normal", "face_cell_pressed", "face_pressed"
FACE_LOST, FACE_WON = "face_lost", "face_won"
DIALOG_ABOVE_TEXT = (0, 0, 250, 20)  # the new-record dialog's messages start 22 rows down


def neighbours(c, r):
    for dc, dr in model.NEIGHBOURS:
        if 0 <= c + dc < COLS and 0 <= r + dr < ROWS:
            yield c + dc, r + dr


class Field:
    """What the player should see: the board and, per cell, the picture shown."""

    def __init__(self, seed):
        self.board = model.known_board(seed, COLS, ROWS, MINES)
        self.look = {(c, r): COVERED for c in range(COLS) for r in range(ROWS)}
        self.visited = set()

    def value(self, cell):
        return self.board[cell[0]][cell[1]]

    def cells(self, kind):
        """Cells by content: "mine", "zero" or "number"."""
        fits = {"mine": lambda v: v == model.MINE, "zero": lambda v: v == 0,
                "number": lambda v: 1 <= v <= 8}[kind]
        return [(c, r) for r in range(ROWS) for c in range(COLS) if fits(self.board[c][r])]

    def open(self, c, r):
        """A safe cell opened: a number shows itself, an empty cell floods its region."""
        self.look[(c, r)] = model.NUMBER_PICTURES[self.board[c][r]]
        if self.board[c][r] == 0:
            self.visited.add((c, r))
            for n in neighbours(c, r):
                if self.value(n) == 0 and n not in self.visited:
                    self.open(*n)
                else:
                    self.look[n] = model.NUMBER_PICTURES[self.value(n)]

    def covered_safe(self):
        return [cell for cell, look in sorted(self.look.items())
                if look in (COVERED, QUESTION) and self.value(cell) != model.MINE]


def plan_for(seed):
    """An empty cell to open first, and a number it opens whose mines can all be flagged and
    which keeps a covered safe neighbour to chord open; None if this board has none."""
    field = Field(seed)
    for start in field.cells("zero"):
        trial = Field(seed)
        trial.open(*start)
        for cell in field.cells("number"):
            if trial.look[cell] == COVERED:
                continue
            mines = [n for n in neighbours(*cell) if field.value(n) == model.MINE]
            if any(field.value(n) != model.MINE and trial.look[n] == COVERED
                   for n in neighbours(*cell)):
                return start, cell, mines
    return None


def find_seed():
    seed = FIRST_SEED
    while plan_for(seed) is None:
        seed += 1
    return seed


class Play(case.GameTest):

    def begin(self, seed):
        folder = tempfile.mkdtemp(prefix="mines-time-")
        self.addCleanup(shutil.rmtree, folder, True)
        self.clock = TimeFile(folder, seed)
        self.field = Field(seed)
        game = self.start(time_file=self.clock)
        game.wait_ready()
        game.park()
        return game

    def face_shows(self, game, name):
        return game.shows(name, model.face_x(COLS), model.FACE_Y, part=model.FACE_IN_VIEW)

    def assertField(self, shot):
        for (c, r), look in sorted(self.field.look.items()):
            with self.subTest(cell=(c, r)):
                self.assertShot(shot, look, *model.cell_position(c, r))

    def assertFieldOnScreen(self, game):
        def wrong():
            return [(cell, look) for cell, look in sorted(self.field.look.items())
                    if not game.shows(look, *model.cell_position(*cell))]
        try:
            polling.wait_for(lambda: not wrong(), what="the field on the screen")
        except AssertionError:
            self.fail("cells not showing the object expected: %s" % wrong())

    def open_cell(self, game, c, r):
        """Left click on a covered cell: pressed look and face while held, then its content."""
        game.move(*model.cell_pointer(c, r))
        game.press(1, until=lambda: (game.shows_cell(BLANK, c, r) and
                                      self.face_shows(game, FACE_PRESSED_CELL)))
        self.field.open(c, r)
        after = FACE_NORMAL if self.field.covered_safe() else FACE_WON
        game.release(1, until=lambda: (self.face_shows(game, after) and
                                       game.shows_cell(self.field.look[(c, r)], c, r)))

    def mark_cell(self, game, c, r, look):
        """Right click: the mark cycles covered, flag, question mark, covered."""
        game.move(*model.cell_pointer(c, r))
        game.press(3)
        self.field.look[(c, r)] = look
        game.release(3, until=lambda: game.shows_cell(look, c, r))

    def tick(self, game, seconds):
        """Moves the pinned calendar time on by a second and waits for the clock to count it."""
        self.clock.advance()
        game.wait_number(seconds, model.clock_x(COLS))

    def test_a_won_game_with_flags_a_question_mark_and_a_chord_sets_a_record(self):
        seed = find_seed()
        start, number, mines = plan_for(seed)
        game = self.begin(seed)
        self.open_cell(game, *start)
        self.tick(game, 1)

        other = next(m for m in self.field.cells("mine") if m not in mines)
        for look in (FLAG, QUESTION, COVERED):
            self.mark_cell(game, *other, look)
        for mine in mines:
            self.mark_cell(game, *mine, FLAG)
        game.wait_number(MINES - len(mines), 5)
        self.tick(game, 2)

        # Chord: left held, right added; the covered neighbours show pressed, the flags stay.
        covered = [n for n in neighbours(*number) if self.field.look[n] == COVERED]
        game.move(*model.cell_pointer(*number))
        game.press(1)
        game.press(3, until=lambda: all(game.shows_cell(BLANK, *n) for n in covered))
        self.assertTrue(all(game.shows_cell(FLAG, *m) for m in mines))
        for n in covered:
            self.field.open(*n)
        game.release(1)
        game.release(3, until=lambda: all(game.shows_cell(self.field.look[n], *n)
                                          for n in covered))
        self.tick(game, 3)

        while self.field.covered_safe():
            self.open_cell(game, *self.field.covered_safe()[0])

        # The dialog reads C as a letter, so the screen is read from the X server meanwhile.
        dialog_x, dialog_y = model.dialog_origin("record", game.screen_w, game.screen_h)
        game.wait_shows("record_dialog", dialog_x, dialog_y, part=DIALOG_ABOVE_TEXT)
        game.park(settle=False)
        game.wait_shows("ok_up", dialog_x + 5, dialog_y + 79)
        self.assertTrue(self.face_shows(game, FACE_WON))
        self.assertTrue(game.shows_number(3, model.clock_x(COLS)))
        self.assertTrue(game.shows_number(MINES - len(mines), 5))
        self.assertFieldOnScreen(game)

        self.clock.advance()  # the clock has stopped: this second is not counted
        game.type_into("zed42", dialog_x + 17, dialog_y + 61, 8 * 10, 8)
        game.hold_key("Return", until=lambda: "zed42" in self.read_cfg(),
                      what="the record in game.cfg")
        game.park()
        shot = game.screenshot()
        self.assertNumber(shot, 3, model.clock_x(COLS))
        self.assertShot(shot, FACE_WON, model.face_x(COLS), model.FACE_Y)
        self.assertColour(shot, dialog_x, dialog_y, dialog_x + 249, dialog_y + 99, 0)
        self.assertField(shot)
        self.assertEqual(self.read_cfg().splitlines()[6:8], ["3  ", "zed42     "])
        self.quit(game)
        self.assertEqual(self.read_cfg().splitlines()[6:8], ["3  ", "zed42     "])

    def test_a_lost_game_shows_the_mines_and_stops_the_board_until_the_face_is_pressed(self):
        seed = find_seed()
        start, _, _ = plan_for(seed)
        game = self.begin(seed)
        self.open_cell(game, *start)
        self.tick(game, 1)
        self.tick(game, 2)

        flagged, questioned, exploding = [m for m in self.field.cells("mine")][:3]
        wrong = self.field.covered_safe()[0]
        self.mark_cell(game, *wrong, FLAG)
        self.mark_cell(game, *flagged, FLAG)
        self.mark_cell(game, *questioned, FLAG)
        self.mark_cell(game, *questioned, QUESTION)

        game.move(*model.cell_pointer(*exploding))
        game.press(1, until=lambda: game.shows_cell(BLANK, *exploding))
        for mine in self.field.cells("mine"):
            if self.field.look[mine] != FLAG:
                self.field.look[mine] = MINE_SHOWN
        self.field.look[exploding] = EXPLODED
        self.field.look[wrong] = WRONG_FLAG
        game.release(1, until=lambda: self.face_shows(game, FACE_LOST))
        game.park()
        lost = game.screenshot()
        self.assertField(lost)
        self.assertShot(lost, FACE_LOST, model.face_x(COLS), model.FACE_Y)
        self.assertNumber(lost, 0, model.clock_x(COLS))
        self.assertNumber(lost, MINES - 1, 5)  # the wrong flag is no flag any more

        # The board no longer reacts to either button.
        for button in (1, 3):
            game.move(*model.cell_pointer(*self.field.covered_safe()[0]))
            game.press(button)
            game.release(button)
            game.park()
            self.assertEqual(game.screenshot().pixels, lost.pixels)

        game.move(model.face_x(COLS) + 30, model.FACE_Y + 30)
        game.press(1, until=lambda: self.face_shows(game, FACE_PRESSED))
        game.release(1, until=lambda: self.face_shows(game, FACE_NORMAL))
        game.park()
        shot = game.screenshot()
        self.field = Field(seed)
        self.assertField(shot)
        self.assertNumber(shot, MINES, 5)
        self.assertNumber(shot, 0, model.clock_x(COLS))
        self.quit(game)


if __name__ == "__main__":
    case.main()
