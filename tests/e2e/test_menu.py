"""The game menu row by row, through press-drag-release and click-to-open gestures: new game,
the levels, the custom field, the resolutions (one of them refused), the best times, Exit; and
the keyboard commands while a menu or a dialog is open."""


from rig import case, model, pictures, polling

TITLE = (20, 7)  # on the game menu's title
ROW_X = 45  # rows are pointed at there, half-way down

GAME_MENU, CHECK_MARK, COVERED, FLAG = "game_menu", "check_mark", "cell_covered", "cell_flag"
FACE_NORMAL = "face_normal"
# The drop-down below the rows of the levels, right of the check marks: no highlight, no mark.
MENU_BODY = (11, 140, 78, 30)
BEST_TIMES, CUSTOM_DIALOG = "best_times_dialog", "custom_dialog"
RESET_UP, RESET_DOWN, OK_UP, OK_DOWN = "reset_up", "reset_down", "ok_up", "ok_down"

FIRST_RUN = "999\nAnonymous \n999\nAnonymous \n999\nAnonymous \n"


def row_middle(row):
    _, top, _, bottom = model.GAME_MENU_ROWS[row]
    return (top + bottom) // 2


def cfg(w, h, rest=""):
    return "%-4d\n%-4d\n" % (w, h) + rest


class MenuTest(case.GameTest):

    def menu_shown(self, game):
        return game.shows(GAME_MENU, 0, 0, part=MENU_BODY, masked=True)

    def open_menu(self, game):
        """Press and release on the title: the menu stays open; the pointer moves off it."""
        game.move(*TITLE)
        game.press(1, until=lambda: self.menu_shown(game), what="the game menu")
        game.release(1)
        game.park()

    def click_row(self, game, row, until=None, what="the row's command"):
        """With the menu open: a click on the row. The row lights up under the pointer before
        any press, so the press is awaited by a round trip of C instead."""
        game.move(ROW_X, row_middle(row))
        game.press(1)
        polling.wait_for(lambda: game.shows_lit_row(row), what="row %s lit" % row)
        game.release(1, until=until, what=what)

    def choose_refused_mode(self, game):
        """With a flag on cell (0, 0), 1024x768 chosen from the menu of a game whose shim refuses
        that mode: 800x600 is set again."""
        self.flag(game, 0, 0)
        self.open_menu(game)
        self.click_row(game, model.MODE_ROWS[1024])
        polling.wait_for(lambda: game.log().count("set_gfx_mode 800x600 -> 0") == 2,
                         what="the previous mode set again")
        game.switched_mode(800, 600)

    def drag_to_row(self, game, row, until=None):
        game.move(*TITLE)
        game.press(1, until=lambda: self.menu_shown(game), what="the game menu")
        game.move(ROW_X, row_middle(row))
        polling.wait_for(lambda: game.shows_lit_row(row), what="row %s lit" % row)
        game.release(1, until=until)

    def close_menu_and_quit(self, game):
        """With ESC pressed while the menu is open: a press outside the menu closes it, and
        only then the game quits."""
        game.move(300, 300)
        game.press(1, until=game.ended, what="the end of the game")
        game.release(1, until=game.ended)
        self.finish(game, 0)

    def switch_mode(self, game, w):
        self.open_menu(game)
        self.click_row(game, model.MODE_ROWS[w])
        game.switched_mode(w, model.MODE_HEIGHTS[w])
        polling.wait_for(lambda: game.shows("menu_bar", 0, 0), what="the window at %d" % w)

    def assertChecks(self, shot, level, width):
        """The check marks of the open menu: the level's and the resolution's, and no other."""
        for marked, places in ((level, model.LEVEL_CHECK_Y), (width, model.MODE_CHECK_Y)):
            for key, y in places.items():
                wrong = pictures.mismatches(shot, CHECK_MARK, 1, y)
                if key == marked:
                    self.assertEqual(wrong, [], "check mark at y %d" % y)
                else:
                    self.assertNotEqual(wrong, [], "no check mark at y %d" % y)

    def assertNewField(self, shot, cols, rows, mines):
        self.assertShot(shot, "menu_bar", 0, 0)
        self.assertShot(shot, FACE_NORMAL, model.face_x(cols), model.FACE_Y)
        self.assertNumber(shot, mines, 5)
        self.assertNumber(shot, 0, model.clock_x(cols))
        for r in range(rows):
            for c in range(cols):
                self.assertShot(shot, COVERED, *model.cell_position(c, r))
        self.assertColour(shot, model.window_right(cols) + 1, 0, model.window_right(cols) + 1,
                          model.window_bottom(rows), 0)

    def wait_field(self, game, cols, rows):
        polling.wait_for(lambda: (game.shows(COVERED, *model.cell_position(cols - 1, rows - 1))
                                  and game.shows(FACE_NORMAL, model.face_x(cols), model.FACE_Y)),
                         what="a covered %dx%d field" % (cols, rows))

    def flag(self, game, c, r):
        game.move(*model.cell_pointer(c, r))
        game.press(3)
        game.release(3, until=lambda: game.shows_cell(FLAG, c, r))


