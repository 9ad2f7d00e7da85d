"""The end-to-end rig: the real program on a virtual X server, driven by real X events.

A test module runs one X server (Xvfb) for all its tests; each test starts the program in a
temporary current directory, moves the pointer (XWarpPointer through ctypes), clicks and types
with xdotool, presses C for screen.bmp and compares regions of it, by palette index, with the
pictures of game.dat. Conditions are awaited by polling the X server's root window (XGetImage
through ctypes) or the files the program writes; where the game shows nothing, a round trip of
C keys tells that it has taken every event sent before.

Every test module ends with `rig.main()`, which takes the paths CMake passes on the command line.
"""

import argparse
import ctypes
import ctypes.util
import functools
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

SCREEN_W, SCREEN_H = 1024, 768  # the X screen: room for the largest mode, all modes centred on it
START_TIMEOUT = 15.0  # seconds for the program to answer its first key (sanitizer builds are slow)
EXIT_TIMEOUT = 10.0
CONDITION_TIMEOUT = 5.0
KEY_RETRY = 0.5  # seconds without an answer after which a key counts as lost
MOVE_ATTEMPTS = 3
KEY_ANSWER = 2.0  # seconds for a typed key to show in a dialog before it counts as lost
POLL = 0.005

OBJECT_COUNT = 47
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "AddressSanitizer:DEADLYSIGNAL")


class Paths:
    """What CMake passes: the program, game.dat, the shim and the extraction tool."""
    program = game_dat = shim = extract = xvfb = xdotool = None
    sanitizer_runtime = None  # preloaded ahead of the shim in the sanitizer build


def main():
    parser = argparse.ArgumentParser()
    for name in ("program", "game-dat", "shim", "extract", "xvfb", "xdotool"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--sanitizer-runtime")
    args, rest = parser.parse_known_args()
    for key, value in vars(args).items():
        setattr(Paths, key, value)
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)


