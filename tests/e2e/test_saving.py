"""game.cfg saved as players keep it: through a link, with its own mode, in a folder the player
cannot write, never through a file that the save did not create itself, and shared by two copies
of the game that keep what each other saved; and a save that fails told to the player, on the
picture while the game runs and in a message at its end, once for each reason."""

import errno
import os
import shutil
import signal
import stat
import tempfile
import time

from rig import case, model, polling, program, xserver
from rig.paths import Paths
from rig.program import TimeFile
from test_shutdown import ONE_CLICK_CELL, ONE_CLICK_SEED
from test_startup import log_lines

FACE_NORMAL = "face_normal"
COLS = model.LEVELS[1][0]
OLD_CFG = "640\n480\n"  # read back, it is written out padded and whole
SAVED_CFG = ("640 \n480 \n8 \n8 \n10 \n1\n"
             "999\nAnonymous \n999\nAnonymous \n999\nAnonymous \n")
NOBODY = 65534  # the user a root test run plays as, so that a folder's mode binds it
BEA_HOLDS_BEGINNER = ("640 \n480 \n8 \n8 \n10 \n1\n"
                      "22 \nBea       \n999\nAnonymous \n999\nAnonymous \n")
RESET = "999\nAnonymous \n999\nAnonymous \n999\nAnonymous \n"
TITLE = (20, 7)  # on the game menu's title
ROW_X = 45
GAME_MENU, MENU_BODY = "game_menu", (11, 140, 78, 30)  # below the level rows: never lit
BEST_TIMES, RESET_DOWN, OK_DOWN = "best_times_dialog", "reset_down", "ok_down"
RECORD_DIALOG, FACE_WON, FLAG = "record_dialog", "face_won", "cell_flag"
FIRST_RUN_640 = "640 \n480 \n8 \n8 \n10 \n1\n" + RESET
DIALOG_GRACE = 1.0  # seconds: the won face and a record dialog reach the screen in one frame
RECORD_LINE_DY = (38, 63, 86)  # below the best-times dialog's top, 24 characters of 8 pixels each
# What the player is told of a game.cfg that cannot be saved, its path and the reason.
CANNOT_SAVE = "Cannot save the settings and records in\n%s:\n%s\n"
CANNOT_SAVE_LINE = "mines: cannot save the settings and records in %s: %s"
DENIED, A_FOLDER = os.strerror(errno.EACCES), os.strerror(errno.EISDIR)


def write(path, text, mode=None):
    with open(path, "w") as f:
        f.write(text)
    if mode is not None:
        os.chmod(path, mode)


def parents(path):
    """Every folder above `path`, up to the root."""
    found = []
    while os.path.dirname(path) != path:
        path = os.path.dirname(path)
        found.append(path)
    return found


