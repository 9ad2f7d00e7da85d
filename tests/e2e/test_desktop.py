"""The game on a desktop: the installed `mines` command under a small real window manager
(evilwm). Started as the desktop entry starts it, the game opens a window of its own size, named
and classed for the taskbar and carrying the game's icon, and the manager's close request ends
it with game.cfg saved; the entry's full-screen action, and a player's own Allegro
configuration, give the full screen instead. Where no folder takes game.cfg, the window says so."""

import ctypes
import os
import re
import shlex
import shutil
import stat
import subprocess
import tempfile

import test_saving
from rig import case, install, xlib
from rig.paths import tool_environment
from rig.polling import wait_for

PREFIX = "/usr/local"
FIRST_RUN_CFG = ("800 \n600 \n8 \n8 \n10 \n1\n"
                 "999\nAnonymous \n999\nAnonymous \n999\nAnonymous \n")
WINDOW_TIMEOUT = 20.0  # seconds for the window to be managed (sanitizer builds start slowly)
WM_CLASS = '"mines", "Mines"'
MENU_BAR = "menu_bar"
WINDOW, FULL_SCREEN = "a window", "the full screen"
# What a taskbar sends to close a window: _NET_CLOSE_WINDOW to the root window, from a pager.
SOURCE_PAGER = 2
SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)  # SubstructureNotify and SubstructureRedirect
# --help gives each option a line that says what it does; a refused option, the usage alone.
HELP_LINES = [r"(?m)^usage: mines "] + [r"(?m)^  %s +\w" % option for option in
                                         ("--desktop", "--window", "--fullscreen", "-h, --help",
                                          "--version")]
USAGE = [r"\Ausage: mines [^\n]*\n\Z"]


def managed_windows():
    """The windows the manager lists as its clients."""
    return re.findall(r"0x[0-9a-f]+", case.x_tool("xprop", "-root", "_NET_CLIENT_LIST"))


def attributes(window):
    """xwininfo's view of a window, as a dict of its "Name: value" lines."""
    found = {}
    for line in case.x_tool("xwininfo", "-id", str(window)).splitlines():
        key, sep, value = line.strip().partition(": ")
        if sep:
            found[key] = value.strip()
    return found


def parse_xpm(text):
    """(width, height, rows) of an XPM, each row a list of (r, g, b) or None where it is
    see-through."""
    strings = re.findall(r'"([^"]*)"', text)
    width, height, count, per_pixel = map(int, strings[0].split())
    colours = {}
    for line in strings[1:1 + count]:
        code, spec = line[:per_pixel], line[per_pixel:].split()
        value = spec[spec.index("c") + 1]
        colours[code] = None if value == "None" else tuple(bytes.fromhex(value[1:]))
    rows = [[colours[row[i:i + per_pixel]] for i in range(0, width * per_pixel, per_pixel)]
            for row in strings[1 + count:1 + count + height]]
    return width, height, rows


