"""The Windows installer under Wine, run silently as a player's own: the shortcut plays in a window
and keeps game.cfg in the player's data folder, and uninstalling leaves that folder alone."""

import os

from rig import case, polling, wine

APPDATA = ("AppData", "Roaming", "Mines")
INSTALLED = ("AppData", "Local", "Programs", "Mines")
SHORTCUTS = ("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs")
INSTALLED_FILES = ["LICENSE.txt", "README.txt", "game.dat", "mines-window.exe", "mines.exe",
                   "uninstall.exe", "window"]


class Installer(wine.OnWine, case.GameTest):

    def user_folder(self, *parts):
        users = wine.session().drive_c("users")
        user = next(name for name in os.listdir(users) if name != "Public")
        return os.path.join(users, user, *parts)

    def test_silent_install_shortcut_start_and_uninstall_keeping_the_records(self):
        session = wine.session()
        self.assertEqual(session.run(session.package("installer"), "/S"), 0)
        self.assertEqual(sorted(os.listdir(self.user_folder(*INSTALLED))), INSTALLED_FILES)
        shortcut = os.path.join(self.user_folder(*SHORTCUTS), "Mines.lnk")
        self.assertTrue(os.path.isfile(os.path.join(self.user_folder(*SHORTCUTS),
                                                    "Mines (full screen).lnk")))

        # The shortcut starts the launcher, which starts the game and ends: the game is found
        # among the prefix's processes, in a window of the first run's size.
        self.assertEqual(session.run("start", "/unix", shortcut), 0)
        pid = polling.wait_for(lambda: session.processes("mines.exe"), polling.START_TIMEOUT,
                               "the game started by the shortcut")[0]
        game = wine.StartedGame(session, pid)
        self.assertEqual(game.window_size(), (800, 600))
        game.end_with_escape()
        data = self.user_folder(*APPDATA)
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
        self.assertFalse(os.path.exists(shortcut))
        self.assertEqual(os.listdir(data), ["game.cfg"])
        with open(os.path.join(data, "game.cfg"), "rb") as f:
            self.assertEqual(f.read(), saved)


if __name__ == "__main__":
    case.main()
