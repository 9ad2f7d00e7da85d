"""What the random player does next: random pointer gestures on the board, the face, the menus
and the dialogs, keys, and now and then a deliberately won game for the new-record dialog."""

import threading

from random_play import controls
from random_play.controls import LEFT, MIDDLE, RIGHT
from rig import model

FACE_NORMAL, FACE_LOST, FACE_WON = "face_normal", "face_lost", "face_won"
COVERED, FLAG = "cell_covered", "cell_flag"

# Game menu rows that may be chosen, as hit rectangles; the weights make dialogs come up often.
GAME_ROW_WEIGHTS = {"new": 8, "beginner": 6, "intermediate": 6, "expert": 6, "custom": 30,
                    "best times": 24, None: 10}
GAME_ROWS = {row: model.GAME_MENU_ROWS[row] for row in GAME_ROW_WEIGHTS if row}
NO_ROW = [(0, 30, 89, 31), (91, 20, 200, 80),  # inside or beside the box
          (0, model.GAME_MENU_FOOT - 6, 89, model.GAME_MENU_FOOT)]
WIN_PASSES = 4  # over the safe cells, clicking those a busy game missed
HINT_ACTIONS = 25  # actions that favour a dialog after a menu choice has opened it

_board_lock = threading.Lock()  # known_board seeds the process's one C generator


