"""The Windows program under Wine against the Linux program: the same first frame and the same
game.cfg, with Windows' line ends, at ESC and at the close button; a game.cfg it may not replace,
a folder that takes no new file and the reason told, and the marks a saved game.cfg keeps; the
message and status without game.dat; the end of the session, saved as the end signals save on
Linux; and two copies in one folder, and a third that ends in its save holding their lock."""

import errno
import os
import shutil
import stat
import re
import subprocess
import tempfile

from rig import bmp, case, model, polling, program, wine
import test_menu
import test_saving
import test_shutdown

# A player's settings and records: the largest mode, a custom field, three records.
PLAYER_CFG = ("1024\n768 \n45\n20\n150\n0\n"
              "7  \nAda       \n58 \nBea       \n301\nCy        \n")
FIRST_RUN_CFG = None  # no game.cfg at all
# Where the Windows program is told to find its datafile, as Allegro's message names it.
MISSING_DAT = "Error loading %s!\n"
# A file's marks, as Windows numbers them; Wine keeps them in an extended attribute, as Samba does.
HIDDEN, SYSTEM = 0x2, 0x4
DOS_MARKS = "user.DOSATTRIB"
DIFFERENCES_SHOWN = 8  # pixels named where two frames differ
# Wine's relay trace of the calls that take the folder's lock, and what such a wait returns.
LOCK_CALLS = "CreateMutexW;WaitForSingleObject"
LOCK_NAME = "mines-folder-"
WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT = 0x0, 0x80, 0x102
RELAY_LINE = re.compile(r"^([0-9a-f]+):(Call|Ret) +[A-Za-z0-9]+\.(\w+)\((.*?)\)(?: retval=([0-9a-f]+))?")
# A game.cfg whose reading never ends: a name's tail of a terabyte of zeros, in a sparse file, which
# the merge of a save reads a character at a time.
ENDLESS_START, ENDLESS_BYTES = b"640 \n480 \n8 \n8 \n10 \n1\n22 \nBea", 1 << 40
READ_IN_SAVE = 1 << 24  # bytes: far more than any game.cfg a save reads holds


def dos_marks(path):
    """The marks Wine keeps for a file; 0 for a file without any."""
    try:
        return int(os.getxattr(path, DOS_MARKS).rstrip(b"\0"), 16)
    except OSError as error:
        if error.errno != errno.ENODATA:
            raise
        return 0


def shown_path(path):
    """A file's Windows name as the game tells it: Allegro writes the drive's letter in lower case."""
    name = wine.session().windows_path(path)
    return name[0].lower() + name[1:]


def lock_waits(trace):
    """From a copy's relay trace, each wait for the folder's lock: None while it waits, else what
    it returned. A save makes the lock by its name, then waits on the handle it got, on one
    thread."""
    made, waits = {}, []
    waiting = {}
    for line in trace.splitlines():
        call = RELAY_LINE.match(line)
        if not call:
            continue
        thread, kind, function, args, result = call.groups()
        if function == "CreateMutexW" and kind == "Call" and LOCK_NAME in line:
            made[thread] = None
        elif function == "CreateMutexW" and kind == "Ret" and thread in made:
            made[thread] = int(result, 16)
        elif function == "WaitForSingleObject" and kind == "Call" and made.get(thread) is not None \
                and int(args.split(",")[0], 16) == made.pop(thread):
            waiting[thread] = len(waits)
            waits.append(None)
        elif function == "WaitForSingleObject" and kind == "Ret" and thread in waiting:
            waits[waiting.pop(thread)] = int(result, 16)
    return waits


def differences(windows_bmp, linux_bmp):
    """Where two screen.bmp files differ: the pixels and their palette indices, the first few."""
    windows, linux = bmp.parse_bmp(windows_bmp), bmp.parse_bmp(linux_bmp)
    if (windows.width, windows.height) != (linux.width, linux.height):
        return "sizes %dx%d and %dx%d" % (windows.width, windows.height, linux.width, linux.height)
    found = ["(%d, %d) %d, on Linux %d" % (x, y, windows.index(x, y), linux.index(x, y))
             for y in range(linux.height) for x in range(linux.width)
             if windows.index(x, y) != linux.index(x, y)]
    return "%d pixels, %s" % (len(found), "; ".join(found[:DIFFERENCES_SHOWN])) if found \
        else "the same pixels, another palette"