class Levels(MenuTest):

    def test_new_game_and_every_level_with_its_field_and_check_mark(self):
        game = self.start()
        game.wait_ready()
        self.flag(game, 0, 0)
        self.open_menu(game)
        self.click_row(game, "new")
        self.wait_field(game, 8, 8)
        game.park()
        self.assertNewField(game.screenshot(), 8, 8, 10)

        # Click-to-open, drag-and-release, and back to the first level.
        for level, choose in ((2, self.click_row), (3, None), (1, None)):
            if choose:
                self.open_menu(game)
                choose(game, model.LEVEL_ROWS[level])
            else:
                self.drag_to_row(game, model.LEVEL_ROWS[level])
            cols, rows, mines = model.LEVELS[level]
            self.wait_field(game, cols, rows)
            game.park()
            with self.subTest(level=level):
                self.assertNewField(game.screenshot(), cols, rows, mines)
                self.open_menu(game)
                shot = game.screenshot()
                self.assertShot(shot, GAME_MENU, 0, 0, part=MENU_BODY, masked=True)
                self.assertChecks(shot, level, 800)
                game.move(*TITLE)  # a click on the title closes the menu without a command
                game.press(1)
                game.release(1)
                game.park()
                self.assertNewField(game.screenshot(), cols, rows, mines)
        self.quit(game)
        self.assertEqual(self.read_cfg(), "800 \n600 \n8 \n8 \n10 \n1\n" + FIRST_RUN)

    def test_custom_field_is_limited_to_the_screen(self):
        game = self.start(cfg=cfg(640, 480))
        game.screen_w, game.screen_h = 640, 480
        game.wait_ready()
        self.open_menu(game)
        x, y = model.dialog_origin("custom", game.screen_w, game.screen_h)
        self.click_row(game, "custom",
                       until=lambda: game.shows(CUSTOM_DIALOG, x, y, part=(0, 0, 128, 7)),
                       what="the custom field dialog")
        game.park(settle=False)
        game.wait_shows(OK_UP, x + 10, y + 100)
        cursor = pictures.shown_palette()[26]

        # Rows are selected first; a click on a field moves the cursor line there. The fields
        # are clicked in their bottom-right corner, so the pointer leaves their text in view.
        game.type_into("99", x + 64, y + 9, 16, 8)
        for bottom, cursor_top, text_y, digits in ((38, 27, 28, "99"), (56, 45, 47, "999")):
            def cursor_moved():
                pixel = game.server.grab(*self.on_screen(game, x + 62, y + cursor_top))
                return pixel[0][0] == cursor
            game.move(x + 93, y + bottom)
            game.press(1, until=cursor_moved, what="the cursor")
            game.release(1, until=cursor_moved)  # the dialog takes C as a letter: no sync here
            game.type_into(digits, x + 64, y + text_y, 8 * len(digits), 8)

        game.move(x + 56, y + 117)
        game.press(1, until=lambda: game.shows(OK_DOWN, x + 10, y + 100, part=(0, 0, 45, 16)))
        game.release(1)
        self.wait_field(game, 31, 21)
        game.park()
        self.assertNewField(game.screenshot(), 31, 21, 651)
        self.quit(game)
        self.assertEqual(self.read_cfg(), "640 \n480 \n31\n21\n651\n0\n" + FIRST_RUN)

    def on_screen(self, game, x, y):
        ox, oy = game.origin()
        return ox + x, oy + y, 1, 1


