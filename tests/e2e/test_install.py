"""The installed game: `cmake --install` into a staging folder, the `mines` command started from
elsewhere (and from the desktop), the desktop entry with its full-screen action, the metainfo for
software centres, the manual page, the icons, and the list of installed files that uninstalling
relies on."""

import os
import shutil
import signal
import struct
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

from rig import case, install
from rig.paths import tool_environment

PREFIX = "/usr/local"
SOURCE_TREE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Bytes per pixel of 8-bit PNG colour types: grey, RGB, palette, grey and alpha, RGBA.
PNG_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def decode_png(data):
    """(width, height) of a PNG, after checking its chunks, their CRCs and that the image data
    inflates to exactly the rows the header announces; raises ValueError otherwise."""
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("no PNG signature")
    position, chunks = 8, []
    while position < len(data):
        if position + 12 > len(data):
            raise ValueError("chunk cut short")
        length, kind = struct.unpack_from(">I4s", data, position)
        body = data[position + 8:position + 8 + length]
        crc, = struct.unpack_from(">I", data, position + 8 + length)
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in chunk %r" % kind)
        chunks.append((kind, body))
        position += 12 + length
    if not chunks or chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        raise ValueError("IHDR first and IEND last are required")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if depth != 8 or colour not in PNG_CHANNELS or interlace != 0:
        raise ValueError("unexpected format: depth %d, colour type %d, interlace %d" %
                         (depth, colour, interlace))
    pixels = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    if len(pixels) != height * (1 + width * PNG_CHANNELS[colour]):
        raise ValueError("image data holds %d bytes for %dx%d" % (len(pixels), width, height))
    return width, height


def desktop_entry(text):
    """The groups of a desktop entry, each a dict of its keys; raises ValueError on a line that
    is neither a comment, a group header nor a key, on a key given twice, or without a
    [Desktop Entry] group."""
    groups, group = {}, None
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            group = groups.setdefault(line[1:-1], {})
            continue
        key, sep, value = line.partition("=")
        key = key.strip()
        if group is None or not sep or not key or not all(
                ch.isalnum() or ch in "-[]@_." for ch in key):
            raise ValueError("line %d is not a key of a group: %r" % (number, line))
        if key in group:
            raise ValueError("key %s given twice" % key)
        group[key] = value.strip()
    if "Desktop Entry" not in groups:
        raise ValueError("no [Desktop Entry] group")
    return groups


def files_under(folder):
    return sorted(os.path.join(top, name) for top, _, names in os.walk(folder) for name in names)


def tree_under(folder):
    """Every folder and file below `folder`, relative to it."""
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, folders, names in os.walk(folder) for name in folders + names)


