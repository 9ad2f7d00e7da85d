"""The Windows program under Wine on the module's X server: a Wine prefix of the module's own with
its Wine server, the window manager the game's window needs to be drawn, and one run of mines.exe
driven through the same Game as the Linux program, its window found by its process."""

import atexit
import glob
import os
import shutil
import subprocess
import tempfile
import time
import zipfile

from rig import case, model, program
from rig.paths import Paths, tool_environment
from rig.polling import KEY_ANSWER, MOVE_ATTEMPTS, START_TIMEOUT, wait_for

BACKTRACE_CHARS = 20000  # of the game's threads, enough for every thread of two copies
PREFIX_TIMEOUT = 120.0  # seconds for wineboot to make a new prefix (about 11 s when idle)
WINDOW_TIMEOUT = 20.0
SCREEN_W, SCREEN_H = model.WINE_X_SCREEN


def wine_program(name):
    """wine64 or wineserver, from the folder of the wine64 the rig was given."""
    return os.path.join(os.path.dirname(Paths.wine), name)


class Session:
    """A new Wine prefix, its Wine server kept running between programs, and openbox on the X
    server; stop() ends them and removes the prefix."""

    def __init__(self, server):
        self.server = server
        self.home = tempfile.mkdtemp(prefix="mines-wine-")
        self.prefix = os.path.join(self.home, "prefix")
        self.env = dict(tool_environment(), WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        HOME=self.home, DISPLAY=server.display)
        self.env.pop("MINES_SHIM_TIME_FILE", None)
        self.program = self.unpack(self.package("zip"), os.path.join(self.home, "game"))
        started = time.monotonic()
        # The prefix keeps the desktop's size that wineboot finds: made without this X server, it
        # says 1024x768, and no window of the largest mode fits there with its frame.
        subprocess.run([Paths.wine, "wineboot", "-i"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=PREFIX_TIMEOUT)
        # The server is started here, without the clock preload that the game's runs carry.
        subprocess.run([wine_program("wineserver"), "-w"], env=self.env, timeout=PREFIX_TIMEOUT)
        subprocess.run([wine_program("wineserver"), "-p"], env=self.env, check=True)
        self.boot_seconds = time.monotonic() - started
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], cwd=self.home,
                                        env=dict(self.env), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x_tool(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), what="openbox to run")

    @staticmethod
    def package(kind):
        """The Windows build's zip or installer."""
        pattern = {"zip": "mines-*-win64.zip", "installer": "mines-*-win64-setup.exe"}[kind]
        found = glob.glob(os.path.join(Paths.windows_build, pattern))
        if len(found) != 1:
            raise RuntimeError("no single %s in %s: make windows builds it" %
                               (pattern, Paths.windows_build))
        return found[0]

    @staticmethod
    def unpack(zip_path, folder):
        """The zip unpacked into `folder`; the path of its mines.exe."""
        with zipfile.ZipFile(zip_path) as packed:
            packed.extractall(folder)
            names = [n for n in packed.namelist() if n.endswith("/mines.exe")]
        return os.path.join(folder, names[0])

    def x_tool(self, name, *args):
        run = subprocess.run([name] + [str(a) for a in args], capture_output=True, text=True,
                             timeout=10, env=self.env)
        return run.stdout if run.returncode == 0 else ""

    def windows_path(self, path):
        """The Windows name of a file of this machine, through the prefix's drive Z:."""
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def run(self, *args, timeout=START_TIMEOUT * 4):
        """A Windows program run to its end (an installer, say); its status."""
        return subprocess.run([Paths.wine] + [str(a) for a in args], env=self.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode

    def run_traced(self, channels, trace, *args):
        """As run, with Wine's debug `channels` on in the program and in every program it starts,
        which write their trace to the file `trace` for as long as they run."""
        return subprocess.run([Paths.wine] + [str(a) for a in args],
                              env=dict(self.env, WINEDEBUG=channels), stdout=subprocess.DEVNULL,
                              stderr=trace, timeout=START_TIMEOUT * 4).returncode

    def end_session(self):
        """Ends the session as a log-off does: Wine asks each program's windows whether the
        session may end (WM_QUERYENDSESSION), tells them that it ends (WM_ENDSESSION), and once
        they have answered ends the program, as Windows does, if it has not ended itself."""
        return self.run("wineboot", "--end-session")

    def pids(self, matches):
        """The ids of this prefix's running processes for which matches(command, program) holds:
        the words of the command line and the program file, as /proc tells them."""
        found = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    command = f.read().split(b"\0")
                with open("/proc/%s/environ" % pid, "rb") as f:
                    environ = f.read().split(b"\0")
                runs = os.readlink("/proc/%s/exe" % pid)
            except OSError:
                continue
            if ("WINEPREFIX=" + self.prefix).encode() in environ and matches(command, runs):
                found.append(int(pid))
        return found

    def processes(self, name):
        """The ids of this prefix's running Wine processes whose program is `name` (say
        mines.exe)."""
        return self.pids(lambda command, _: command[0].replace(b"\\", b"/").endswith(
            b"/" + name.encode()))

    def stop(self):
        self.manager.terminate()
        self.manager.wait(10)
        subprocess.run([wine_program("wineserver"), "-k"], env=self.env)
        subprocess.run([wine_program("wineserver"), "-w"], env=self.env, timeout=60)
        shutil.rmtree(self.home, ignore_errors=True)


class WindowsGame(program.Game):
    """mines.exe run by wine64 in the session's prefix, with the calendar pinned by the clock
    preload instead of the shim. Game coordinates are those of the window's inside, wherever
    Allegro and the window manager put it. The shim's other arrangements (refused modes, failed
    bitmaps) have no equivalent here."""

    # Allegro's Windows mouse reads the system's pointer in a window: it has no reckoning of its
    # own that could undo a move.
    pointer_settle = 0.0
    # The digit reaches the game as on Linux, but under Wine a pass of the custom field dialog
    # spends about 25 ms printing its fields (each print hides and shows Allegro's pointer through
    # Wine's DirectDraw) against about 5 ms in the frame pump, so the pump takes about four keys in
    # five. A pass ends well inside the wait, so a key is sent again only once it is lost.
    key_attempts = 40
    key_answer = 0.5

    def __init__(self, server, session, channels="", **options):
        self.session = session
        self.channels = channels
        self.window = None
        self.place = None
        options.setdefault("program", session.program)
        super().__init__(server, **options)

    def command(self, args):
        return [Paths.wine, self.program] + list(args)

    def environment(self, env):
        env.update(WINEPREFIX=self.session.prefix, WINEDEBUG=self.debug_channels(),
                   HOME=self.session.home)
        # Without a time file the clock preload leaves the clock as it is.
        env["LD_PRELOAD"] = Paths.wine_clock

    def debug_channels(self):
        """Wine's messages on standard error: the text of every message box, so a test can read
        what Allegro shows in one, and the test's own `channels`."""
        return ",".join(filter(None, ["-all,trace+msgbox", self.channels]))

    def wait_exit(self, timeout=program.EXIT_TIMEOUT):
        """As for the Linux program; a program that does not end is shown with the backtraces
        of its threads, from Wine's debugger, before it is killed."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            backtraces = self.backtraces()
            self.kill()
            raise AssertionError("the program did not end within %.0f s; its threads:\n%s" %
                                 (timeout, backtraces))

    def backtraces(self):
        """Where every thread of the game's processes stands, as Wine's debugger tells it; the
        prefix's services, whose threads come first and are many, are left out."""
        with tempfile.TemporaryFile("w+") as trace:
            subprocess.run([Paths.wine, "winedbg", "--command", "backtrace all"],
                           env=self.session.env, stdout=trace, stderr=subprocess.STDOUT,
                           stdin=subprocess.DEVNULL, timeout=60)
            trace.seek(0)
            threads = trace.read().split("Backtracing for thread ")
        exe = os.path.basename(self.program)
        return "".join("Backtracing for thread " + t for t in threads
                       if exe in t.split("\n", 1)[0])[-BACKTRACE_CHARS:]

    def switched_mode(self, w, h):
        super().switched_mode(w, h)
        self.place = None

    def find_window(self):
        """The X window of this process's game window, once the manager shows it (xdotool's
        conditions must all hold with --all: by default any one does)."""
        def shown():
            if self.ended():
                raise AssertionError("the program ended with status %s\n%s" %
                                     (self.process.returncode, self.stderr()[-2000:]))
            found = self.session.x_tool("xdotool", "search", "--all", "--onlyvisible", "--pid",
                                        self.process.pid, "--name", "^Mines$").split()
            return found[0] if found else None
        try:
            self.window = wait_for(shown, WINDOW_TIMEOUT, "the game's window")
        except AssertionError:
            found = self.session.x_tool("xdotool", "search", "--all", "--pid", self.process.pid,
                                        "--name", "^Mines$").split()
            raise AssertionError("no window of the game is shown; its windows: %s\n%s" % ([
                (w, self.session.x_tool("xwininfo", "-id", w).split("Map State:")[-1].split()[:1])
                for w in found], self.backtraces()))
        return self.window

    def window_place(self):
        """The top left corner of the window's inside on the X screen and its size."""
        return case.window_place(self.session.x_tool("xwininfo", "-id", self.window))

    def origin(self):
        if self.place is None:
            if self.window is None:
                self.find_window()
            wanted = (self.screen_w, self.screen_h)
            seen = []

            def placed():
                seen[:] = [self.window_place()]
                return seen[0] if seen[0] and seen[0][2:] == wanted else None
            try:
                self.place = wait_for(placed, WINDOW_TIMEOUT)
            except AssertionError:
                raise AssertionError("the window is not %dx%d but at %s" % (wanted + (seen[0],)))
        return self.place[:2]

    def focus(self):
        """Gives the window the keyboard, as a click on it would: openbox gives a new window
        the focus only when nothing else has it."""
        if self.window is None:
            self.find_window()
        if self.session.x_tool("xdotool", "getwindowfocus").strip() != self.window:
            self.session.x_tool("xdotool", "windowactivate", "--sync", self.window)

    def key(self, name):
        self.focus()
        super().key(name)

    # Allegro's DirectInput devices take input only while the window is in the foreground.
    def press(self, button=1, **options):
        self.focus()
        super().press(button, **options)

    def release(self, button=1, **options):
        self.focus()
        super().release(button, **options)

    # Wine shows what a window draws through GDI (as Allegro's window does whenever it does not
    # take itself for the foreground one) when the window's thread next wakes for a message,
    # which Allegro's waits for without end: the window is sent a message it ignores first.
    def grab(self, x, y, w, h):
        self.server.nudge(self.window or self.find_window())
        return super().grab(x, y, w, h)

    def grab_raw(self, x, y, w, h):
        self.server.nudge(self.window or self.find_window())
        return super().grab_raw(x, y, w, h)

    def close_button(self):
        """The window manager's close request, as its close button sends it."""
        self.session.x_tool("wmctrl", "-i", "-c", self.window or self.find_window())

    def move_to(self, x, y):
        """Moves the window's frame to (x, y) of the X screen."""
        self.session.x_tool("xdotool", "windowmove", "--sync", self.window or self.find_window(),
                            x, y)
        self.place = None

    def beside(self, index):
        """Moves the window of the index-th copy in the test to a half of the screen of its own:
        Allegro puts every copy's window in the middle of the desktop."""
        self.session.x_tool("xdotool", "windowmove", "--sync", self.window or self.find_window(),
                            index * SCREEN_W // 2, 0)
        self.place = None

    def dismiss_message_box(self):
        """Enter on the message box the program shows, once it has the focus."""
        def box():
            found = self.session.x_tool("xdotool", "search", "--all", "--onlyvisible", "--pid",
                                        self.process.pid, "--name", "^Mines$").split()
            return found[0] if found else None
        # The box bears the program's title; no game window is open beside it.
        window = wait_for(box, WINDOW_TIMEOUT, "the message box's window")
        # A key sent while the box is still being made is lost: sent again until it closes.
        for _ in range(MOVE_ATTEMPTS):
            self.session.x_tool("xdotool", "windowactivate", "--sync", window)
            self.session.x_tool("xdotool", "key", "Return")
            try:
                wait_for(lambda: self.ended() or not box(), KEY_ANSWER, "the box closed")
                return
            except AssertionError:
                continue
        raise AssertionError("the message box did not close at Enter")

    def message_boxes(self):
        """The texts of the message boxes shown so far, from Wine's trace of each box it opens,
        written as C strings."""
        texts = []
        for line in self.stderr().splitlines():
            if ":msgbox:MSGBOX_OnInit " in line and 'L"' in line:
                texts.append(line.split('L"', 1)[1].rsplit('"', 1)[0])
        return texts


class StartedGame:
    """The game started by another Windows program (a shortcut's launcher), known by its
    process id: its window, and the keyboard given to it."""

    def __init__(self, session, pid):
        self.session = session
        self.window = wait_for(lambda: (session.x_tool(
            "xdotool", "search", "--all", "--onlyvisible", "--pid", pid, "--name",
            "^Mines$").split() or [None])[0], WINDOW_TIMEOUT, "the game's window")

    def window_size(self):
        info = self.session.x_tool("xwininfo", "-id", self.window)
        sizes = [int(line.split(":")[1]) for line in info.splitlines()
                 if line.strip().startswith(("Width:", "Height:"))]
        return tuple(sizes)

    def wait_window_size(self, size):
        """Waits until the window has `size`: a game that asks for the full screen and falls back
        to a window shows its window at another size first."""
        shown = [None]

        def sized():
            shown[0] = self.window_size()
            return shown[0] == size
        try:
            wait_for(sized, START_TIMEOUT, "the window's size")
        except AssertionError:
            raise AssertionError("the game's window stayed %s where %s was due" % (shown[0], size))

    def end_with_escape(self):
        """ESC until the game has ended: a key sent as the window takes the focus can be lost
        while Allegro takes the keyboard again."""
        for _ in range(MOVE_ATTEMPTS):
            self.session.x_tool("xdotool", "windowactivate", "--sync", self.window)
            self.session.x_tool("xdotool", "key", "Escape")
            try:
                wait_for(lambda: not self.session.processes("mines.exe"), KEY_ANSWER * 2)
                return
            except AssertionError:
                continue
        raise AssertionError("the game did not end at ESC")


_session = None


def session():
    """The module's Wine session on a screen of its own size, made on first use."""
    global _session
    if _session is None:
        _session = Session(case.server(SCREEN_W, SCREEN_H))
        atexit.register(_session.stop)
    return _session


class OnWine:
    """Mixed in ahead of a GameTest: the games it starts are the Windows program under Wine,
    unpacked from the zip a player downloads; its boards come from the Windows C library's
    generator."""

    def setUp(self):
        model.c_generator = model.msvcrt_numbers
        super().setUp()

    def start(self, **options):
        options.setdefault("workdir", self.workdir)
        wine = session()
        game = WindowsGame(wine.server, wine, **options)
        self.games.append(game)
        return game