def as_message_box(text):
    """`text` as Wine's trace of a message box writes it, a C string."""
    return text.replace("\\", "\\\\").replace("\n", "\\n")


class AgainstLinux(wine.OnWine, case.GameTest):

    def linux_run(self, cfg, end):
        """The Linux program in a folder of its own with `cfg`: its first screen.bmp, and its
        game.cfg (bytes) after `end` ends it."""
        folder = tempfile.mkdtemp(dir=self.workdir)
        self.pointer_away()
        game = program.Game(wine.session().server, folder, cfg=cfg)
        self.games.append(game)
        shot = self.first_frame(game)
        end(game)
        self.finish(game, 0)
        with open(game.path("game.cfg"), "rb") as f:
            return shot, f.read()

    def windows_run(self, cfg, end):
        folder = tempfile.mkdtemp(dir=self.workdir)
        self.pointer_away()
        game = self.start(workdir=folder, cfg=cfg)
        if cfg:
            game.screen_w, game.screen_h = (int(n) for n in cfg.split()[:2])
        shot = self.first_frame(game)
        end(game)
        self.finish(game, 0)
        with open(game.path("game.cfg"), "rb") as f:
            return shot, f.read()

    @staticmethod
    def pointer_away():
        """The pointer in the screen's far corner, outside either program's window, before the
        program starts. Allegro learns where the pointer is only from its moves over the window,
        so a pointer there as the window opened would be drawn where Allegro's starts, in the
        middle."""
        server = wine.session().server
        server.warp(server.width - 1, server.height - 1)

    @staticmethod
    def first_frame(game):
        # The first C tells only that the program runs; the frame is the one it answers next.
        game.wait_ready()
        game.screenshot()
        with open(game.path("screen.bmp"), "rb") as f:
            return f.read()

    def test_first_frame_and_saved_settings_as_the_linux_build_at_esc_and_the_close_button(self):
        # The Linux program's own tests show its close button saving as ESC does.
        esc = lambda game: game.key("Escape")
        cases = [("a first run, closed by ESC", FIRST_RUN_CFG, esc),
                 ("a player's file, closed by the close button", PLAYER_CFG,
                  lambda game: game.close_button())]
        for name, cfg, windows_end in cases:
            with self.subTest(name):
                linux_shot, linux_cfg = self.linux_run(cfg, esc)
                windows_shot, windows_cfg = self.windows_run(cfg, windows_end)
                self.assertEqual(windows_shot, linux_shot, "screen.bmp of the first frame: %s" %
                                 differences(windows_shot, linux_shot))
                self.assertEqual(windows_cfg, linux_cfg.replace(b"\n", b"\r\n"))