def wait_for(condition, timeout=CONDITION_TIMEOUT, what="condition"):
    """Polls condition() until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(POLL)


# ---------------------------------------------------------------------------------------------
# 8-bit BMP files: screen.bmp and the extracted pictures

class Picture:
    """An 8-bit palettised picture: rows top-down, one palette index per pixel."""

    def __init__(self, width, height, pixels, palette):
        self.width, self.height = width, height
        self.pixels = pixels  # bytes, width * height, top row first
        self.palette = palette  # list of (r, g, b)

    def index(self, x, y):
        return self.pixels[y * self.width + x]

    def region(self, x, y, w, h):
        """The indices of a rectangle, row by row; outside the picture counts as None."""
        out = []
        for row in range(y, y + h):
            for col in range(x, x + w):
                inside = 0 <= col < self.width and 0 <= row < self.height
                out.append(self.pixels[row * self.width + col] if inside else None)
        return out


def parse_bmp(data):
    """Parses an uncompressed 8-bit BMP; raises ValueError on anything else or a cut file."""
    if len(data) < 54 or data[:2] != b"BM":
        raise ValueError("not a BMP file")
    file_size, offset = struct.unpack_from("<I4xI", data, 2)
    (header_size, width, height, planes, bits, compression, _, _, _, colours_used,
     _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    if bits != 8 or compression != 0 or planes != 1:
        raise ValueError("not an uncompressed 8-bit BMP (bits %d, compression %d)" %
                         (bits, compression))
    if len(data) < file_size:
        raise ValueError("BMP cut short: %d of %d bytes" % (len(data), file_size))
    colours = colours_used or 256
    table = 14 + header_size
    palette = []
    for i in range(colours):
        b, g, r = data[table + 4 * i:table + 4 * i + 3]
        palette.append((r, g, b))
    top_down = height < 0
    height = abs(height)
    stride = (width + 3) & ~3
    if offset + stride * height > len(data):
        raise ValueError("BMP pixel data cut short")
    rows = []
    for r in range(height):
        start = offset + r * stride
        rows.append(data[start:start + width])
    if not top_down:
        rows.reverse()
    return Picture(width, height, b"".join(rows), palette)


def read_bmp(path):
    with open(path, "rb") as f:
        return parse_bmp(f.read())


_pictures = None


def pictures():
    """The pictures of game.dat by object index, extracted once per test process."""
    global _pictures
    if _pictures is None:
        folder = tempfile.mkdtemp(prefix="mines-pictures-")
        try:
            run = subprocess.run([Paths.extract, Paths.game_dat, folder], capture_output=True,
                                 text=True, timeout=60, env=tool_environment())
            if run.returncode != 0:
                raise RuntimeError("dat_extract failed: %s" % run.stderr)
            _pictures = {}
            for name in os.listdir(folder):
                _pictures[int(name.split(".")[0])] = read_bmp(os.path.join(folder, name))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    return _pictures


def game_palette():
    """The 256 colours of object 31, as every extracted picture carries them."""
    return pictures()[0].palette


@functools.lru_cache(maxsize=None)
def expected_pixels(index, part=None, masked=False):
    """The pixels of picture `index` as (dx, dy, palette index): only those of `part`, a
    rectangle (px, py, w, h) of the picture, when given; without colour 0 when `masked`, as
    masked_blit leaves those pixels alone."""
    picture = pictures()[index]
    px, py, w, h = part or (0, 0, picture.width, picture.height)
    return tuple((dx, dy, picture.index(dx, dy))
                 for dy in range(py, py + h) for dx in range(px, px + w)
                 if not (masked and picture.index(dx, dy) == 0))


def mismatches(shot, index, x, y, part=None, masked=False):
    """The pixels of the screenshot where picture `index`, drawn at (x, y), is not shown:
    (dx, dy, found, wanted) for each."""
    wrong = []
    for dx, dy, wanted in expected_pixels(index, part, masked):
        inside = 0 <= x + dx < shot.width and 0 <= y + dy < shot.height
        found = shot.index(x + dx, y + dy) if inside else None
        if found != wanted:
            wrong.append((dx, dy, found, wanted))
    return wrong


_shown_palette = None


def shown_palette():
    """The 24-bit colours the X server shows for the palette: Allegro keeps 6 bits of each
    component (a BMP file holds them times four) and widens them by repeating the top bits."""
    global _shown_palette
    if _shown_palette is None:
        _shown_palette = [tuple(((v >> 2) << 2) | (v >> 6) for v in rgb) for rgb in game_palette()]
    return _shown_palette


def cpu_seconds(pid):
    """User and system processor time of a process so far, from /proc/PID/stat."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def status_kb(pid, field):
    """A field of /proc/PID/status in kB, such as VmHWM."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def tool_environment():
    """The environment for the rig's own Allegro tool: nothing preloaded."""
    env = dict(os.environ)
    env.pop("LD_PRELOAD", None)
    return env


# ---------------------------------------------------------------------------------------------
# The board the game makes for a pinned calendar time

MINE = 9
NEIGHBOURS = [(-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0)]
NUMBER_OBJECTS = {0: 5, 1: 32, 2: 45, 3: 44, 4: 13, 5: 11, 6: 38, 7: 37, 8: 10}
LEVELS = {1: (8, 8, 10), 2: (16, 16, 40), 3: (30, 16, 99)}  # level: cols, rows, mines

_libc = ctypes.CDLL(ctypes.util.find_library("c"))
_libc.srand.argtypes = [ctypes.c_uint]


def known_board(seed, cols, rows, mines):
    """board[column][row] as the game places it: glibc's srand(seed), then a column and a row
    from rand() per attempt until `mines` distinct cells hold a mine; the others hold counts."""
    _libc.srand(seed)
    board = [[0] * rows for _ in range(cols)]
    placed = 0
    while placed < mines:
        c = _libc.rand() % cols
        r = _libc.rand() % rows
        if board[c][r] != MINE:
            board[c][r] = MINE
            placed += 1
    for c in range(cols):
        for r in range(rows):
            if board[c][r] != MINE:
                board[c][r] = sum(1 for dc, dr in NEIGHBOURS
                                  if 0 <= c + dc < cols and 0 <= r + dr < rows
                                  and board[c + dc][r + dr] == MINE)
    return board


