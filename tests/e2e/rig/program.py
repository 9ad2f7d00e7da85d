"""One run of the program on an X server: its environment with the shim preloaded, its
current directory and files, its input in game coordinates, and what the X server shows; and
what /proc tells of a running process."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from rig import bmp, model, pictures
from rig.paths import Paths
from rig.polling import (CONDITION_TIMEOUT, EXIT_TIMEOUT, KEY_ANSWER, KEY_RETRY, MOVE_ATTEMPTS,
                         POINTER_SETTLE, POLL, START_TIMEOUT, wait_for)

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "AddressSanitizer:DEADLYSIGNAL")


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

    pointer_settle = POINTER_SETTLE  # seconds after a mode set when Allegro may undo a move

    def __init__(self, server, workdir, program=None, cfg=None, shim=None, display=True,
                 time_file=None, preload=True, args=(), search_path=(), user=None,
                 message_box=True, shim_library=None):
        self.server = server
        self.workdir = workdir
        self.program = program or Paths.program
        self.screen_w, self.screen_h = model.FIRST_MODE
        self.mode_switched = False
        self.target = None
        if cfg is not None:
            with open(os.path.join(workdir, "game.cfg"), "w") as f:
                f.write(cfg)
        self.private = tempfile.mkdtemp(prefix="mines-run-")
        bin_dir = os.path.join(self.private, "bin")
        os.mkdir(bin_dir)
        # Without `message_box` no xmessage can be run at all: the search path is ours alone.
        if message_box:
            fake = os.path.join(bin_dir, "xmessage")
            with open(fake, "w") as f:
                f.write(FAKE_XMESSAGE)
            os.chmod(fake, 0o755)
        self.log_path = os.path.join(self.private, "log")
        if user is not None:
            # Another user runs the stand-in and writes the log too.
            os.chmod(self.private, 0o755)
            open(self.log_path, "a").close()
            os.chown(self.log_path, user, user)

        env = dict(os.environ)
        for name in list(env):
            if name.startswith("MINES_SHIM_") or name in ("LD_PRELOAD", "DISPLAY"):
                del env[name]
        system_path = [env.get("PATH", "")] if message_box else []
        env["PATH"] = os.pathsep.join([bin_dir, *search_path, *system_path])
        env["MINES_SHIM_LOG"] = self.log_path
        if display:
            env["DISPLAY"] = server.display
        shim = dict(shim or {})
        if time_file:
            shim["MINES_SHIM_TIME_FILE"] = time_file.path
        env.update(shim)
        if preload:
            # `shim_library`: a copy of the shim, for a user who cannot reach the build's.
            libraries = [shim_library or Paths.shim]
            if Paths.sanitizer_runtime:
                libraries.insert(0, Paths.sanitizer_runtime)
            env["LD_PRELOAD"] = ":".join(libraries)
        self.environment(env)

        self.stdout_file = open(os.path.join(self.private, "stdout"), "w+")
        self.stderr_file = open(os.path.join(self.private, "stderr"), "w+")
        self.started = time.monotonic()
        self.mode_set_at = self.started  # the start sets a mode; so does every switch
        # `user` runs the program as that user id, with the group of the same number.
        as_user = {} if user is None else {"user": user, "group": user, "extra_groups": []}
        self.process = subprocess.Popen(self.command([str(a) for a in args]), cwd=workdir,
                                        env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.stdout_file, stderr=self.stderr_file,
                                        **as_user)

    def command(self, args):
        """The command line that runs the program."""
        return [self.program] + args

    def environment(self, env):
        """Changes the program's environment where another way of running it needs to."""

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

    def processes_left(self):
        """The ids of the running processes of this run: the program and whatever it started,
        which all carry the log's path in their environment."""
        mark = ("MINES_SHIM_LOG=" + self.log_path).encode()
        found = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if mark in f.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                continue
        return found

    def backtraces(self):
        """Where every thread of the running program stands, as gdb tells it."""
        gdb = shutil.which("gdb")
        if not gdb:
            return "(no gdb to tell)"
        trace = subprocess.run([gdb, "-p", str(self.process.pid), "-batch", "-ex",
                                "thread apply all bt"], capture_output=True, text=True, timeout=120,
                               stdin=subprocess.DEVNULL)
        return trace.stdout + trace.stderr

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
        move is confirmed once the game has run past it, and made again if it was undone. Soon
        after a mode set, a move is done once the game draws its pointer there; where that cannot
        be told (the pointer's look is there already, or too little of it would show), the rig
        waits until Allegro cannot undo the move."""
        ox, oy = self.origin()
        self.target = (ox + x, oy + y)
        settled_at = self.mode_set_at + self.pointer_settle
        if (time.monotonic() < settled_at and self._pointer_can_be_seen() and
                not self.shows_pointer_at_target()):
            while time.monotonic() < settled_at:
                if self.server.pointer() != self.target:
                    # Allegro may move it away at once while it follows its own reckoning.
                    self.server.warp(*self.target, confirm=False)
                # Allegro's own warp at the end of its reckoning goes where it draws the pointer.
                elif self.shows_pointer_at_target():
                    return
                time.sleep(POLL)
        settling = settled_at - time.monotonic()
        if settling > 0:
            time.sleep(settling)
        self._confirm_pointer()

    def _pointer_pixels_in_mode(self):
        """The pointer's drawn pixels with the hot spot on the target, in screen coordinates,
        where they fall inside the mode: the game draws nothing beyond it."""
        ox, oy = self.origin()
        tx, ty = self.target
        return [(tx + dx, ty + dy, value) for dx, dy, value in pictures.pointer_pixels()
                if ox <= tx + dx < ox + self.screen_w and oy <= ty + dy < oy + self.screen_h]

    def _pointer_can_be_seen(self):
        return {value for _, _, value in self._pointer_pixels_in_mode()} == {1, 2}

    def shows_pointer_at_target(self):
        """Whether the X screen shows the game's pointer with its hot spot on the target: its
        white pixels all of one colour, its black ones of another, darker one."""
        pixels = self._pointer_pixels_in_mode()
        left = min(x for x, _, _ in pixels)
        top = min(y for _, y, _ in pixels)
        w = max(x for x, _, _ in pixels) - left + 1
        h = max(y for _, y, _ in pixels) - top + 1
        rows = self.grab(left, top, w, h)
        colours = {1: set(), 2: set()}
        for x, y, value in pixels:
            colours[value].add(rows[y - top][x - left])
        if len(colours[1]) != 1 or len(colours[2]) != 1:
            return False
        (white,), (black,) = colours[1], colours[2]
        return sum(white) > sum(black)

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
        self.mode_set_at = time.monotonic()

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

    # How often type_into sends a key that no dialog took, and how long it waits for each.
    key_attempts = 3
    key_answer = KEY_ANSWER

    def type_into(self, text, x, y, w, h):
        """Types `text` into a dialog that prints it in the rectangle at (x, y), one key at a time,
        each awaited on the screen. The dialog and the frame pump read the one key buffer, so a
        key that the pump took first is typed again."""
        ox, oy = self.origin()
        area = (ox + x, oy + y, w, h)
        for letter in text:
            before = self.grab(*area)
            for _ in range(self.key_attempts):
                self.key(letter)
                try:
                    wait_for(lambda: self.grab(*area) != before, timeout=self.key_answer)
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
                return bmp.parse_bmp(f.read())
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
        """Waits until the program answers C with a screenshot: its loops and keyboard run, and its
        first mode is set."""
        shot = self.screenshot(timeout=START_TIMEOUT)
        self.mode_set_at = time.monotonic()
        return shot

    # --- what the X server shows

    def grab(self, x, y, w, h):
        """The X screen's pixels in the rectangle, as rows of (r, g, b)."""
        return self.server.grab(x, y, w, h)

    def grab_raw(self, x, y, w, h):
        """The X screen's pixels in the rectangle as X keeps them, with the length of a row."""
        return self.server.grab_raw(x, y, w, h)

    def shows(self, name, x, y, part=None, masked=False):
        """Whether the X screen shows picture `name` of game.dat drawn at game position (x, y),
        or the `part` of it given, as for pictures.expected_pixels."""
        pixels = pictures.expected_pixels(name, part, masked)
        left = min(p[0] for p in pixels)
        top = min(p[1] for p in pixels)
        w = max(p[0] for p in pixels) - left + 1
        h = max(p[1] for p in pixels) - top + 1
        ox, oy = self.origin()
        rows = self.grab(ox + x + left, oy + y + top, w, h)
        palette = pictures.shown_palette()
        return all(rows[dy - top][dx - left] == palette[i] for dx, dy, i in pixels)

    def shows_lit_row(self, row):
        """Whether the game menu's row is shown lit, judged right of where the rig points at it:
        every panel pixel of the drop-down there shows the lit colour."""
        _, top, _, bottom = model.GAME_MENU_ROWS[row]
        ox, oy = self.origin()
        picture = pictures.picture("game_menu")
        lit = pictures.shown_palette()[model.MENU_LIT]
        grabbed = self.grab(ox + 60, oy + top, 27, bottom - top + 1)
        return all(grabbed[y - top][x - 60] == lit
                   for y in range(top, bottom + 1) for x in range(60, 87)
                   if picture.index(x, y) == model.MENU_PANEL)

    def shows_notice(self):
        """Whether the notice of a failed save shows: its ink in the foot of the mode, where
        its last line stands and no dialog reaches."""
        ox, oy = self.origin()
        top = self.screen_h - model.NOTICE_FOOT
        raw, _ = self.grab_raw(ox, oy + top, self.screen_w, model.NOTICE_FOOT)
        r, g, b = pictures.shown_palette()[model.NOTICE_INK]
        pixel = bytes((b, g, r))
        found = raw.find(pixel)
        while found >= 0 and found % 4 != 0:
            found = raw.find(pixel, found + 1)
        return found >= 0

    def shows_cell(self, name, c, r):
        """Whether cell (c, r) shows picture `name`, while the pointer may point at the cell."""
        return self.shows(name, *model.cell_position(c, r), part=model.CELL_IN_VIEW)

    def shows_number(self, value, x, y=model.LED_Y):
        """Whether the LED display at (x, y) shows `value`."""
        return all(self.shows(name, x + model.LED_DIGIT_W * i, y)
                   for i, name in enumerate(model.led_pictures(value)))

    def wait_number(self, value, x, y=model.LED_Y, timeout=CONDITION_TIMEOUT):
        wait_for(lambda: self.shows_number(value, x, y), timeout,
                 "the LED display at (%d, %d) to show %d" % (x, y, value))

    def wait_shows(self, name, x, y, part=None, masked=False, timeout=CONDITION_TIMEOUT):
        wait_for(lambda: self.shows(name, x, y, part, masked), timeout,
                 "%s to show at (%d, %d)" % (name, x, y))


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


def cpu_seconds(pid, thread=None):
    """User and system processor time so far of a process, or of one of its threads, from
    /proc/PID/stat or /proc/PID/task/TID/stat."""
    path = "/proc/%d/stat" % pid if thread is None else "/proc/%d/task/%d/stat" % (pid, thread)
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def thread_names(pid):
    """The names of a process's threads, as /proc/PID/task/TID/comm gives them."""
    names = []
    for thread in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, thread)) as f:
                names.append(f.read().rstrip("\n"))
        except FileNotFoundError:
            continue  # ended meanwhile
    return names


def status_kb(pid, field):
    """A field of /proc/PID/status in kB, such as VmHWM."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def bytes_read(pid):
    """What a process has read so far, from files, pipes and sockets alike (rchar in
    /proc/PID/io)."""
    with open("/proc/%d/io" % pid) as f:
        for line in f:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    raise KeyError("rchar")