class Files(wine.OnWine, test_menu.MenuTest):

    def test_a_read_only_game_cfg_is_kept_and_the_game_goes_on(self):
        path = os.path.join(self.workdir, "game.cfg")
        with open(path, "wb") as f:
            f.write(PLAYER_CFG.replace("\n", "\r\n").encode())
        # Wine gives a file without write permission Windows' read-only attribute, for root too.
        os.chmod(path, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        game = self.start()
        game.screen_w, game.screen_h = 1024, 768
        game.wait_ready()
        # A level chosen is saved at once: refused, the game goes on with the field chosen.
        self.open_menu(game)
        cols, rows, _ = model.LEVELS[1]
        self.click_row(game, "beginner", until=lambda: game.shows(
            "face_normal", model.face_x(cols), model.FACE_Y), what="the beginner field")
        polling.wait_for(game.shows_notice, what="the notice of the settings not saved")
        game.park()
        self.assertTrue(game.screenshot())
        self.quit(game)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), PLAYER_CFG.replace("\n", "\r\n").encode())
        self.assertEqual(sorted(os.listdir(self.workdir)), ["game.cfg", "screen.bmp"])

    def test_without_game_dat_a_message_box_names_it_and_the_status_is_1(self):
        alone = os.path.join(self.workdir, "alone")
        os.mkdir(alone)
        shutil.copy2(wine.session().program, alone)
        exe = os.path.join(alone, "mines.exe")
        game = self.start(program=exe)
        box = polling.wait_for(lambda: game.message_boxes(), polling.START_TIMEOUT,
                               "a message box")
        self.assertEqual(box, [as_message_box(MISSING_DAT % wine.session().windows_path(
            os.path.join(alone, "game.dat")))])
        # Allegro's box is Windows' own: its button takes Enter once it has the focus.
        game.dismiss_message_box()
        self.finish(game, 1)
        self.assertEqual(os.listdir(self.workdir), ["alone"])

    def test_a_save_the_folder_refuses_is_told_with_its_reason_once_the_game_ends(self):
        # Root writes anywhere whatever a folder's mode says: for root the folder is immutable.
        if os.geteuid() == 0:
            if subprocess.run(["chattr", "+i", self.workdir]).returncode != 0:
                self.skipTest("this file system keeps no folder immutable")
            self.addCleanup(subprocess.run, ["chattr", "-i", self.workdir], check=True)
        else:
            os.chmod(self.workdir, 0o555)
            self.addCleanup(os.chmod, self.workdir, 0o755)
        game = self.start()
        game.park(settle=False)
        game.wait_shows(test_saving.FACE_NORMAL, model.face_x(test_saving.COLS), model.FACE_Y,
                        timeout=polling.START_TIMEOUT)
        # Whether a folder takes a new file only a save tells.
        self.assertFalse(game.shows_notice())
        game.key("Escape")
        # The Windows C library words the reason as glibc does.
        cfg = shown_path(os.path.join(self.workdir, "game.cfg"))
        box = polling.wait_for(game.message_boxes, polling.START_TIMEOUT, "a message box")
        self.assertEqual(box, [as_message_box(test_saving.CANNOT_SAVE % (cfg, test_saving.DENIED))])
        self.assertEqual([line for line in game.stderr().splitlines() if line.startswith("mines:")],
                         [test_saving.CANNOT_SAVE_LINE % (cfg, test_saving.DENIED)])
        game.dismiss_message_box()
        self.finish(game, 0)
        self.assertEqual(os.listdir(self.workdir), [])

    def test_the_saved_file_keeps_the_marks_the_player_gave_it(self):
        # Not read-only: a read-only game.cfg is not replaced at all.
        for name, marks in (("hidden", HIDDEN), ("hidden_and_system", HIDDEN | SYSTEM)):
            with self.subTest(name):
                play = os.path.join(self.workdir, name)
                os.mkdir(play)
                cfg = os.path.join(play, "game.cfg")
                test_saving.write(cfg, test_saving.OLD_CFG)
                os.setxattr(cfg, DOS_MARKS, b"0x%x" % marks)
                replaced = os.stat(cfg).st_ino
                game = self.start(workdir=play)
                game.wait_ready()
                self.quit(game)
                self.assertNotEqual(os.stat(cfg).st_ino, replaced, "game.cfg was not replaced")
                self.assertEqual(dos_marks(cfg), marks, "the marks of the saved game.cfg")


class WindowsSessionEnd(wine.OnWine, test_shutdown.EndTest):
    """A log-off or a shutdown, which Windows tells the game's window, as the end signals are told
    on Linux."""

    def test_the_end_of_the_session_saves_from_the_field_and_a_dialog(self):
        for i, (place, reach) in enumerate([("the field", None),
                                            ("the best times", self.open_best_times)]):
            with self.subTest(place):
                workdir = os.path.join(self.workdir, str(i))
                os.mkdir(workdir)
                game = self.start_at(reach, workdir, None)
                self.assertEqual(wine.session().end_session(), 0)
                # Ended by the session's end if not by itself: no status of its own to check.
                game.wait_exit()
                self.assertEqual(os.listdir(workdir), ["game.cfg"], "nothing saved")
                self.assertSaved(game, None)