FACE_Y = 19
LED_Y = 24
LED_DIGIT_W = 15
LED_BLANK = 26
LED_ZERO = 16


def window_right(cols):
    return cols * 20 + 10


def window_bottom(rows):
    return rows * 20 + 55


def face_x(cols):
    return window_right(cols) // 2 - 15


def clock_x(cols):
    return window_right(cols) - 50


def led_objects(value):
    """The three digit pictures of an LED display showing 0..999: leading zeros blank."""
    hundreds = LED_ZERO + value // 100 if value > 99 else LED_BLANK
    tens = LED_ZERO + value // 10 % 10 if value > 9 else LED_BLANK
    return [hundreds, tens, LED_ZERO + value % 10]


def cell_position(c, r):
    """Top-left corner of cell (c, r) in the window."""
    return 5 + 20 * c, 51 + 20 * r


# Pointing at the last pixel of a cell's hit area, one pixel right of and below its picture,
# leaves all of the picture in view but its bottom-right pixel: the pointer's tip is drawn one
# pixel up and left of the pointer position, the rest of it right and down.
CELL_IN_VIEW = (0, 0, 19, 19)


def cell_pointer(c, r):
    """Where to point at cell (c, r) without hiding it."""
    x, y = cell_position(c, r)
    return x + 20, y + 20


# ---------------------------------------------------------------------------------------------
# The X server

class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


def _xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11"))
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XGetImage.restype = ctypes.POINTER(_XImage)
    lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.XFree.argtypes = [ctypes.c_void_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                 ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_int,
                                 ctypes.c_int]
    lib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [
        ctypes.POINTER(ctypes.c_ulong)] * 2 + [ctypes.POINTER(ctypes.c_int)] * 4 + [
        ctypes.POINTER(ctypes.c_uint)]
    lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    lib.XGetWMProtocols.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                    ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                    ctypes.POINTER(ctypes.c_int)]
    return lib