class Resolutions(MenuTest):

    def test_resolutions_there_and_back_keep_the_field_and_move_the_check_mark(self):
        game = self.start()
        game.wait_ready()
        self.flag(game, 0, 0)
        # From the mode of a first run to each other one, the largest first, and back.
        first = model.FIRST_MODE[0]
        for w in sorted(set(model.MODE_HEIGHTS) - {first}, reverse=True) + [first]:
            with self.subTest(mode=w):
                self.switch_mode(game, w)
                game.park()
                shot = game.screenshot()
                self.assertEqual((shot.width, shot.height), (w, model.MODE_HEIGHTS[w]))
                self.assertShot(shot, FLAG, *model.cell_position(0, 0))
                self.assertNumber(shot, 9, 5)
                self.assertShot(shot, COVERED, *model.cell_position(7, 7))
                self.open_menu(game)
                self.assertChecks(game.screenshot(), 1, w)
                game.move(*TITLE)
                game.press(1)
                game.release(1)
                game.park()
        self.quit(game)
        self.assertEqual(self.read_cfg().splitlines()[:2], ["800 ", "600 "])

    def test_refused_mode_leaves_the_mode_in_force_and_its_check_mark(self):
        self.check_mode_gives_way({"MINES_SHIM_REFUSE_MODE": "1024x768"}, -1)

    def test_mode_without_memory_for_its_buffer_gives_way_to_the_mode_in_force(self):
        self.check_mode_gives_way({"MINES_SHIM_FAIL_BITMAP": "1024x768"}, 0)

    def check_mode_gives_way(self, shim, answer):
        """A switch to 1024x768 that fails as `shim` makes it, the mode set answering `answer`:
        the game stays at 800x600, its flag, its check mark and game.cfg with it."""
        game = self.start(shim=shim)
        game.wait_ready()
        self.choose_refused_mode(game)
        self.assertEqual(game.log().splitlines(), ["set_gfx_mode 800x600 -> 0",
                                                   "set_gfx_mode 1024x768 -> %d" % answer,
                                                   "set_gfx_mode 800x600 -> 0"])
        game.park()
        shot = game.screenshot()
        self.assertEqual((shot.width, shot.height), (800, 600))
        self.assertShot(shot, FLAG, *model.cell_position(0, 0))
        self.open_menu(game)
        self.assertChecks(game.screenshot(), 1, 800)
        game.key("Escape")
        self.close_menu_and_quit(game)
        self.assertEqual(self.read_cfg().splitlines()[:2], ["800 ", "600 "])


class RecordsAndExit(MenuTest):

    PLAYER = cfg(800, 600, "8 \n8 \n10 \n1\n7  \nzed42     \n999\nAnonymous \n312\nTopScorer1\n")
    RESET = cfg(800, 600, "8 \n8 \n10 \n1\n" + FIRST_RUN)

    def record_lines(self, shot, x, y):
        """The three record lines of the best-times dialog, as pixels (24 characters each)."""
        return [shot.region(x + 110, y + dy, 24 * 8, 8) for dy in (38, 63, 86)]

    def test_best_times_and_their_reset_with_c_and_escape_while_shown(self):
        game = self.start(cfg=self.PLAYER)
        game.wait_ready()
        self.open_menu(game)
        x, y = model.dialog_origin("times", game.screen_w, game.screen_h)
        self.click_row(game, "best times")
        game.wait_shows(BEST_TIMES, x, y, part=(0, 0, 320, 30))
        game.park()
        shot = game.screenshot()
        self.assertShot(shot, BEST_TIMES, x, y, part=(0, 0, 320, 30))
        self.assertShot(shot, RESET_UP, x + 60, y + 120)
        self.assertShot(shot, OK_UP, x + 200, y + 120)
        first, second, third = self.record_lines(shot, x, y)
        self.assertTrue(first != second != third != first, "three different records")

        # ESC only asks to quit: the dialog stays until it is closed.
        game.key("Escape")
        game.sync()
        self.assertTrue(game.running())

        game.move(x + 152, y + 137)
        game.press(1, until=lambda: game.shows(RESET_DOWN, x + 60, y + 120, part=(0, 0, 91, 16)))
        game.release(1, until=lambda: self.read_cfg() == self.RESET, what="the records reset")
        game.park()
        shot = game.screenshot()
        self.assertShot(shot, RESET_UP, x + 60, y + 120)
        first, second, third = self.record_lines(shot, x, y)
        self.assertTrue(first == second == third, "three neutral records")

        game.move(x + 246, y + 137)
        game.press(1, until=lambda: game.shows(OK_DOWN, x + 200, y + 120, part=(0, 0, 45, 16)))
        game.release(1, until=game.ended, what="the end once the dialog is closed")
        self.finish(game, 0)
        self.assertEqual(self.read_cfg(), self.RESET)

    def test_c_and_escape_while_the_menu_is_open(self):
        game = self.start()
        game.wait_ready()
        self.open_menu(game)
        shot = game.screenshot()
        self.assertShot(shot, GAME_MENU, 0, 0, part=MENU_BODY, masked=True)
        game.key("Escape")
        game.sync()
        self.assertTrue(game.running(), "the game quit with its menu open")
        self.close_menu_and_quit(game)
        self.assertEqual(self.read_cfg(), self.RESET)

    def test_exit_row_quits_and_saves(self):
        game = self.start()
        game.wait_ready()
        self.drag_to_row(game, "exit", until=game.ended)
        self.finish(game, 0)
        self.assertEqual(self.read_cfg(), self.RESET)


if __name__ == "__main__":
    case.main()