class WindowsTwoCopies(wine.OnWine, test_saving.Saving):
    """Two copies in one folder on one screen, side by side, each keeping what the other saved,
    and a third below them that ends in its save while it holds their lock."""

    def start_in(self, folder, server=None, **options):
        game = super().start_in(folder, **options)
        game.beside(len(self.games) - 1)
        return game

    def quit(self, game):
        """The window manager's close request, which saves as ESC does: once another copy has
        ended, Wine gives a copy left no more keys or moves (tests/README.md), and a close
        request is a window message."""
        game.close_button()
        self.finish(game, 0)

    def test_a_lock_left_by_a_copy_that_ended_in_its_save_is_taken_at_once(self):
        play = self.folder("play")
        cfg = os.path.join(play, "game.cfg")
        test_saving.write(cfg, test_saving.BEA_HOLDS_BEGINNER)
        # Wine traces only these calls for a copy started with its relay on.
        session = wine.session()
        key = r"HKCU\Software\Wine\Debug"
        self.assertEqual(session.run("reg", "add", key, "/v", "RelayInclude", "/d", LOCK_CALLS,
                                     "/f"), 0)
        self.addCleanup(session.run, "reg", "delete", key, "/v", "RelayInclude", "/f")
        cy, dan = (self.start_in(play, channels="+relay") for _ in range(2))
        eve = test_saving.Saving.start_in(self, play)
        eve.move_to(0, wine.SCREEN_H // 2)
        x, y = model.dialog_origin("times", cy.screen_w, cy.screen_h)
        self.choose(cy, "best times", lambda: cy.shows(test_saving.BEST_TIMES, x, y,
                                                       part=(0, 0, 320, 30)), "the best times")
        cols = model.LEVELS[2][0]
        self.choose(dan, "intermediate",
                    lambda: dan.shows(test_saving.FACE_NORMAL, model.face_x(cols), model.FACE_Y),
                    "the intermediate field")

        # Eve quits, and her save holds the lock in a reading of game.cfg that never ends; the
        # others find a game.cfg of their own again.
        endless = os.path.join(play, "endless")
        with open(endless, "wb") as f:
            f.write(ENDLESS_START)
            f.truncate(ENDLESS_BYTES)
        os.replace(endless, cfg)
        before = program.bytes_read(eve.process.pid)
        eve.key("Escape")
        polling.wait_for(lambda: program.bytes_read(eve.process.pid) - before > READ_IN_SAVE,
                         what="Eve's save reading game.cfg")
        test_saving.write(endless, test_saving.BEA_HOLDS_BEGINNER)
        os.replace(endless, cfg)

        # Cy's reset, then Dan's end, each wait for the lock, which their readings of game.cfg
        # have taken before. The reset's release is not awaited on the screen: the save it starts
        # waits first.
        read = {game: len(lock_waits(game.stderr())) for game in (cy, dan)}

        def saving(game):
            return lock_waits(game.stderr())[read[game]:]
        self.click_button(cy, x + 60, y + 120, test_saving.RESET_DOWN, lambda: True, "the reset")
        polling.wait_for(lambda: saving(cy) == [None], what="Cy's save waiting")
        dan.key("Escape")
        polling.wait_for(lambda: saving(dan) == [None], what="Dan's save waiting")

        # Eve ends in her save, leaving the lock abandoned: one of them takes it as it is, the
        # other once that one lets go, and neither waits its time out and goes on without it.
        eve.kill()
        both = "640 \n480 \n16\n16\n40 \n2\n" + test_saving.RESET
        polling.wait_for(lambda: test_saving.read(cfg) == both, what="both saves")
        waits = saving(cy) + saving(dan)
        names = {WAIT_OBJECT_0: "taken", WAIT_ABANDONED: "taken abandoned",
                 WAIT_TIMEOUT: "timed out", None: "still waiting"}
        self.assertEqual(sorted(names.get(w, hex(w)) for w in waits),
                         ["taken", "taken abandoned"], "the waits of the two saves for the lock "
                         "Eve left")
        # Cy is left to the clean-up: under Wine a copy takes no key again once another copy has
        # been killed beside it.
        self.finish(dan, 0)
        self.assertEqual(test_saving.read(cfg), both)
        self.assertEqual(os.listdir(play), ["game.cfg"])


# Of the Linux saving tests, that of two copies in one folder; the others hold the Linux
# program's own file system and signals.
TWO_COPIES = "test_two_copies_in_one_folder_each_keep_what_the_other_saved"
for _name in dir(test_saving.Saving):
    if _name.startswith("test_") and _name != TWO_COPIES:
        setattr(WindowsTwoCopies, _name, None)


if __name__ == "__main__":
    case.main()