def pixmap_image(pixmap):
    """(width, height, depth, pixel(x, y)) of a pixmap on the rig's X connection."""
    server = case.server()
    x = server.x
    x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + [
        ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    root, px, py = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    w, h, border, depth = (ctypes.c_uint() for _ in range(4))
    if not x.XGetGeometry(server.connection, pixmap, ctypes.byref(root), ctypes.byref(px),
                          ctypes.byref(py), ctypes.byref(w), ctypes.byref(h),
                          ctypes.byref(border), ctypes.byref(depth)):
        raise AssertionError("pixmap 0x%x does not exist" % pixmap)
    image = x.XGetImage(server.connection, pixmap, 0, 0, w.value, h.value, xlib.ALL_PLANES,
                       xlib.ZPIXMAP)
    im = image.contents
    data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    stride, bits, lsb_first = im.bytes_per_line, im.bits_per_pixel, im.bitmap_bit_order == 0
    x.XFree(image)

    def pixel(col, row):
        if bits == 1:
            byte = data[row * stride + col // 8]
            return (byte >> (col % 8 if lsb_first else 7 - col % 8)) & 1
        blue, green, red = data[row * stride + 4 * col:row * stride + 4 * col + 3]
        return red, green, blue

    return w.value, h.value, depth.value, pixel


class Desktop(case.GameTest):

    @classmethod
    def setUpClass(cls):
        # The player's own Allegro configuration is what the tests set up, nothing else.
        os.environ.pop("ALLEGRO", None)
        cls.wm_home = tempfile.mkdtemp(prefix="mines-wm-")
        cls.wm = subprocess.Popen([case.tool("evilwm"), "-fn", "fixed"], cwd=cls.wm_home,
                                  env=dict(tool_environment(), HOME=cls.wm_home,
                                           DISPLAY=case.server().display),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: "window id" in case.x_tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                 what="the window manager to run")

        cls.manifest = install.KeptManifest()
        cls.stage = tempfile.mkdtemp(prefix="mines-stage-")
        cls.root = install.install_into(cls.stage, PREFIX)

    @classmethod
    def tearDownClass(cls):
        cls.wm.terminate()
        cls.wm.wait(10)
        shutil.rmtree(cls.wm_home, True)
        shutil.rmtree(cls.stage, True)
        cls.manifest.restore()

    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.workdir, "home")
        os.mkdir(self.home)
        self.data = os.path.join(self.home, ".local", "share", "mines")
        self.env = {"HOME": self.home, "XDG_DATA_HOME": ""}

    def entry_command(self, action=None):
        """The words of the desktop entry's Exec line, or of one of its actions'."""
        group = "Desktop Action " + action if action else "Desktop Entry"
        with open(os.path.join(self.root, "share", "applications", "mines.desktop")) as f:
            text = f.read()
        body = text.split("[%s]\n" % group, 1)[1].split("\n[", 1)[0]
        words = shlex.split(re.search(r"^Exec=(.*)$", body, re.M).group(1))
        self.assertEqual(words[0], "mines")
        return words[1:]

    def launch(self, args, where=None, env=None, user=None):
        """The installed command, started in `where` (the current directory of a terminal) or,
        by default, in a folder of its own as a desktop starts it; as `user`, when given."""
        where = where or os.path.join(self.workdir, "started-from")
        os.makedirs(where, exist_ok=True)
        # A window the manager still lists from an earlier run would pass for this one's.
        wait_for(lambda: self.game_window() is None, what="the last game's window to go")
        game = self.start(program=os.path.join(self.root, "bin", "mines"), workdir=where,
                          args=args, shim=dict(self.env, **(env or {})), preload=False, user=user)
        game.data = self.data if "--desktop" in args else where
        game.workdir = game.data  # where the game writes: game.cfg and screen.bmp are read there
        return game

    def game_window(self):
        for window in managed_windows():
            if "WM_CLASS(STRING) = " + WM_CLASS in case.x_tool("xprop", "-id", window, "WM_CLASS"):
                return window
        return None

    def wait_window(self, game):
        """The game's managed window, once it is there; the rig then addresses the game in it."""
        def shown():
            if game.ended():
                raise AssertionError("the game ended with status %s: %s" %
                                     (game.process.returncode, game.stderr()))
            return self.game_window()
        window = wait_for(shown, WINDOW_TIMEOUT, "the game's window")
        info = attributes(window)
        origin = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
        game.origin = lambda: origin
        # Keys go where the pointer is, with this manager.
        case.server().warp(origin[0] + game.screen_w // 2, origin[1] + game.screen_h // 2)
        return window, info

    def assertFullScreen(self, game):
        shot = game.wait_ready()
        self.assertEqual((shot.width, shot.height), (800, 600))
        # The full-screen driver centres the mode on the X screen, in a window of the whole
        # screen that no manager handles; the managed window stays unmapped.
        game.wait_shows(MENU_BAR, 0, 0)
        self.assertIsNone(self.game_window())
        covering = [info for info in map(attributes, case.server().top_windows())
                    if info.get("Override Redirect State") == "yes"
                    and info.get("Map State") == "IsViewable"
                    and (info.get("Width"), info.get("Height")) ==
                    (str(case.server().width), str(case.server().height))]
        self.assertTrue(covering, "no window covers the X screen")

    def close_through_the_manager(self, window):
        server = case.server()
        x = server.x
        event = xlib.ClientMessage(type=xlib.CLIENT_MESSAGE, window=int(window, 16), format=32,
                                   message_type=x.XInternAtom(server.connection,
                                                              b"_NET_CLOSE_WINDOW", 0))
        event.data[0] = xlib.CURRENT_TIME
        event.data[1] = SOURCE_PAGER
        x.XSendEvent(server.connection, server.root, 0, SUBSTRUCTURE_MASKS, ctypes.byref(event))
        x.XSync(server.connection, 0)

    def data_cfg(self, game):
        with open(os.path.join(game.data, "game.cfg")) as f:
            return f.read()

    def test_desktop_launch_opens_a_named_window_with_the_icon_and_closes_through_the_manager(self):
        game = self.launch(self.entry_command())
        window, info = self.wait_window(game)
        self.assertEqual((info["Width"], info["Height"]), ("800", "600"))
        self.assertEqual(info["Map State"], "IsViewable")
        properties = case.x_tool("xprop", "-id", window)
        self.assertIn('WM_NAME(STRING) = "Mines"', properties)
        self.assertIn("WM_CLASS(STRING) = " + WM_CLASS, properties)

        shot = game.wait_ready()
        self.assertEqual((shot.width, shot.height), (800, 600))
        game.wait_shows(MENU_BAR, 0, 0)

        # The icon on the window is the one the art tool drew, mask and colours.
        icon = re.search(r"bitmap id # to use for icon: (0x[0-9a-f]+)", properties)
        mask = re.search(r"bitmap id # of mask for icon: (0x[0-9a-f]+)", properties)
        self.assertTrue(icon and mask, "no icon in WM_HINTS:\n" + properties)
        with open(os.path.join(install.build_folder(), "art", "icons", "mines.xpm")) as f:
            width, height, drawn = parse_xpm(f.read())
        iw, ih, _, colour = pixmap_image(int(icon.group(1), 16))
        mw, mh, mask_depth, opaque = pixmap_image(int(mask.group(1), 16))
        self.assertEqual((iw, ih, mw, mh, mask_depth), (width, height, width, height, 1))
        wrong = [(col, row) for row in range(height) for col in range(width)
                 if opaque(col, row) != (drawn[row][col] is not None)
                 or (drawn[row][col] is not None and colour(col, row) != drawn[row][col])]
        self.assertFalse(wrong, "%d icon pixels differ from mines.xpm, the first at %s" %
                         (len(wrong), wrong[:3]))

        self.close_through_the_manager(window)
        self.finish(game, 0)
        self.assertEqual(self.data_cfg(game), FIRST_RUN_CFG)
        self.assertEqual(sorted(os.listdir(game.data)), ["game.cfg", "screen.bmp"])

    def test_how_the_command_shows_the_game(self):
        own = os.path.join(self.workdir, "own-allegro")
        terminal = os.path.join(self.workdir, "terminal")
        full_screen_cfg = "[graphics]\ngfx_card = XWFS\n"
        window_cfg = "[graphics]\ngfx_card = XWIN\n"
        cases = [
            ("the full-screen action", self.entry_command("fullscreen"), {}, {}, FULL_SCREEN),
            ("--window from a terminal", ["--window"], {}, {}, WINDOW),
            ("from a terminal without options", [], {}, {}, FULL_SCREEN),
            ("the player's ~/.allegrorc", ["--desktop"], {".allegrorc": full_screen_cfg}, {},
             FULL_SCREEN),
            ("the player's ~/allegro.cfg", ["--desktop", "--fullscreen"],
             {"allegro.cfg": window_cfg}, {}, WINDOW),
            ("the player's ALLEGRO folder", ["--desktop"], {}, {"ALLEGRO": own}, FULL_SCREEN),
        ]
        os.mkdir(own)
        with open(os.path.join(own, "allegro.cfg"), "w") as f:
            f.write(full_screen_cfg)
        for name, args, home_files, env, shown in cases:
            with self.subTest(name):
                for file_name, text in home_files.items():
                    with open(os.path.join(self.home, file_name), "w") as f:
                        f.write(text)
                game = self.launch(args, None if "--desktop" in args else terminal, env)
                try:
                    if shown == WINDOW:
                        self.wait_window(game)
                        game.wait_ready()
                        game.wait_shows(MENU_BAR, 0, 0)
                    else:
                        self.assertFullScreen(game)
                    self.quit(game)
                    self.assertEqual(self.data_cfg(game), FIRST_RUN_CFG)
                finally:
                    game.kill()
                    for file_name in home_files:
                        os.remove(os.path.join(self.home, file_name))
                    shutil.rmtree(game.data, True)

    def test_a_desktop_start_with_no_folder_it_can_write_tells_the_player_in_the_window(self):
        # Root may write any folder: a root run plays as nobody, who must reach the installation.
        as_root = os.geteuid() == 0
        for folder in (self.stage, self.workdir):
            os.chmod(folder, 0o755)
        above = os.path.dirname(self.workdir)
        if as_root and not all(os.stat(folder).st_mode & stat.S_IXOTH
                               for folder in [above] + test_saving.parents(above)):
            self.skipTest("nobody cannot reach the folder of temporary files, " + above)
        # A read-only home: no data folder can be made there, and the desktop starts the game in
        # the home folder.
        os.chmod(self.home, 0o555)
        self.addCleanup(os.chmod, self.home, 0o755)
        game = self.launch(self.entry_command(), where=self.home,
                           user=test_saving.NOBODY if as_root else None)
        game.data = self.home
        self.wait_window(game)
        game.wait_shows(MENU_BAR, 0, 0)
        wait_for(game.shows_notice, what="the notice in the window")
        cfg = os.path.join(os.path.realpath(self.home), "game.cfg")
        lines = game.stderr().splitlines()
        self.assertEqual(len(lines), 2, lines)
        self.assertIn("the data folder %s cannot be used" % self.data, lines[0])
        self.assertEqual(lines[1], test_saving.CANNOT_SAVE_LINE % (cfg, test_saving.DENIED))

        # Told once: the save at the end fails for the same reason, and says nothing more.
        self.quit(game)
        self.assertEqual(game.stderr().splitlines(), lines)
        self.assertEqual(game.messages(), [])
        self.assertEqual(os.listdir(self.home), [])

    def test_help_version_and_an_unknown_option(self):
        version = [r"\Amines %s\n\Z" % re.escape(install.project_version())]
        for args, status, shown in [(["--help"], 0, HELP_LINES), (["-h"], 0, HELP_LINES),
                                    (["--window", "--version"], 0, version),
                                    (["--windowed"], 2, USAGE), (["--windowed", "--help"], 2, USAGE)]:
            with self.subTest(" ".join(args)):
                run = subprocess.run([os.path.join(self.root, "bin", "mines")] + args,
                                     capture_output=True, text=True, timeout=10,
                                     env=dict(tool_environment(), DISPLAY=case.server().display))
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                answer, silent = (run.stdout, run.stderr) if status == 0 else (run.stderr, run.stdout)
                self.assertEqual(silent, "")
                for pattern in shown:
                    self.assertRegex(answer, pattern)


if __name__ == "__main__":
    case.main()
