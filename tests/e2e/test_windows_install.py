"""The Windows installer under Wine, run silently as a player's own: one shortcut plays in a window,
the other on the full screen, both keeping game.cfg in the player's data folder, and uninstalling
leaves that folder alone."""

import os
import tempfile

from rig import case, polling, wine

APPDATA = ("AppData", "Roaming", "Mines")
INSTALLED = ("AppData", "Local", "Programs", "Mines")
SHORTCUT_FOLDER = ("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs")
INSTALLED_FILES = ["LICENSE.txt", "README.txt", "game.dat", "mines-window.exe", "mines.exe",
                   "uninstall.exe", "window"]
# Xvfb has no mode but its own, so Allegro's full screen cannot be had there and the game falls
# back to a window of the same size: what tells the shortcuts apart is whether the game asked
# DirectDraw for the full screen, as Wine's trace of it shows.
DIRECTDRAW_TRACE = "-all,trace+ddraw"
FULL_SCREEN_ASKED = "DDSCL_FULLSCREEN"
SHORTCUTS = [("Mines.lnk", False), ("Mines (full screen).lnk", True)]


class Installer(wine.OnWine, case.GameTest):

    def user_folder(self, *parts):
        users = wine.session().drive_c("users")
        user = next(name for name in os.listdir(users) if name != "Public")
        return os.path.join(users, user, *parts)

    def test_silent_install_both_shortcuts_and_uninstall_keeping_the_records(self):
        session = wine.session()
        self.assertEqual(session.run(session.package("installer"), "/S"), 0)
        self.assertEqual(sorted(os.listdir(self.user_folder(*INSTALLED))), INSTALLED_FILES)
        shortcuts = self.user_folder(*SHORTCUT_FOLDER)

        # Each shortcut starts the game, the window's through its launcher, which ends at once:
        # the game is found among the prefix's processes, in a window of the first run's size,
        # and keeps game.cfg in the player's data folder.
        data = self.user_folder(*APPDATA)
        for name, full_screen in SHORTCUTS:
            with self.subTest(name), tempfile.TemporaryFile("w+") as trace:
                if os.path.exists(os.path.join(data, "game.cfg")):
                    os.remove(os.path.join(data, "game.cfg"))
                self.assertEqual(session.run_traced(DIRECTDRAW_TRACE, trace, "start", "/unix",
                                                    os.path.join(shortcuts, name)), 0)
                pid = polling.wait_for(lambda: session.processes("mines.exe"),
                                       polling.START_TIMEOUT, "the game started by the shortcut")[0]
                game = wine.StartedGame(session, pid)
                game.wait_window_size((800, 600))
                game.end_with_escape()
                trace.seek(0)
                self.assertEqual(FULL_SCREEN_ASKED in trace.read(), full_screen,
                                 "the game never asked DirectDraw for the full screen" if full_screen
                                 else "the game asked DirectDraw for the full screen")
                self.assertEqual(os.listdir(data), ["game.cfg"])
                with open(os.path.join(data, "game.cfg"), "rb") as f:
                    saved = f.read()
                self.assertTrue(saved.startswith(b"800 \r\n600 \r\n"), saved)

        installed = self.user_folder(*INSTALLED)
        self.assertEqual(session.run(os.path.join(installed, "uninstall.exe"), "/S"), 0)
        # NSIS runs its uninstaller from a copy of its own and returns at once; the folder goes
        # only once every file the installer put there has.
        try:
            polling.wait_for(lambda: not os.path.exists(installed), polling.START_TIMEOUT,
                             "the program removed")
        except AssertionError:
            self.fail("the uninstaller left %s" % sorted(os.listdir(installed)))
        for name, _ in SHORTCUTS:
            self.assertFalse(os.path.exists(os.path.join(shortcuts, name)), name)
        self.assertEqual(os.listdir(data), ["game.cfg"])
        with open(os.path.join(data, "game.cfg"), "rb") as f:
            self.assertEqual(f.read(), saved)


if __name__ == "__main__":
    case.main()