class Strategy:
    """The choice of actions for one game: weighted random ones, the dialog that a menu choice
    has just opened favoured, and the winning of a beginner game on a known board."""

    def __init__(self, controls, note, counts, screenshots=True):
        self.controls = controls
        self.screenshots = screenshots  # False: C, which writes screen.bmp, is never pressed
        self.game = controls.game
        self.rng = controls.rng
        self.w, self.h = controls.w, controls.h
        self.note = note
        self.counts = counts
        self.field = (8, 8)  # columns and rows, as the last whole window showed them
        self.hint, self.hint_left = None, 0

    # --- places

    def cell_box(self, c, r):
        return 6 + 20 * c, 52 + 20 * r, 25 + 20 * c, 71 + 20 * r

    def random_cell_box(self, cols, rows):
        return self.cell_box(self.rng.randrange(cols), self.rng.randrange(rows))

    def face_box(self, cols):
        x = model.face_x(cols)
        return x, 20, x + 30, 49

    def face_shows(self, name, cols):
        return self.game.shows(name, model.face_x(cols), model.FACE_Y, part=model.FACE_IN_VIEW)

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
        self.controls.move_into(self.cell_box(c, r))
        kind = self.rng.choices(["left", "right", "middle", "chord"], [45, 30, 10, 15])[0]
        self.note("board %s at cell %d,%d" % (kind, c, r))
        if kind != "chord":
            button = {"left": LEFT, "right": RIGHT, "middle": MIDDLE}[kind]
            self.controls.down(button)
            self.controls.pause(0.01, 0.1)
            if self.rng.random() < 0.15:
                self.controls.move_into(self.cell_box(c + self.rng.choice([-1, 1]), r))
                self.controls.pause(0.01, 0.05)
            self.controls.up(button)
        else:
            first, second = self.rng.sample([LEFT, RIGHT], 2)
            self.controls.down(first)
            self.controls.pause(0.0, 0.04)
            self.controls.down(second)
            self.controls.pause(0.02, 0.1)
            if self.rng.random() < 0.3:
                self.controls.move_into(self.cell_box(c, r + self.rng.choice([-1, 1])))
                self.controls.pause(0.01, 0.05)
            for button in self.rng.sample([LEFT, RIGHT], 2):
                self.controls.up(button)
                self.controls.pause(0.0, 0.04)

    def act_drag(self):
        cols, rows = self.field
        button = self.rng.choices([LEFT, RIGHT, MIDDLE], [70, 20, 10])[0]
        self.controls.move_into(self.random_cell_box(cols, rows))
        self.note("drag with button %d from %s" % (button, self.controls.pointer))
        self.controls.down(button)
        for _ in range(self.rng.randint(2, 6)):
            self.controls.pause(0.01, 0.05)
            where = self.rng.random()
            if where < 0.6:
                self.controls.move_into(self.random_cell_box(cols, rows))
            elif where < 0.8:
                self.controls.move_into(self.face_box(cols))
            else:
                self.controls.move(self.rng.randrange(self.w), self.rng.randrange(self.h))
        self.controls.pause(0.01, 0.05)
        self.controls.up(button)

    def act_face(self):
        self.controls.move_into(self.face_box(self.field[0]))
        self.note("face press at %s" % (self.controls.pointer,))
        self.controls.down(LEFT)
        self.controls.pause(0.02, 0.1)
        if self.rng.random() < 0.25:
            # Dragged off the face.
            self.controls.move(self.controls.pointer[0], self.rng.randint(55, 120))
            self.controls.pause(0.02, 0.06)
            if self.rng.random() < 0.5:
                self.controls.move_into(self.face_box(self.field[0]))
                self.controls.pause(0.02, 0.06)
        if self.rng.random() < 0.1:
            self.controls.click(RIGHT)  # another button joining ends the hold on the face
        self.controls.up(LEFT)

    def choose_game_row(self):
        rows = list(GAME_ROW_WEIGHTS)
        return self.rng.choices(rows, [GAME_ROW_WEIGHTS[r] for r in rows])[0]

    def chosen(self, row):
        """Where the pointer goes to choose `row` (None: a place on no row) and what it opens."""
        if row is None:
            self.controls.move_into(self.rng.choice(NO_ROW))
            return None
        self.controls.move_into(GAME_ROWS[row])
        return {"custom": "custom", "best times": "times"}.get(row)

    def act_menu(self):
        style = self.rng.choices(["drag", "click", "hover", "across", "second"],
                                 [40, 25, 10, 10, 15])[0]
        row = self.choose_game_row()
        self.note("menu %s, game row %s" % (style, row))
        opens = None
        if style in ("drag", "click", "across"):
            self.controls.move_into(model.GAME_TITLE)
            self.controls.pause(0.02, 0.08)
            self.controls.down(LEFT)
            self.controls.pause(0.03, 0.1)
            if style == "drag":
                opens = self.chosen(row)
                self.controls.pause(0.03, 0.1)
                self.controls.up(LEFT)
            elif style == "click":
                self.controls.up(LEFT)  # released on the title: the menu stays open
                for _ in range(self.rng.randint(0, 3)):
                    self.controls.pause(0.02, 0.08)
                    self.controls.move_into(self.rng.choice(list(GAME_ROWS.values())))
                self.controls.pause(0.02, 0.08)
                ending = self.rng.choices(["row", "outside", "title"], [70, 15, 15])[0]
                if ending == "row":
                    opens = self.chosen(row)
                elif ending == "outside":
                    self.controls.move(self.rng.randint(100, self.w - 1),
                                       self.rng.randint(60, self.h - 1))
                else:
                    self.controls.move_into(model.GAME_TITLE)
                self.controls.pause(0.01, 0.04)
                self.controls.click()
            else:
                # The game menu closes, the second one opens.
                self.controls.move_into(model.SECOND_TITLE)
                self.controls.pause(0.03, 0.1)
                self.controls.move_into(self.rng.choice(list(model.SECOND_MENU_ROWS.values())))
                self.controls.pause(0.03, 0.1)
                self.controls.up(LEFT)
        elif style == "hover":
            self.controls.move_into(self.rng.choice([model.GAME_TITLE, model.SECOND_TITLE]))
            self.controls.pause(0.05, 0.3)
            self.controls.move(self.rng.randrange(self.w), self.rng.randint(16, self.h - 1))
        else:
            drag = self.rng.random() < 0.5
            self.controls.move_into(model.SECOND_TITLE)
            self.controls.pause(0.02, 0.08)
            self.controls.down(LEFT)
            self.controls.pause(0.03, 0.1)
            if not drag:
                self.controls.up(LEFT)  # click mode
            self.controls.pause(0.02, 0.08)
            self.controls.move_into(self.rng.choice(list(model.SECOND_MENU_ROWS.values())))
            self.controls.pause(0.02, 0.08)
            if drag:
                self.controls.up(LEFT)
            else:
                self.controls.click()
        if opens:
            self.hint, self.hint_left = opens, HINT_ACTIONS
            self.controls.pause(0.1)
            if self.dialog_at() == opens:
                self.counts[opens + " dialogs"] += 1

    def act_dialog(self):
        boxes = self.dialog_boxes()
        kind = self.hint if self.hint else self.rng.choice(list(boxes))
        name, box = self.rng.choice(boxes[kind])
        self.controls.move_into(box)
        self.note("dialog button %s" % name)
        self.controls.down(LEFT)
        self.controls.pause(0.02, 0.1)
        if self.rng.random() < 0.15:
            x, y = self.controls.pointer
            self.controls.move(x + self.rng.choice([-60, 60]), y)  # let go elsewhere
            self.controls.pause(0.01, 0.04)
        self.controls.up(LEFT)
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
            pool = [(digits, 25), (letters, 25), ("D", 10), ("E", 10), ("misc", 15)]
            if self.screenshots:
                pool.append(("c", 15))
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
        self.controls.tap(key, hold)

    def act_move(self):
        self.controls.move(self.rng.randrange(self.w), self.rng.randrange(self.h))
        self.note("move to %s" % (self.controls.pointer,))

    def act_anywhere(self):
        self.controls.move(self.rng.randrange(self.w), self.rng.randrange(self.h))
        button = self.rng.choices([LEFT, RIGHT, MIDDLE], [60, 25, 15])[0]
        self.note("click %d at %s" % (button, self.controls.pointer))
        self.controls.click(button)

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
        self.controls.pause(0.003, 0.01)

    # --- a won game, for the new-record dialog

    def choose(self, row):
        """Chooses a game menu row by press, drag and release."""
        self.controls.move_into(model.GAME_TITLE)
        self.controls.pause(0.05)
        self.controls.down(LEFT)
        self.controls.pause(0.1)
        self.controls.move_into(GAME_ROWS[row])
        self.controls.pause(0.1)
        self.controls.up(LEFT)
        self.controls.pause(0.3)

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
            self.controls.click_in(self.place("times", "times reset"))
            self.controls.pause(0.1)
            self.controls.click_in(self.place("times", "times accept"))
            self.controls.pause(0.2)
            # A won field still on the screen now beats the reset record: its new-record
            # dialog comes up with the redraw.
            if self.dialog_at() == "record":
                self.close_everything()
        self.choose("beginner")
        self.controls.park()  # off the face, to see it
        self.controls.pause(0.1)
        cols, rows, mines = model.LEVELS[1]
        cells = [(c, r) for r in range(rows) for c in range(cols)]
        face = self.face_box(cols)
        if not any(self.face_shows(f, cols) for f in (FACE_NORMAL, FACE_LOST, FACE_WON)):
            self.note("win: no beginner field")
            return False
        if self.face_shows(FACE_NORMAL, cols):
            # A flag that only a new game clears shows that the face press below started one.
            covered = [(c, r) for c, r in cells if self.game.shows_cell(COVERED, c, r)
                       and not controls.unsafe(*model.cell_pointer(c, r))]
            if not covered:
                self.note("win: no covered cell to flag")
                return False
            self.controls.move(*model.cell_pointer(*covered[-1]))
            self.controls.click(RIGHT, hold=(0.1,))
            self.controls.pause(0.2)
            if not self.game.shows_cell(FLAG, *covered[-1]):
                self.note("win: no flag on the old field")
                return False
        seed = self.controls.clock.now + 1
        self.controls.set_clock(seed)
        self.controls.move_into(face)
        self.controls.click(hold=(0.1,))
        # The face acts only if the pointer is still on it when the game looks.
        self.controls.pause(0.2)
        self.controls.park()
        self.controls.pause(0.3)
        # A fresh field with the face in view: no drop-down and no dialog is open, so the
        # cells on the unsafe menu rows may be clicked too.
        if not (self.face_shows(FACE_NORMAL, cols) and
                all(self.game.shows_cell(COVERED, c, r) for c, r in cells)):
            self.note("win: no new game")
            return False
        with _board_lock:
            board = model.known_board(seed, cols, rows, mines)
        safe = [(c, r) for c, r in cells if board[c][r] != model.MINE]
        self.rng.shuffle(safe)
        self.controls.menus_closed = True
        try:
            for _ in range(WIN_PASSES):
                for c, r in safe:
                    if not self.game.shows_cell(model.NUMBER_PICTURES[board[c][r]], c, r):
                        self.controls.move(*model.cell_pointer(c, r))  # leaves the cell in view
                        self.controls.pause(0.01)
                        self.controls.click(hold=(0.03,))  # held long enough for a busy machine
                self.controls.pause(0.2)
                if self.face_shows(FACE_LOST, cols):
                    self.note("win: lost instead, on the board of time %d" % seed)
                    return False
                if self.dialog_at() == "record":
                    self.note("win: the new-record dialog")
                    self.hint, self.hint_left = "record", HINT_ACTIONS
                    return True
        finally:
            self.controls.menus_closed = False
        self.note("win: the field did not clear")
        return False

    # --- the end

    def close_everything(self):
        """Closes whatever may be open: a title or menu, a held button, any dialog."""
        self.controls.release_all()
        self.controls.park()
        self.controls.pause(0.05)
        self.controls.click()  # outside every window: closes a menu left open in click mode
        self.controls.pause(0.05)
        self.controls.click_in(self.place("custom", "custom cancel"))
        self.controls.pause(0.05)
        self.controls.click_in(self.place("times", "times accept"))
        self.controls.pause(0.05)
        self.controls.tap("a")  # the new-record dialog accepts a name only
        self.controls.pause(0.05)
        self.controls.click_in(self.place("record", "record accept"))
        self.controls.park()
        self.controls.pause(0.1)