class Installed(case.GameTest):

    @classmethod
    def setUpClass(cls):
        cls.manifest = install.KeptManifest()

    @classmethod
    def tearDownClass(cls):
        cls.manifest.restore()

    def setUp(self):
        super().setUp()
        self.stage = tempfile.mkdtemp(prefix="mines-stage-")
        self.addCleanup(shutil.rmtree, self.stage, True)
        self.root = install.install_into(self.stage, PREFIX)

    def installed(self, *parts):
        return os.path.join(self.root, *parts)

    def listing(self, folder):
        return sorted(os.listdir(folder))

    def run_command(self, command, workdir, args=(), env=None):
        """The installed command under the X server; the game's files are read in `workdir`
        (an environment that the command itself sees can be added). Nothing is preloaded: the
        command is a shell script, and the installed program runs as a player would run it."""
        game = self.start(program=command, workdir=workdir, args=args, shim=env, preload=False)
        return game

    def test_command_runs_from_another_folder_by_its_path_and_through_a_link(self):
        command = self.installed("bin", "mines")
        self.assertTrue(os.access(command, os.X_OK), "the mines command is not executable")
        link_folder = os.path.join(self.workdir, "home-bin")
        os.mkdir(link_folder)
        link = os.path.join(link_folder, "mines")
        os.symlink(command, link)
        game_folder = self.listing(self.installed("lib", "mines"))
        self.assertEqual(game_folder, ["displays", "game.dat", "mines"])

        program = os.path.realpath(self.installed("lib", "mines", "mines"))
        # The command becomes the game, so that the signal a session's end sends it reaches the game.
        for name, started, end in [("by its full path", command, None),
                                   ("through a symbolic link", link, signal.SIGTERM)]:
            with self.subTest(name):
                here = os.path.join(self.workdir, name.replace(" ", "_"))
                os.mkdir(here)
                game = self.run_command(started, here)
                shot = game.wait_ready()
                running = os.path.realpath("/proc/%d/exe" % game.process.pid)
                self.assertEqual((shot.width, shot.height), (800, 600))
                self.assertShot(shot, "menu_bar", 0, 0)
                self.assertEqual(self.listing(here), ["screen.bmp"])
                if end:
                    game.process.send_signal(end)
                    self.finish(game, 0)
                else:
                    self.quit(game)
                self.assertEqual(running, program, "the command's process is not the game")
                self.assertEqual(self.listing(here), ["game.cfg", "screen.bmp"])
                with open(os.path.join(here, "game.cfg")) as f:
                    self.assertEqual(len(f.read().splitlines()), 12)
                self.assertEqual(self.listing(self.installed("lib", "mines")), game_folder)

    def test_desktop_start_runs_in_the_data_folder_which_it_creates(self):
        home = os.path.join(self.workdir, "home")
        other_home = os.path.join(self.workdir, "other-home")
        xdg = os.path.join(self.workdir, "xdg", "data")
        # An empty or relative XDG_DATA_HOME counts as unset, as the base directory rules say.
        cases = [("XDG_DATA_HOME", {"XDG_DATA_HOME": xdg, "HOME": home}, os.path.join(xdg, "mines")),
                 ("HOME", {"XDG_DATA_HOME": "", "HOME": home},
                  os.path.join(home, ".local", "share", "mines")),
                 ("a relative XDG_DATA_HOME", {"XDG_DATA_HOME": "data", "HOME": other_home},
                  os.path.join(other_home, ".local", "share", "mines"))]
        for name, env, data in cases:
            with self.subTest(name):
                here = os.path.join(self.workdir, "cwd-" + name)
                os.mkdir(here)
                self.assertFalse(os.path.exists(data))
                game = self.run_command(self.installed("bin", "mines"), here, ["--desktop"], env)
                game.workdir = data  # where the game writes: game.cfg and screen.bmp are read there
                game.wait_ready()
                self.quit(game)
                self.assertEqual(self.listing(data), ["game.cfg", "screen.bmp"])
                self.assertEqual(self.listing(here), [])

    def start_from_the_desktop(self, env, played_in=None):
        """A desktop start in a current folder of its own, played in `played_in` (by default
        that folder) and quit; returns the folder and the lines on standard error."""
        here = tempfile.mkdtemp(prefix="cwd-", dir=self.workdir)
        game = self.run_command(self.installed("bin", "mines"), here, ["--desktop"], env)
        game.workdir = played_in or here
        game.wait_ready()
        self.quit(game)
        return here, game.stderr().splitlines()

    def assertRefused(self, data, lines):
        self.assertEqual(len(lines), 1, lines)
        self.assertIn(data, lines[0])
        self.assertIn("settings and records will not be kept there", lines[0])

    def test_a_data_folder_yet_to_be_made_inside_the_game_folder_is_refused(self):
        # Without an X server the game ends at once: what the command did before it is all there is.
        game_folder = self.installed("lib", "mines")
        link = os.path.join(self.workdir, "link")
        os.symlink(game_folder, link)
        env = dict(tool_environment(), HOME=os.path.join(self.workdir, "home"))
        env.pop("DISPLAY", None)
        for name, above in [("by its path", game_folder), ("through a link", link)]:
            with self.subTest(name):
                xdg = os.path.join(above, name.replace(" ", "-"))
                before = tree_under(game_folder)
                run = subprocess.run([self.installed("bin", "mines"), "--desktop"], cwd=self.workdir,
                                     env=dict(env, XDG_DATA_HOME=xdg), capture_output=True, text=True,
                                     timeout=60)
                self.assertEqual(tree_under(game_folder), before)
                self.assertRefused(os.path.join(xdg, "mines"), run.stderr.splitlines()[:1])

    def test_desktop_start_without_its_data_folder_plays_in_the_current_folder(self):
        # Regular files in the way stop mkdir as they would a read-only home, for root as well.
        in_the_way = os.path.join(self.workdir, "a-file")
        taken = os.path.join(self.workdir, "taken")
        os.mkdir(taken)
        for path in (in_the_way, os.path.join(taken, "mines")):
            with open(path, "w") as f:
                f.write("not a folder\n")
        home = os.path.join(self.workdir, "home")
        os.mkdir(home)
        cases = [("a file above XDG_DATA_HOME", os.path.join(in_the_way, "data")),
                 ("a file of the data folder's name", taken)]
        for name, xdg in cases:
            with self.subTest(name):
                here, lines = self.start_from_the_desktop({"XDG_DATA_HOME": xdg, "HOME": home})
                self.assertRefused(os.path.join(xdg, "mines"), lines)
                self.assertEqual(self.listing(here), ["game.cfg", "screen.bmp"])

    def test_no_data_home_makes_the_game_play_inside_the_package(self):
        with open(self.manifest.path) as f:
            package = sorted(self.stage + path for path in f.read().split("\n") if path)
        share_data = self.installed("share", "mines")
        game_folder = self.installed("lib", "mines")
        # The prefix's share holds no folder of the package's named mines; its lib holds the
        # game's own, which is refused.
        for name, xdg, played_in in [("share", self.installed("share"), share_data),
                                     ("lib", self.installed("lib"), None)]:
            with self.subTest(name):
                here, lines = self.start_from_the_desktop({"XDG_DATA_HOME": xdg}, played_in)
                if played_in:
                    self.assertEqual(lines, [])
                    self.assertEqual(self.listing(played_in), ["game.cfg", "screen.bmp"])
                    shutil.rmtree(played_in)
                else:
                    self.assertRefused(game_folder, lines)
                    self.assertEqual(self.listing(here), ["game.cfg", "screen.bmp"])
                self.assertEqual(files_under(self.stage), package)

    def test_desktop_entry_metainfo_manual_page_and_icons(self):
        version = install.project_version()
        with open(self.installed("share", "applications", "mines.desktop")) as f:
            groups = desktop_entry(f.read())
        entry = groups["Desktop Entry"]
        self.assertEqual(entry.get("Type"), "Application")
        self.assertTrue(entry.get("Name"))
        self.assertEqual(entry.get("Icon"), "mines")
        exec_words = entry.get("Exec", "").split()
        self.assertEqual(exec_words[:1], ["mines"], "Exec starts another command")
        self.assertIn("--desktop", exec_words)
        self.assertEqual(entry.get("Terminal", "false"), "false")
        # The taskbar matches the game's window to the entry by the window's class.
        self.assertEqual(entry.get("StartupWMClass"), "Mines")
        actions = [a for a in entry.get("Actions", "").split(";") if a]
        self.assertEqual(len(actions), 1, "one action, the full screen")
        action = groups.get("Desktop Action " + actions[0], {})
        self.assertEqual(action.get("Name"), "Full screen")
        action_words = action.get("Exec", "").split()
        self.assertEqual(action_words[:1], ["mines"])
        self.assertIn("--fullscreen", action_words)
        self.assertIn("--desktop", action_words)

        metainfo = self.listing(self.installed("share", "metainfo"))
        self.assertEqual(len(metainfo), 1)
        component = ElementTree.parse(self.installed("share", "metainfo", metainfo[0])).getroot()
        self.assertEqual(component.get("type"), "desktop-application")
        self.assertEqual(metainfo[0], component.findtext("id") + ".metainfo.xml")
        self.assertEqual(component.findtext("name"), entry["Name"])
        launchable = component.find("launchable")
        self.assertEqual((launchable.get("type"), launchable.text), ("desktop-id", "mines.desktop"))
        self.assertIn("Game", [c.text for c in component.iter("category")])
        self.assertIsNotNone(component.find("content_rating"))
        self.assertEqual([r.get("version") for r in component.iter("release")], [version])
        # The tree's own checks: the metainfo where centres look, and its launchable installed.
        tree = subprocess.run(["appstreamcli", "validate-tree", "--no-net", self.root],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(tree.returncode, 0, tree.stdout + tree.stderr)

        page = self.installed("share", "man", "man6", "mines.6")
        with open(page) as f:
            text = f.read()
        self.assertEqual(text.split()[:3], [".TH", "MINES", "6"])
        self.assertIn('"Mines %s"' % version, text.splitlines()[0])
        for option in ("desktop", "window", "fullscreen"):
            self.assertIn(".B \\-\\-" + option, text, "the manual page leaves out --" + option)
        if shutil.which("groff"):
            render = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", page],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual((render.returncode, render.stderr), (0, ""), "groff warnings")

        hicolor = self.installed("share", "icons", "hicolor")
        icons = files_under(hicolor)
        self.assertTrue(icons, "no icons installed")
        for path in icons:
            relative = os.path.relpath(path, hicolor)
            with self.subTest(relative):
                size, *rest = relative.split(os.sep)
                self.assertEqual(rest, ["apps", "mines.png"],
                                 "%s is not where the hicolor theme looks for it" % relative)
                n = int(size.split("x")[0])
                self.assertEqual(size, "%dx%d" % (n, n))
                with open(path, "rb") as f:
                    self.assertEqual(decode_png(f.read()), (n, n))
        self.assertIn(os.path.join(hicolor, "48x48", "apps", "mines.png"), icons)

    def make(self, target, stage, folders):
        """`make install` or `make uninstall` of this build into `stage`, its list of folders made
        kept in `folders`, away from the one of the developer's own installation."""
        env = tool_environment()
        # A make above this test (make test) must not hand its jobs down to this one.
        for name in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL"):
            env.pop(name, None)
        command = ["make", "-C", SOURCE_TREE, target, "BUILD=" + install.build_folder(),
                   "PREFIX=" + PREFIX, "DESTDIR=" + stage, "INSTALL_FOLDERS=" + folders]
        run = subprocess.run(command, env=env, capture_output=True, text=True,
                             timeout=install.INSTALL_TIMEOUT)
        self.assertEqual(run.returncode, 0, "make %s failed:\n%s%s" % (target, run.stdout, run.stderr))

    def test_make_uninstall_leaves_what_was_there_and_nothing_it_made(self):
        theirs = os.path.join("usr", "local", "share", "applications", "theirs.desktop")
        # What was there before the install: nothing; the prefix, with an empty folder of ours and
        # one that holds another program's file; nothing, with a second install that makes none.
        cases = [("a fresh prefix", [], [], 1),
                 ("folders already there", [os.path.join("usr", "local", "bin")], [theirs], 1),
                 ("installed twice", [], [], 2)]
        for name, folders, files, installs in cases:
            with self.subTest(name):
                stage = tempfile.mkdtemp(prefix="mines-make-", dir=self.workdir)
                for folder in folders + [os.path.dirname(f) for f in files]:
                    os.makedirs(os.path.join(stage, folder), exist_ok=True)
                for path in files:
                    with open(os.path.join(stage, path), "w") as f:
                        f.write("[Desktop Entry]\n")
                before = tree_under(stage)
                record = os.path.join(self.workdir, "folders-%s.txt" % name.replace(" ", "-"))
                for _ in range(installs):
                    self.make("install", stage, record)
                with open(self.manifest.path) as f:
                    listed = [stage + path for path in f.read().split("\n") if path]
                self.assertIn(stage + PREFIX + "/lib/mines/mines", listed)
                self.assertEqual(sorted(listed), sorted(set(files_under(stage)) -
                                                        {os.path.join(stage, f) for f in files}))
                self.make("uninstall", stage, record)
                self.assertEqual(tree_under(stage), before)


def untracked_outside_builds():
    """What git tells of the source tree's files it does not track, build folders left out."""
    run = subprocess.run(["git", "-C", SOURCE_TREE, "status", "--porcelain", "--ignored"],
                         env=tool_environment(), capture_output=True, text=True, timeout=30,
                         check=True)
    return [line for line in run.stdout.splitlines()
            if line[:2] in ("??", "!!") and not line[3:].startswith("build")]


class Playing(case.GameTest):

    def test_make_play_keeps_the_players_files_out_of_the_source_tree(self):
        if not os.path.isdir(os.path.join(SOURCE_TREE, ".git")):
            self.skipTest("the source tree is no git checkout")
        build = install.build_folder()
        # The player's own files in the build folder come back as they were.
        for name in ("game.cfg", "screen.bmp"):
            path = os.path.join(build, name)
            if os.path.exists(path):
                kept = os.path.join(self.workdir, name)
                shutil.copy2(path, kept)
                self.addCleanup(shutil.move, kept, path)
            else:
                self.addCleanup(lambda path=path: os.path.exists(path) and os.remove(path))
        before = untracked_outside_builds()
        # A make above this test (make test) must not hand its jobs down to this one.
        # The game's files are looked for where it plays.
        game = self.start(program=shutil.which("env"), preload=False, workdir=build,
                          args=["-u", "MAKEFLAGS", "-u", "MFLAGS", "-u", "MAKELEVEL", "make", "-C",
                                SOURCE_TREE, "play", "BUILD=" + build])
        game.wait_ready()
        self.quit(game)
        self.assertEqual(untracked_outside_builds(), before)
        self.assertTrue(os.path.exists(os.path.join(build, "game.cfg")), "it did not play in the "
                        "build folder")


if __name__ == "__main__":
    case.main()