class XServer:
    """An Xvfb on a display number of its own choosing (-displayfd), with a client connection."""

    def __init__(self, width=SCREEN_W, height=SCREEN_H):
        self.width, self.height = width, height
        self.log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            [Paths.xvfb, "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                self.process.kill()
                self.log.seek(0)
                raise RuntimeError("Xvfb did not start: %s" %
                                   self.log.read().decode(errors="replace"))
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.x = _xlib()
        self.connection = self.x.XOpenDisplay(self.display.encode())
        if not self.connection:
            self.stop()
            raise RuntimeError("cannot connect to " + self.display)
        self.root = self.x.XDefaultRootWindow(self.connection)
        self.xtest = None

    def stop(self):
        if getattr(self, "connection", None):
            self.x.XCloseDisplay(self.connection)
            self.connection = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def grab_raw(self, x, y, w, h):
        """The root window's pixels in the rectangle as X keeps them (blue, green, red, pad),
        with the length of a row in bytes."""
        image = self.x.XGetImage(self.connection, self.root, x, y, w, h, _ALL_PLANES, _ZPIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise RuntimeError("unexpected X pixel format: %d bits" % im.bits_per_pixel)
            return ctypes.string_at(im.data, im.bytes_per_line * im.height), im.bytes_per_line
        finally:
            self.x.XFree(image)

    def grab(self, x, y, w, h):
        """The root window's pixels in the rectangle, as rows of (r, g, b)."""
        raw, stride = self.grab_raw(x, y, w, h)
        rows = []
        for r in range(h):
            line = raw[r * stride:r * stride + 4 * w]
            rows.append([(line[4 * i + 2], line[4 * i + 1], line[4 * i]) for i in range(w)])
        return rows

    def pointer(self):
        """Where the X pointer is on the screen."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy = (ctypes.c_int() for _ in range(4))
        mask = ctypes.c_uint()
        self.x.XQueryPointer(self.connection, self.root, ctypes.byref(root), ctypes.byref(child),
                             ctypes.byref(x), ctypes.byref(y), ctypes.byref(wx), ctypes.byref(wy),
                             ctypes.byref(mask))
        return x.value, y.value

    def warp(self, x, y):
        """Moves the pointer to (x, y) of the screen and waits until the server has done it."""
        self.x.XWarpPointer(self.connection, 0, self.root, 0, 0, 0, 0, x, y)
        self.x.XSync(self.connection, 0)
        wait_for(lambda: self.pointer() == (x, y), what="the pointer at (%d, %d)" % (x, y))

    def fake_button(self, button, down):
        """A button event through the XTEST extension, sent at once (for timing)."""
        if self.xtest is None:
            self.xtest = ctypes.CDLL(ctypes.util.find_library("Xtst"))
            self.xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                                        ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeButtonEvent(self.connection, button, 1 if down else 0, 0)
        self.x.XFlush(self.connection)

    def xdotool(self, *args):
        subprocess.run([Paths.xdotool] + [str(a) for a in args], check=True, timeout=10,
                       env=dict(os.environ, DISPLAY=self.display))

    def top_windows(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        self.x.XQueryTree(self.connection, self.root, ctypes.byref(root), ctypes.byref(parent),
                          ctypes.byref(children), ctypes.byref(count))
        try:
            return [children[i] for i in range(count.value)]
        finally:
            if children:
                self.x.XFree(children)

    def delete_window_requests(self):
        """Sends WM_DELETE_WINDOW, as a window manager's close button does, to every top-level
        window that asks for it; returns how many windows took part in that protocol."""
        protocols = self.x.XInternAtom(self.connection, b"WM_PROTOCOLS", 0)
        delete = self.x.XInternAtom(self.connection, b"WM_DELETE_WINDOW", 0)
        asked = 0
        for window in self.top_windows():
            atoms = ctypes.POINTER(ctypes.c_ulong)()
            count = ctypes.c_int()
            if not self.x.XGetWMProtocols(self.connection, window, ctypes.byref(atoms),
                                          ctypes.byref(count)):
                continue
            wanted = delete in [atoms[i] for i in range(count.value)]
            self.x.XFree(atoms)
            if not wanted:
                continue
            event = _ClientMessage(type=_CLIENT_MESSAGE, window=window, message_type=protocols,
                                   format=32)
            event.data[0] = delete
            event.data[1] = _CURRENT_TIME
            self.x.XSendEvent(self.connection, window, 0, 0, ctypes.byref(event))
            asked += 1
        self.x.XSync(self.connection, 0)
        return asked


_CLIENT_MESSAGE = 33
_CURRENT_TIME = 0


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


# ---------------------------------------------------------------------------------------------
# The program

FAKE_XMESSAGE = """#!/bin/sh
# Stands in for xmessage: the message goes to standard output and to the rig's log, no window.
printf 'xmessage'; printf '\\036%s' "$@"; printf '\\037\\n'
if [ -n "$MINES_SHIM_LOG" ]; then
  { printf 'xmessage'; printf '\\036%s' "$@"; printf '\\037\\n'; } >> "$MINES_SHIM_LOG"
fi
exit 0
"""


def xmessages(text):
    """The messages shown through the stand-in xmessage, in order (its last argument)."""
    found = []
    for chunk in text.split("xmessage\036")[1:]:
        arguments = chunk.split("\037\n")[0].split("\036")
        found.append(arguments[-1])
    return found


class Game:
    """One run of the program. Game coordinates are translated to the X screen, where the mode
    in force is centred."""

    def __init__(self, server, workdir, program=None, cfg=None, shim=None, display=True,
                 time_file=None, preload=True, args=()):
        self.server = server
        self.workdir = workdir
        self.program = program or Paths.program
        self.screen_w, self.screen_h = 800, 600
        self.mode_switched = False
        self.target = None
        if cfg is not None:
            with open(os.path.join(workdir, "game.cfg"), "w") as f:
                f.write(cfg)
        self.private = tempfile.mkdtemp(prefix="mines-run-")
        bin_dir = os.path.join(self.private, "bin")
        os.mkdir(bin_dir)
        fake = os.path.join(bin_dir, "xmessage")
        with open(fake, "w") as f:
            f.write(FAKE_XMESSAGE)
        os.chmod(fake, 0o755)
        self.log_path = os.path.join(self.private, "log")

        env = dict(os.environ)
        for name in list(env):
            if name.startswith("MINES_SHIM_") or name in ("LD_PRELOAD", "DISPLAY"):
                del env[name]
        env["PATH"] = bin_dir + os.pathsep + env.get("PATH", "")
        env["MINES_SHIM_LOG"] = self.log_path
        if display:
            env["DISPLAY"] = server.display
        shim = dict(shim or {})
        if time_file:
            shim["MINES_SHIM_TIME_FILE"] = time_file.path
        env.update(shim)
        if preload:
            libraries = [Paths.shim]
            if Paths.sanitizer_runtime:
                libraries.insert(0, Paths.sanitizer_runtime)
            env["LD_PRELOAD"] = ":".join(libraries)

        self.stdout_file = open(os.path.join(self.private, "stdout"), "w+")
        self.stderr_file = open(os.path.join(self.private, "stderr"), "w+")
        self.started = time.monotonic()
        self.process = subprocess.Popen([self.program] + [str(a) for a in args], cwd=workdir,
                                        env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.stdout_file, stderr=self.stderr_file)

    # --- life cycle

    def running(self):
        return self.process.poll() is None

    def ended(self):
        return not self.running()

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError("the program did not end within %.0f s" % timeout)

    def kill(self):
        if self.running():
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    def close(self):
        self.kill()
        self.stdout_file.close()
        self.stderr_file.close()
        shutil.rmtree(self.private, ignore_errors=True)

    def stdout(self):
        self.stdout_file.seek(0)
        return self.stdout_file.read()

    def stderr(self):
        self.stderr_file.seek(0)
        return self.stderr_file.read()

    def log(self):
        try:
            with open(self.log_path) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def messages(self):
        return xmessages(self.stdout())

    def sanitizer_report(self):
        text = self.stderr()
        return text if any(mark in text for mark in SANITIZER_MARKS) else ""

    # --- coordinates and input

    def origin(self):
        return (self.server.width - self.screen_w) // 2, (self.server.height - self.screen_h) // 2

    def move(self, x, y):
        """Moves the pointer there, through XWarpPointer on the rig's own connection. After a
        mode switch the game now and then puts the X pointer back where it saw it last, right
        after a move it has not taken yet (xdotool's moves were lost the same way); there every
        move is confirmed once the game has run past it, and made again if it was undone."""
        ox, oy = self.origin()
        self.target = (ox + x, oy + y)
        self._confirm_pointer()

    def _confirm_pointer(self):
        for _ in range(MOVE_ATTEMPTS):
            self.server.warp(*self.target)
            if not self.mode_switched:
                return
            self.sync()
            if self.server.pointer() == self.target:
                return
        raise AssertionError("the pointer keeps being moved away from %s" % (self.target,))

    def switched_mode(self, w, h):
        """Tells the rig that the game has set a mode (the same one again after a refusal)."""
        self.screen_w, self.screen_h = w, h
        self.mode_switched = True

    def park(self, settle=True):
        """Moves the pointer to the bottom right corner of the mode, away from the window, and
        unless told otherwise waits until the pointer is drawn there (where C is a letter for a
        dialog, the caller waits for what it expects on the screen instead)."""
        self.move(self.screen_w - 1, self.screen_h - 1)
        if settle:
            self.sync()

    def press(self, button=1, until=None, what="the press to show"):
        """Presses a button and waits until the game shows it has seen it, or, with nothing to
        show, until it has run a pass of its loops since."""
        self.server.xdotool("mousedown", button)
        self._settle(until, what)

    def release(self, button=1, until=None, what="the release to show"):
        """Releases a button where the pointer was put, putting it back first if the game has
        moved it meanwhile (noted on stderr: the game warped the X pointer)."""
        if self.target and self.server.pointer() != self.target:
            sys.stderr.write("note: the pointer was at %s, not %s, before a release; put back\n" %
                             (self.server.pointer(), self.target))
            self._confirm_pointer()
        self.server.xdotool("mouseup", button)
        self._settle(until, what)

    def _settle(self, until, what):
        if until:
            wait_for(until, what=what)
        else:
            self.sync()

    def sync(self):
        """Returns once the game has run its main loop past every X event sent so far. Allegro
        takes the X events in order, so a C answered after them was read after them; three such
        round trips contain a whole pass of the main loop, pointer dispatch included. Only for
        places where C is not a character a dialog would take."""
        for _ in range(3):
            self.screenshot()

    def key(self, name):
        self.server.xdotool("key", name)

    def type_into(self, text, x, y, w, h):
        """Types `text` into a dialog that prints it in the rectangle at (x, y), one key at a time,
        each awaited on the screen. The dialog and the frame pump read the one key buffer, so a
        key that the pump took first is typed again."""
        ox, oy = self.origin()
        area = (ox + x, oy + y, w, h)
        for letter in text:
            before = self.server.grab(*area)
            for _ in range(3):
                self.key(letter)
                try:
                    wait_for(lambda: self.server.grab(*area) != before, timeout=KEY_ANSWER)
                    break
                except AssertionError:
                    continue
            else:
                raise AssertionError("the dialog did not take %r" % letter)

    def hold_key(self, name, until, what="the key to act", attempts=3):
        """Holds a key that the game tests in key[] when it reads a key from the buffer, until
        `until` holds. The frame pump reads the same buffer, so a key it took first is pressed
        again."""
        for attempt in range(attempts):
            self.server.xdotool("keydown", name)
            try:
                wait_for(until, timeout=1.0, what=what)
                return
            except AssertionError:
                if attempt == attempts - 1:
                    raise
            finally:
                self.server.xdotool("keyup", name)

    # --- files the program writes

    def path(self, name):
        return os.path.join(self.workdir, name)

    def complete_screenshot(self):
        try:
            with open(self.path("screen.bmp"), "rb") as f:
                return parse_bmp(f.read())
        except (FileNotFoundError, ValueError):
            return None

    def screenshot(self, timeout=CONDITION_TIMEOUT):
        """Presses C and returns the new screen.bmp once it is completely written. C is pressed
        again while no file comes: a key sent while a mode switch replaces the window is lost."""
        try:
            os.remove(self.path("screen.bmp"))
        except FileNotFoundError:
            pass
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.running():
                raise AssertionError("the program ended with status %s\n%s%s" %
                                     (self.process.returncode, self.stdout(), self.stderr()))
            self.key("c")
            try:
                return wait_for(self.complete_screenshot, KEY_RETRY, "screen.bmp after C")
            except AssertionError:
                continue
        raise AssertionError("no screen.bmp within %.0f s of pressing C" % timeout)

    def wait_ready(self):
        """Waits until the program answers C with a screenshot: its loops and keyboard run."""
        return self.screenshot(timeout=START_TIMEOUT)

    # --- what the X server shows

    def shows(self, index, x, y, part=None, masked=False):
        """Whether the X screen shows picture `index` of game.dat drawn at game position (x, y),
        or the `part` of it given, as for expected_pixels."""
        pixels = expected_pixels(index, part, masked)
        left = min(p[0] for p in pixels)
        top = min(p[1] for p in pixels)
        w = max(p[0] for p in pixels) - left + 1
        h = max(p[1] for p in pixels) - top + 1
        ox, oy = self.origin()
        rows = self.server.grab(ox + x + left, oy + y + top, w, h)
        palette = shown_palette()
        return all(rows[dy - top][dx - left] == palette[i] for dx, dy, i in pixels)

    def shows_cell(self, index, c, r):
        """Whether cell (c, r) shows picture `index`, while the pointer may point at the cell."""
        return self.shows(index, *cell_position(c, r), part=CELL_IN_VIEW)

    def shows_number(self, value, x, y=LED_Y):
        """Whether the LED display at (x, y) shows `value`."""
        return all(self.shows(index, x + LED_DIGIT_W * i, y)
                   for i, index in enumerate(led_objects(value)))

    def wait_number(self, value, x, y=LED_Y, timeout=CONDITION_TIMEOUT):
        wait_for(lambda: self.shows_number(value, x, y), timeout,
                 "the LED display at (%d, %d) to show %d" % (x, y, value))

    def wait_shows(self, index, x, y, part=None, masked=False, timeout=CONDITION_TIMEOUT):
        wait_for(lambda: self.shows(index, x, y, part, masked), timeout,
                 "object %d to show at (%d, %d)" % (index, x, y))


class TimeFile:
    """The calendar time the shim makes time() return; replaced by renaming, so it is seen."""

    def __init__(self, folder, now):
        self.path = os.path.join(folder, "time")
        self.set(now)

    def set(self, now):
        self.now = now
        temporary = self.path + ".new"
        with open(temporary, "w") as f:
            f.write("%d\n" % now)
        os.replace(temporary, self.path)

    def advance(self, seconds=1):
        self.set(self.now + seconds)


# ---------------------------------------------------------------------------------------------
# Test cases

_server = None


def server():
    """The module's X server, started on first use and stopped when the process ends."""
    global _server
    if _server is None:
        _server = XServer()
        import atexit
        atexit.register(_server.stop)
    return _server


class GameTest(unittest.TestCase):
    """A test with a fresh current directory and helpers to run the program there."""

    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="mines-cwd-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        self.games = []

    def tearDown(self):
        for game in self.games:
            game.close()

    def start(self, **options):
        options.setdefault("workdir", self.workdir)
        game = Game(server(), **options)
        self.games.append(game)
        return game

    def finish(self, game, status):
        """Waits for the end and checks the status, without sanitizer report or signal."""
        got = game.wait_exit()
        detail = "\nstdout:\n%s\nstderr:\n%s" % (game.stdout(), game.stderr()[-4000:])
        self.assertGreaterEqual(got, 0, "the program died of signal %d%s" % (-got, detail))
        if game.sanitizer_report():
            self.fail("sanitizer report:\n" + game.sanitizer_report()[-6000:])
        self.assertEqual(got, status, "exit status" + detail)

    def quit(self, game):
        """ESC, and a clean end with status 0."""
        game.key("Escape")
        self.finish(game, 0)

    def assertNumber(self, shot, value, x, y=LED_Y):
        """The LED display at (x, y) of the screenshot shows `value`."""
        digits = [min(range(LED_ZERO, LED_BLANK + 1),
                      key=lambda i: len(mismatches(shot, i, x + LED_DIGIT_W * slot, y)))
                  for slot in range(3)]
        shown = "".join(" " if d == LED_BLANK else str(d - LED_ZERO) for d in digits)
        self.assertEqual(digits, led_objects(value),
                         "the LED display at (%d, %d) reads %r, not %d" % (x, y, shown, value))
        for i, index in enumerate(led_objects(value)):
            self.assertShot(shot, index, x + LED_DIGIT_W * i, y)

    def assertColour(self, shot, x1, y1, x2, y2, colour):
        """Every pixel of the inclusive rectangle holds palette index `colour`."""
        found = set(shot.region(x1, y1, x2 - x1 + 1, y2 - y1 + 1))
        self.assertEqual(found, {colour}, "colours in (%d, %d)-(%d, %d)" % (x1, y1, x2, y2))

    def assertShot(self, shot, index, x, y, part=None, masked=False):
        """Picture `index` of game.dat (or its `part`) at (x, y) of the screenshot, pixel for
        pixel; a failure names the object that fits the place best."""
        wrong = mismatches(shot, index, x, y, part, masked)
        if wrong:
            picture = pictures()[index]
            same_size = [i for i, p in pictures().items()
                         if (p.width, p.height) == (picture.width, picture.height)]
            best = min(same_size, key=lambda i: len(mismatches(shot, i, x, y, part, masked)))
            dx, dy, found, wanted = wrong[0]
            self.fail("object %d at (%d, %d): %d of %d pixels differ (first at +%d,+%d: %s for "
                      "%d); the closest object there is %d" %
                      (index, x, y, len(wrong), len(expected_pixels(index, part, masked)), dx, dy,
                       found, wanted, best))