def shows_within(condition, seconds):
    """Whether `condition` holds at some moment within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(polling.POLL)
    return condition()


def read(path):
    with open(path) as f:
        return f.read()


class Saving(case.GameTest):

    def folder(self, name):
        path = os.path.join(self.workdir, name)
        os.mkdir(path)
        return path

    def start_in(self, folder, server=None, **options):
        """The game at 640x480 in `folder`, once its field shows, on the module's X server or
        on `server`. The screen is read from the X server: a folder that cannot be written takes
        no screenshot, and two games in one folder would take each other's."""
        if server is None:
            game = self.start(workdir=folder, **options)
        else:
            game = program.Game(server, folder, **options)
            self.games.append(game)
        game.screen_w, game.screen_h = 640, 480
        game.park(settle=False)
        game.wait_shows(FACE_NORMAL, model.face_x(COLS), model.FACE_Y, timeout=polling.START_TIMEOUT)
        return game

    def playable_where_modes_bind(self):
        """Start options under which a folder's mode binds the game: root may write any
        folder, so a root run plays as nobody, from copies of the program, game.dat and the shim
        that nobody can read."""
        as_root = os.geteuid() == 0
        os.chmod(self.workdir, 0o755)
        above = os.path.dirname(self.workdir)
        if as_root and not all(os.stat(folder).st_mode & stat.S_IXOTH
                               for folder in [above] + parents(above)):
            self.skipTest("nobody cannot reach the folder of temporary files, " + above)
        install = self.folder("install")
        program = os.path.join(install, "mines")
        shutil.copy2(Paths.program, program)
        shutil.copy2(Paths.game_dat, os.path.join(install, "game.dat"))
        shim = os.path.join(install, os.path.basename(Paths.shim))
        shutil.copy2(Paths.shim, shim)
        return {"program": program, "shim_library": shim, "user": NOBODY if as_root else None}

    def player_folder(self, name, options):
        """A folder that the player of `options` may write, until its mode is taken away."""
        path = self.folder(name)
        if options["user"] is not None:
            os.chown(path, options["user"], options["user"])
        self.addCleanup(os.chmod, path, 0o755)
        return path

    def test_a_linked_game_cfg_is_written_through_the_link_and_keeps_its_mode(self):
        dotfiles, play = self.folder("dotfiles"), self.folder("play")
        write(os.path.join(dotfiles, "mines.cfg"), OLD_CFG, 0o600)
        link = os.path.join(play, "game.cfg")
        os.symlink(os.path.join("..", "dotfiles", "mines.cfg"), link)  # relative, as stow makes

        self.quit(self.start_in(play))
        self.assertTrue(os.path.islink(link), "the link was replaced by a plain file")
        self.assertEqual(os.readlink(link), os.path.join("..", "dotfiles", "mines.cfg"))
        self.assertEqual(read(os.path.join(dotfiles, "mines.cfg")), SAVED_CFG)
        self.assertEqual(stat.S_IMODE(os.stat(link).st_mode), 0o600)
        self.assertEqual(os.listdir(dotfiles), ["mines.cfg"])
        self.assertEqual(os.listdir(play), ["game.cfg"])

    def test_a_link_in_a_shared_folder_is_followed_only_where_the_kernel_would_follow_it(self):
        # In a sticky folder anyone may write to, only the player's own link or one of the
        # folder's owner: another user's may have been planted there to have the game write
        # whatever it names, and is neither read nor written through.
        if os.geteuid() != 0:
            self.skipTest("a link of another user's takes root to make")
        cases = [("another user's link", NOBODY, 0, False),
                 ("the player's own link", 0, 0, True),
                 ("the link of the folder's owner", NOBODY, NOBODY, True)]
        for i, (name, link_owner, folder_owner, followed) in enumerate(cases):
            with self.subTest(name):
                shared, mine = self.folder("shared%d" % i), self.folder("mine%d" % i)
                os.chown(shared, folder_owner, folder_owner)
                os.chmod(shared, 0o1777)
                target = os.path.join(mine, "mines.cfg")
                write(target, OLD_CFG, 0o600)
                link = os.path.join(shared, "game.cfg")
                os.symlink(target, link)
                os.lchown(link, link_owner, link_owner)

                game = self.start(workdir=shared)
                # The link's file asks for 640x480; the first run's field is shown at 800x600.
                if followed:
                    game.screen_w, game.screen_h = 640, 480
                game.park(settle=False)
                game.wait_shows(FACE_NORMAL, model.face_x(COLS), model.FACE_Y,
                                timeout=polling.START_TIMEOUT)
                self.quit(game)
                self.assertEqual(os.readlink(link), target)
                if followed:
                    self.assertEqual(read(target), SAVED_CFG)
                    self.assertEqual(game.stderr(), "")
                else:
                    self.assertEqual(read(target), OLD_CFG)
                    self.assertEqual(game.stderr().splitlines(), [CANNOT_SAVE_LINE % (link, DENIED)])
                self.assertEqual(sorted(os.listdir(shared)), ["game.cfg"])
                self.assertEqual(sorted(os.listdir(mine)), ["mines.cfg"])

    def test_the_saved_file_keeps_the_mode_the_player_gave_it(self):
        for mode in (0o600, 0o640, 0o666):
            with self.subTest(mode=oct(mode)):
                play = self.folder(oct(mode))
                write(os.path.join(play, "game.cfg"), OLD_CFG, mode)
                self.quit(self.start_in(play))
                self.assertEqual(read(os.path.join(play, "game.cfg")), SAVED_CFG)
                self.assertEqual(stat.S_IMODE(os.stat(os.path.join(play, "game.cfg")).st_mode), mode)

    def test_a_writable_game_cfg_in_a_folder_that_cannot_be_written_is_rewritten_in_place(self):
        options = self.playable_where_modes_bind()
        shared = self.folder("shared")
        cfg = os.path.join(shared, "game.cfg")
        write(cfg, OLD_CFG + " " * 200 + "\n", 0o666)  # longer than the new content
        inode = os.stat(cfg).st_ino
        os.chmod(shared, 0o555)
        self.addCleanup(os.chmod, shared, 0o755)

        game = self.start_in(shared, program=options["program"], preload=False,
                             user=options["user"])
        self.quit(game)
        self.assertEqual(game.stderr(), "")
        self.assertEqual(read(cfg), SAVED_CFG)
        self.assertEqual(os.stat(cfg).st_ino, inode, "game.cfg was replaced, not rewritten")
        self.assertEqual(os.listdir(shared), ["game.cfg"])

    def test_planted_links_and_a_stale_temporary_file_neither_catch_nor_block_the_save(self):
        # game.tmp was the old fixed name; the names beside game.cfg that this run would try
        # first are planted once its process number is known.
        for kind in ("link", "folder"):
            with self.subTest(game_tmp=kind):
                victims, play = self.folder("victims-" + kind), self.folder("play-" + kind)
                planted = {}
                for name in ("a", "b", "c"):
                    write(os.path.join(victims, name), "the player's file %s\n" % name)
                write(os.path.join(play, "game.cfg"), OLD_CFG)
                if kind == "link":
                    os.symlink(os.path.join(victims, "a"), os.path.join(play, "game.tmp"))
                    planted["game.tmp"] = "link"
                else:
                    os.mkdir(os.path.join(play, "game.tmp"))
                    planted["game.tmp"] = "folder"

                game = self.start_in(play)
                prefix = "game.cfg.%d-" % game.process.pid
                os.symlink(os.path.join(victims, "b"), os.path.join(play, prefix + "0"))
                os.symlink(os.path.join(victims, "c"), os.path.join(play, prefix + "1"))
                write(os.path.join(play, prefix + "2"), "left by a crash\n")
                planted.update({prefix + "0": "link", prefix + "1": "link", prefix + "2": "file"})
                self.quit(game)

                for name in ("a", "b", "c"):
                    self.assertEqual(read(os.path.join(victims, name)),
                                     "the player's file %s\n" % name)
                cfg = os.path.join(play, "game.cfg")
                self.assertFalse(os.path.islink(cfg))
                self.assertEqual(read(cfg), SAVED_CFG)
                self.assertEqual(sorted(os.listdir(play)), sorted(["game.cfg", *planted]))
                self.assertEqual(read(os.path.join(play, prefix + "2")), "left by a crash\n")
                for name, what in planted.items():
                    path = os.path.join(play, name)
                    self.assertEqual(what == "link", os.path.islink(path), name)

    # --- saves that fail, read from the X server: such a folder takes no screenshot either

    def start_first_run(self, folder, options, **more):
        """The game of a first run (800x600, beginner) in `folder`, once its field shows."""
        game = self.start(workdir=folder, **options, **more)
        game.park(settle=False)
        game.wait_shows(FACE_NORMAL, model.face_x(COLS), model.FACE_Y, timeout=polling.START_TIMEOUT)
        return game

    def test_saves_that_fail_while_the_game_runs_are_told_on_the_picture_once_for_each_reason(self):
        options = self.playable_where_modes_bind()
        play = self.player_folder("play", options)
        cfg = os.path.join(os.path.realpath(play), "game.cfg")
        clock_folder = tempfile.mkdtemp(prefix="mines-time-")
        self.addCleanup(shutil.rmtree, clock_folder, True)
        os.chmod(clock_folder, 0o755)
        game = self.start_first_run(play, options,
                                    time_file=program.TimeFile(clock_folder, ONE_CLICK_SEED))
        self.assertFalse(game.shows_notice())

        # A record, won in one click, taken after the folder became read-only.
        game.move(*model.cell_pointer(*ONE_CLICK_CELL))
        game.press(1)
        x, y = model.dialog_origin("record", game.screen_w, game.screen_h)
        game.release(1, until=lambda: game.shows(RECORD_DIALOG, x, y, part=(0, 0, 250, 20)),
                     what="the new-record dialog")
        game.park(settle=False)
        os.chmod(play, 0o555)
        game.type_into("Tess", x + 17, y + 61, 8 * 10, 8)
        game.hold_key("Return", until=lambda: not game.shows(RECORD_DIALOG, x, y, part=(0, 0, 250, 20)),
                      what="the record taken")
        polling.wait_for(game.shows_notice, what="the notice of the record not saved")
        self.assertEqual(game.stderr().splitlines(), [CANNOT_SAVE_LINE % (cfg, DENIED)])
        game.key("c")  # a screenshot that cannot be written stays untold

        # A new game, whose field takes no record when the records are reset.
        face = (model.face_x(COLS), model.FACE_Y)
        game.move(face[0] + 30, face[1] + 30)
        game.press(1, until=lambda: game.shows("face_pressed", *face, part=model.FACE_IN_VIEW),
                   what="the face pressed")
        game.release(1, until=lambda: game.shows(FACE_NORMAL, *face, part=model.FACE_IN_VIEW),
                     what="a new game")

        # Resets of the records: one that fails for the same reason is not told again, one that
        # fails for another reason is.
        x, y = model.dialog_origin("times", game.screen_w, game.screen_h)
        dialog = lambda: game.shows(BEST_TIMES, x, y, part=(0, 0, 320, 30))

        def reset_records():
            self.choose(game, "best times", dialog, "the best times")
            self.click_button(game, x + 60, y + 120, RESET_DOWN,
                              lambda: game.shows("reset_up", x + 60, y + 120, part=(0, 0, 45, 16)),
                              "the reset made")
            self.click_button(game, x + 200, y + 120, OK_DOWN, lambda: not dialog(),
                              "the best times closed")

        reset_records()
        self.assertEqual(game.stderr().splitlines(), [CANNOT_SAVE_LINE % (cfg, DENIED)])
        os.chmod(play, 0o755)
        os.mkdir(cfg)
        reset_records()
        polling.wait_for(lambda: len(game.stderr().splitlines()) == 2, what="the second reason")
        self.assertEqual(game.stderr().splitlines(), [CANNOT_SAVE_LINE % (cfg, DENIED),
                                                      CANNOT_SAVE_LINE % (cfg, A_FOLDER)])
        self.assertTrue(game.shows_notice())

        # The save at the end fails for a reason told already: no message, and the status of a
        # game that ends well.
        self.quit(game)
        self.assertEqual(len(game.stderr().splitlines()), 2)
        self.assertEqual(game.messages(), [])

    def test_a_save_that_fails_at_the_end_is_told_once_the_picture_is_gone(self):
        options = self.playable_where_modes_bind()
        cases = [("ESC", False, lambda game: game.key("Escape")),
                 ("SIGTERM", False, lambda game: game.process.send_signal(signal.SIGTERM)),
                 ("ESC, read-only from the start", True, lambda game: game.key("Escape"))]
        for name, from_the_start, end in cases:
            with self.subTest(name):
                play = self.player_folder(name.replace(" ", "_"), options)
                cfg = os.path.join(os.path.realpath(play), "game.cfg")
                if from_the_start:
                    os.chmod(play, 0o555)
                game = self.start_first_run(play, options)
                if from_the_start:
                    # Told before the first game, as the game.cfg of a folder it cannot write.
                    polling.wait_for(lambda: game.shows_notice(), what="the notice at start")
                else:
                    self.assertFalse(game.shows_notice())
                    os.chmod(play, 0o555)
                end(game)
                self.finish(game, 0)
                self.assertEqual(game.stderr().splitlines(), [CANNOT_SAVE_LINE % (cfg, DENIED)])
                if from_the_start:
                    self.assertEqual(game.messages(), [])
                else:
                    # The full screen would hide the message: it is left first.
                    self.assertEqual(log_lines(game)[1:], [
                        "set_gfx_mode text -> 0", "xmessage " + CANNOT_SAVE % (cfg, DENIED)])
                self.assertEqual(os.listdir(play), [])

    # --- two copies in one folder, read from their X servers alone

    def choose(self, game, row, until, what):
        """A game menu row by press on the title, drag and release."""
        game.move(*TITLE)
        game.press(1, until=lambda: game.shows(GAME_MENU, 0, 0, part=MENU_BODY, masked=True),
                   what="the game menu")
        _, top, _, bottom = model.GAME_MENU_ROWS[row]
        game.move(ROW_X, (top + bottom) // 2)
        polling.wait_for(lambda: game.shows_lit_row(row), what="row %s lit" % row)
        game.release(1, until=until, what=what)

    def click_button(self, game, x, y, pressed, until, what):
        """A dialog button pressed at its bottom right corner until it shows `pressed` there."""
        game.move(x + 46, y + 17)
        game.press(1, until=lambda: game.shows(pressed, x, y, part=(0, 0, 45, 16)),
                   what=pressed)
        game.release(1, until=until, what=what)

    def pinned_clock(self, name):
        folder = self.folder(name)
        return TimeFile(folder, ONE_CLICK_SEED)

    def dialog_shown(self, game, kind):
        x, y = model.dialog_origin(kind, game.screen_w, game.screen_h)
        name, top = {"record": (RECORD_DIALOG, (0, 0, 250, 20)),
                     "times": (BEST_TIMES, (0, 0, 320, 30))}[kind]
        return game.shows(name, x, y, part=top)

    def win_at_once(self, game):
        """The pinned board is won by one click; the field shows the won face."""
        game.move(*model.cell_pointer(*ONE_CLICK_CELL))
        game.press(1)
        game.release(1, until=lambda: game.shows(FACE_WON, model.face_x(COLS), model.FACE_Y),
                     what="the won game")

    def take_record(self, game, name, cfg):
        x, y = model.dialog_origin("record", game.screen_w, game.screen_h)
        polling.wait_for(lambda: self.dialog_shown(game, "record"), what="the new-record dialog")
        game.type_into(name, x + 17, y + 61, 8 * 10, 8)
        game.hold_key("Return", until=lambda: name in read(cfg), what="the record saved")

    def record_lines(self, game):
        x, y = model.dialog_origin("times", game.screen_w, game.screen_h)
        ox, oy = game.origin()
        return [game.server.grab(ox + x + 110, oy + y + dy, 24 * 8, 8) for dy in RECORD_LINE_DY]

    def two_copies(self, name, cfg_text, clocks=(None, None)):
        play = self.folder(name)
        cfg = os.path.join(play, "game.cfg")
        write(cfg, cfg_text)
        other_display = xserver.XServer()
        self.addCleanup(other_display.stop)
        first = self.start_in(play, time_file=clocks[0])
        second = self.start_in(play, server=other_display, time_file=clocks[1])
        return play, cfg, first, second

    def test_a_copy_that_had_not_read_the_file_again_must_beat_the_record_the_other_saved(self):
        eve_clock = self.pinned_clock("eve")
        _, cfg, eve, fay = self.two_copies("eve-and-fay", FIRST_RUN_640,
                                           (eve_clock, self.pinned_clock("fay")))
        # Eve's clock runs from a flag she takes back again.
        flagged = (7, 7)
        for look in (FLAG, "cell_question", "cell_covered"):
            eve.move(*model.cell_pointer(*flagged))
            eve.press(3)
            eve.release(3, until=lambda: eve.shows_cell(look, *flagged))

        self.win_at_once(fay)
        self.take_record(fay, "Fay", cfg)
        fay_holds = read(cfg)
        self.assertIn("0  \nFay       \n", fay_holds)

        for seconds in (1, 2):  # the clock counts each new calendar second it sees
            eve_clock.advance()
            eve.wait_number(seconds, model.clock_x(COLS))
        self.win_at_once(eve)
        self.assertFalse(shows_within(lambda: self.dialog_shown(eve, "record"), DIALOG_GRACE),
                         "a time slower than the other copy's record was taken for the fastest")
        self.quit(eve)
        self.assertEqual(read(cfg), fay_holds)
        self.quit(fay)
        self.assertEqual(read(cfg), fay_holds)

    def reset_beside_a_new_record(self, saved_before_the_list, resetting_copy_quits_first):
        """Cy resets the records in the list while Dan, beside, saves a record: before Cy opened
        the list or while it is open. Whichever quits first, the reset stands."""
        _, cfg, cy, dan = self.two_copies("play", FIRST_RUN_640, (None, self.pinned_clock("clock")))
        x, y = model.dialog_origin("times", cy.screen_w, cy.screen_h)

        def dan_wins():
            self.win_at_once(dan)
            self.take_record(dan, "Dan", cfg)

        if saved_before_the_list:
            dan_wins()
        self.choose(cy, "best times", lambda: self.dialog_shown(cy, "times"), "the best times")
        cy.park(settle=False)
        if saved_before_the_list:
            polling.wait_for(lambda: self.dialog_shown(cy, "times"), what="the list")
            beginner, intermediate, _ = self.record_lines(cy)
            self.assertTrue(beginner != intermediate,
                            "the list does not show the record the other copy saved")
        else:
            dan_wins()
        before = os.stat(cfg).st_ino
        self.click_button(cy, x + 60, y + 120, RESET_DOWN, lambda: os.stat(cfg).st_ino != before,
                          "the reset saved")
        self.assertEqual(read(cfg), FIRST_RUN_640)
        self.click_button(cy, x + 200, y + 120, OK_DOWN,
                          lambda: cy.shows(FACE_NORMAL, model.face_x(COLS), model.FACE_Y),
                          "the field again")
        for game in ((cy, dan) if resetting_copy_quits_first else (dan, cy)):
            self.quit(game)
            self.assertEqual(read(cfg), FIRST_RUN_640)

    def test_a_reset_stands_against_a_record_the_other_copy_saved_before_the_list_opened(self):
        self.reset_beside_a_new_record(saved_before_the_list=True, resetting_copy_quits_first=True)

    def test_a_reset_stands_against_a_record_the_other_copy_saved_while_the_list_was_open(self):
        self.reset_beside_a_new_record(saved_before_the_list=False, resetting_copy_quits_first=False)

    def test_two_copies_in_one_folder_each_keep_what_the_other_saved(self):
        play = self.folder("play")
        cfg = os.path.join(play, "game.cfg")
        write(cfg, BEA_HOLDS_BEGINNER)
        other_display = xserver.XServer()
        self.addCleanup(other_display.stop)
        first = self.start_in(play)
        second = self.start_in(play, server=other_display)

        # The second copy resets the records.
        x, y = model.dialog_origin("times", second.screen_w, second.screen_h)
        self.choose(second, "best times", lambda: second.shows(BEST_TIMES, x, y, part=(0, 0, 320, 30)),
                    "the best times")
        self.click_button(second, x + 60, y + 120, RESET_DOWN, lambda: RESET in read(cfg),
                          "the reset saved")
        self.click_button(second, x + 200, y + 120, OK_DOWN,
                          lambda: second.shows(FACE_NORMAL, model.face_x(COLS), model.FACE_Y),
                          "the field again")

        # The first, started before the reset, chooses another level, which it keeps unsaved; the
        # second quits, then the first: its level and the other's reset both stand.
        cols = model.LEVELS[2][0]
        self.choose(first, "intermediate",
                    lambda: first.shows(FACE_NORMAL, model.face_x(cols), model.FACE_Y),
                    "the intermediate field")
        self.quit(second)
        self.assertEqual(read(cfg), "640 \n480 \n8 \n8 \n10 \n1\n" + RESET)
        self.quit(first)
        self.assertEqual(read(cfg), "640 \n480 \n16\n16\n40 \n2\n" + RESET)
        self.assertEqual(os.listdir(play), ["game.cfg"])


if __name__ == "__main__":
    case.main()
