"""The Windows program under Wine against the Linux program: the same first frame and the same
game.cfg, with Windows' line ends, at ESC and at the close button; a game.cfg it may not replace;
the message and status without game.dat; and two copies in one folder."""

import os
import shutil
import stat
import tempfile

from rig import case, model, polling, program, wine
import test_menu
import test_saving

# A player's settings and records: the largest mode, a custom field, three records.
PLAYER_CFG = ("1024\n768 \n45\n20\n150\n0\n"
              "7  \nAda       \n58 \nBea       \n301\nCy        \n")
FIRST_RUN_CFG = None  # no game.cfg at all
# Where the Windows program is told to find its datafile, as Allegro's message names it.
MISSING_DAT = "Error loading %s!\n"


class AgainstLinux(wine.OnWine, case.GameTest):

    def linux_run(self, cfg, end):
        """The Linux program in a folder of its own with `cfg`: its first screen.bmp, and its
        game.cfg (bytes) after `end` ends it."""
        folder = tempfile.mkdtemp(dir=self.workdir)
        game = program.Game(wine.session().server, folder, cfg=cfg)
        self.games.append(game)
        shot = self.first_frame(game)
        end(game)
        self.finish(game, 0)
        with open(game.path("game.cfg"), "rb") as f:
            return shot, f.read()

    def windows_run(self, cfg, end):
        folder = tempfile.mkdtemp(dir=self.workdir)
        game = self.start(workdir=folder, cfg=cfg)
        if cfg:
            game.screen_w, game.screen_h = (int(n) for n in cfg.split()[:2])
        shot = self.first_frame(game)
        end(game)
        self.finish(game, 0)
        with open(game.path("game.cfg"), "rb") as f:
            return shot, f.read()

    @staticmethod
    def first_frame(game):
        # The pointer in the screen's far corner, outside either program's window. Until Allegro
        # has read where it is, it may draw it where it starts, in the middle: the frame is
        # taken again once the program has answered C.
        game.server.warp(game.server.width - 1, game.server.height - 1)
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
                self.assertEqual(windows_shot, linux_shot, "screen.bmp of the first frame")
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
        self.assertEqual(box, [(MISSING_DAT % wine.session().windows_path(
            os.path.join(alone, "game.dat"))).replace("\\", "\\\\").replace("\n", "\\n")])
        # Allegro's box is Windows' own: its button takes Enter once it has the focus.
        game.dismiss_message_box()
        self.finish(game, 1)
        self.assertEqual(os.listdir(self.workdir), ["alone"])


class WindowsTwoCopies(wine.OnWine, test_saving.Saving):
    """Two copies in one folder on one screen, side by side, each keeping what the other saved."""

    def start_in(self, folder, server=None, **options):
        game = super().start_in(folder, **options)
        game.beside(len(self.games) - 1)
        return game

    def quit(self, game):
        super().quit(game)
        for other in self.games:
            if other is not game and other.running():
                other.activate_anew()


# Of the Linux saving tests, that of two copies in one folder; the others hold the Linux
# program's own file system and signals.
TWO_COPIES = "test_two_copies_in_one_folder_each_keep_what_the_other_saved"
for _name in dir(WindowsTwoCopies):
    if _name.startswith("test_"):
        setattr(WindowsTwoCopies, _name,
                getattr(test_saving.Saving, _name) if _name == TWO_COPIES else None)


if __name__ == "__main__":
    case.main()
