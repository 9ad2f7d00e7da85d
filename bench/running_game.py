"""Benchmarks of the running game on a virtual X server, beside a program that only starts Allegro,
sets the mode and sleeps: processor time and each thread's wake-ups while idle at each resolution,
and peak memory, of both programs on the game's manager of Allegro's X handlers and on Allegro's
own; time to the first frame; the delay from a button press or release over a cell to the cell's
new look on the screen and from a change of the calendar second to the clock's new value on the
screen, before (the game on Allegro's manager) and after (on ours); then the press of a short
click on a menu row to its command on the screen beside that of a click on a cell, with no load
and beside as many busy processes as the machine has processors; last, the Windows build's idle
game beside its own sleeper under Wine.
Usage: running_game.py PATHS.json (written by CMake into BUILD/bench)."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The end-to-end rig, beside the tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from rig import model, polling, program, wine, xlib, xserver
from rig.paths import Paths, take_table
from test_menu import GAME_MENU, MENU_BODY, ROW_X, TITLE, row_middle

# Each program idles in IDLE_ROUNDS windows, the programs in turn and their order turned round each
# time, so that a load that comes and goes on the machine falls alike on all of them. A thread's
# wake-ups keep within a few per cent from one such window to the next; Wine's services wander more.
IDLE_ROUNDS, IDLE_SECONDS = 2, 5
WINE_IDLE_SECONDS = 15
WARM_UP_SECONDS = 1.0
# Targets of the idle game on our manager: its processor time against Allegro's own sleeper's, and
# its wake-ups a second in all.
IDLE_SHARE_TARGET = 0.35
IDLE_WAKE_UPS_TARGET = 200
# The idle game under Wine against the Windows sleeper.
IDLE_TARGET = 1.3
# The idle programs, side by side at each mode: a label, its key in the paths, whether it is the
# game (the sleeper otherwise).
IDLE_PROGRAMS = (("game, our manager", "program", True),
                 ("game, Allegro's manager", "mines_stock_events", True),
                 ("sleeper, Allegro's manager", "sleeper", False),
                 ("sleeper, our manager", "sleeper_events", False))
EXPERT_CFG = "30\n16\n99\n3\n"  # columns, rows, mines, level: the 30x16 field
WHITE = (255, 255, 255)  # the sleeper's first frame
FIRST_FRAME_STARTS = 5
PRESSES_PER_MODE = 24  # of each program
CLOCK_SECONDS = 8
PINNED_TIME = 1000000007  # any calendar second: it fixes the board of the latency runs
TICK_MS = 30
CLICK_HOLDS_MS = (10, 40)
CLICKS_PER_HOLD = 10  # of each kind, a row and a cell in turn
ROW_ABOVE_CLICK_MS = 15  # target: the row's median at most this far above the cell's
SHOWN_POLL = 0.001  # seconds between two looks at the screen while timing
LOAD_WARM_UP = 1.0  # seconds for the busy processes to take the processors
BUSY_LOOP = "while True: pass"
TIMES_DIALOG = "best_times_dialog"
ACCEPT_IN_DIALOG = (223, 129)  # the best-times dialog's accept button, from its corner
# Wine starts its services beside the first program of a prefix, and they settle a while after.
WINE_WARM_UP_SECONDS = 3.0
WINE_SLEEPER = "sleeper.exe"

def load_paths(paths_file):
    """The paths CMake wrote, handed to the rig too."""
    with open(paths_file) as f:
        paths = json.load(f)
    take_table(paths)
    Paths.wine, Paths.windows_build, Paths.wine_clock = (
        paths.get(name) for name in ("wine", "windows_build", "wine_clock"))
    return paths


class Run:
    """A program started in a temporary current directory of its own."""

    def __init__(self, server, **options):
        self.workdir = tempfile.mkdtemp(prefix="mines-bench-")
        self.game = program.Game(server, self.workdir, **options)

    def __enter__(self):
        return self.game

    def __exit__(self, *exc):
        self.game.close()
        shutil.rmtree(self.workdir, ignore_errors=True)


def run_seconds(pid, tid):
    """Processor time so far of one thread: the scheduler's own count to the microsecond where
    the kernel shows it (/proc/PID/task/TID/sched), else user and system ticks."""
    try:
        with open("/proc/%d/task/%d/sched" % (pid, tid)) as f:
            for line in f:
                if line.startswith("se.sum_exec_runtime"):
                    return float(line.split(":")[1]) / 1000
    except FileNotFoundError:
        pass
    return program.cpu_seconds(pid, tid)


def switches(pid, tid):
    """Context switches so far of one thread, voluntary and not: each a wake-up of the thread."""
    total = 0
    with open("/proc/%d/task/%d/status" % (pid, tid)) as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                total += int(line.split()[1])
    return total


def threads_now(pid):
    """Each thread of the process so far, by thread id: its name, processor seconds and context
    switches."""
    threads = {}
    for tid in sorted(int(t) for t in os.listdir("/proc/%d/task" % pid)):
        try:
            with open("/proc/%d/task/%d/comm" % (pid, tid)) as f:
                name = f.read().rstrip("\n")
            threads[tid] = (name, run_seconds(pid, tid), switches(pid, tid))
        except (FileNotFoundError, ProcessLookupError):
            continue  # ended meanwhile
    return threads


def thread_labels(names):
    """Each thread's name, and where another thread of the process bears the same one (a thread
    that names itself none keeps the program's), its place among the threads, 1 the first."""
    return [name if names.count(name) == 1 else "%s:%d" % (name, place + 1)
            for place, name in enumerate(names)]


def idle_window(server, pid):
    """What the process spends over IDLE_SECONDS of wall time: the wall time, the X server's
    processor seconds, and per thread by thread id its label, processor seconds and context
    switches."""
    time.sleep(WARM_UP_SECONDS)
    before = threads_now(pid)
    x_server = program.cpu_seconds(server.process.pid)
    start = time.monotonic()
    time.sleep(IDLE_SECONDS)
    after = threads_now(pid)
    wall = time.monotonic() - start
    tids = sorted(after)
    threads = []
    for tid, label in zip(tids, thread_labels([after[tid][0] for tid in tids])):
        _, seconds, switched = after[tid]
        _, seconds_was, switched_was = before.get(tid, (None, 0.0, 0))
        threads.append((label, seconds - seconds_was, switched - switched_was))
    return {"wall": wall, "x_server": program.cpu_seconds(server.process.pid) - x_server,
            "threads": threads}


def idle_figures(windows):
    """Over the windows of one program together: its processor time as a share of a core, the X
    server's, wake-ups a second in all, and per thread its label, share and wake-ups a second."""
    wall = sum(window["wall"] for window in windows)
    threads = {}  # by label, in the order of the first window
    for window in windows:
        for label, seconds, switched in window["threads"]:
            was_seconds, was_switched = threads.get(label, (0.0, 0))
            threads[label] = (was_seconds + seconds, was_switched + switched)
    shares = [(label, seconds / wall, switched / wall)
              for label, (seconds, switched) in threads.items()]
    return {"share": sum(t[1] for t in shares), "wake_ups": sum(t[2] for t in shares),
            "x_server": sum(window["x_server"] for window in windows) / wall, "threads": shares}


def group_seconds(groups):
    """Processor time so far of each group of process ids, those already ended left out."""
    totals = []
    for pids in groups:
        total = 0.0
        for pid in pids:
            try:
                total += program.cpu_seconds(pid)
            except FileNotFoundError:
                continue
        totals.append(total)
    return totals


def prefix_processes(session, executable):
    """The ids of the processes of the session's prefix that run `executable`."""
    return session.pids(lambda _, runs: runs == os.path.realpath(executable))


def wine_idle_share(run):
    """Shares of WINE_IDLE_SECONDS of wall time under Wine: the program's wine64 process, the
    wineserver, the prefix's other Wine processes (its services and desktop), and the X server."""
    session = run.session
    time.sleep(WINE_WARM_UP_SECONDS)
    others = [pid for pid in prefix_processes(session, Paths.wine) if pid != run.process.pid]
    groups = [[run.process.pid], prefix_processes(session, wine.wine_program("wineserver64")),
              others, [run.server.process.pid]]
    before = group_seconds(groups)
    start = time.monotonic()
    time.sleep(WINE_IDLE_SECONDS)
    wall = time.monotonic() - start
    return [(after - was) / wall for after, was in zip(group_seconds(groups), before)]


class WindowsSleeper(wine.WindowsGame):
    """The Windows sleeper, beside mines.exe so that it reads the same allegro.cfg; its window
    bears its own name."""

    def find_window(self):
        def shown():
            found = self.session.x_tool("xdotool", "search", "--all", "--onlyvisible", "--pid",
                                        self.process.pid, "--name", "^sleeper$").split()
            return found[0] if found else None
        self.window = polling.wait_for(shown, wine.WINDOW_TIMEOUT, "the sleeper's window")
        return self.window


class WineRun(Run):
    """A Windows program of the session, in a temporary current directory of its own."""

    def __init__(self, session, kind=wine.WindowsGame, **options):
        self.workdir = tempfile.mkdtemp(prefix="mines-bench-")
        self.game = kind(session.server, session, workdir=self.workdir, **options)


def wine_idle(session, sleeper, w, h):
    """Idle shares under Wine of the game showing the 30x16 field, pointer parked in its
    corner, and of the sleeper, both in the mode given."""
    with WineRun(session, cfg=mode_cfg(w, h, EXPERT_CFG)) as game:
        game.screen_w, game.screen_h = w, h
        game.wait_shows("menu_bar", 0, 0, timeout=polling.START_TIMEOUT)
        game.park(settle=False)
        game_share = wine_idle_share(game)
        game.key("Escape")
        game.wait_exit()
    with WineRun(session, kind=WindowsSleeper, program=sleeper, args=(w, h, 60)) as baseline:
        baseline.screen_w, baseline.screen_h = w, h
        polling.wait_for(lambda: sleeper_shown(session.server, baseline), polling.START_TIMEOUT,
                         "the sleeper")
        baseline.park(settle=False)
        sleeper_share = wine_idle_share(baseline)
        baseline.kill()
    return game_share, sleeper_share


def print_wine_idle():
    """The Windows build's idle game against its sleeper under Wine, on an X server of the
    Wine rig's size with its window manager. A program's cost there is its wine64 process and
    the wineserver's share, which every call into Wine's server makes work for."""
    if not Paths.wine:
        print("The Windows program's idle under Wine needs the Windows build and wine64 "
              "(make bench configures the build with -DMINES_WINDOWS_BUILD=)")
        return
    server = xserver.XServer(wine.SCREEN_W, wine.SCREEN_H)
    session = None
    try:
        session = wine.Session(server)
        sleeper = os.path.join(os.path.dirname(session.program), WINE_SLEEPER)
        shutil.copy(os.path.join(Paths.windows_build, WINE_SLEEPER), sleeper)
        print("Windows program under Wine (%dx%d screen, openbox, Allegro's DirectX window): idle "
              "with the 30x16 field shown, processor time over %d s as a share of wall time"
              % (server.width, server.height, WINE_IDLE_SECONDS))
        print("(a program's cost: its wine64 process and the wineserver; target: game <= %.2f x "
              "sleeper; load average %s)" %
              (IDLE_TARGET, " ".join("%.2f" % v for v in os.getloadavg())))
        print("  mode        game (wine64, wineserver)    sleeper (wine64, wineserver)    ratio"
              "   X server with game, sleeper   other Wine processes")
        for w, h in model.MODES:
            game, baseline = wine_idle(session, sleeper, w, h)
            game_cost, sleeper_cost = game[0] + game[1], baseline[0] + baseline[1]
            ratio = game_cost / sleeper_cost if sleeper_cost > 0 else None
            print("  %4dx%-4d   %6.3f (%6.3f, %6.3f)      %6.3f (%6.3f, %6.3f)         %s   "
                  "%6.3f, %6.3f                %6.3f, %6.3f%s" %
                  (w, h, game_cost, game[0], game[1], sleeper_cost, baseline[0], baseline[1],
                   "    -" if ratio is None else "%5.2f" % ratio, game[3], baseline[3], game[2],
                   baseline[2], "" if ratio is None or ratio <= IDLE_TARGET
                   else "   (over the target)"))
    finally:
        if session:
            session.stop()
        server.stop()


def mode_cfg(w, h, field=""):
    return "%-4d\n%-4d\n" % (w, h) + field


def idle_and_memory(server, path, is_game, w, h):
    """An idle window and the peak memory in kB of the game showing the 30x16 field, or of the
    sleeper, in the mode given, pointer parked outside the field."""
    if is_game:
        with Run(server, program=path, cfg=mode_cfg(w, h, EXPERT_CFG), preload=False) as game:
            game.screen_w, game.screen_h = w, h
            game.wait_shows("menu_bar", 0, 0, timeout=polling.START_TIMEOUT)
            game.park(settle=False)
            window = idle_window(server, game.process.pid)
            peak = program.status_kb(game.process.pid, "VmHWM")
            game.key("Escape")
            game.wait_exit()
        return window, peak
    with Run(server, program=path, preload=False, args=(w, h, 60)) as baseline:
        baseline.screen_w, baseline.screen_h = w, h
        polling.wait_for(lambda: sleeper_shown(server, baseline), polling.START_TIMEOUT, "the sleeper")
        baseline.park(settle=False)
        window = idle_window(server, baseline.process.pid)
        peak = program.status_kb(baseline.process.pid, "VmHWM")
        baseline.kill()
    return window, peak


def sleeper_shown(server, run):
    ox, oy = run.origin()
    return server.grab(ox, oy, 1, 1)[0][0] == WHITE


def first_frames(server, sleeper):
    """Milliseconds from the start of the process until its first frame is on the X screen: the
    game's menu bar, the sleeper's white screen."""
    times = {"game": [], "sleeper": []}
    for _ in range(FIRST_FRAME_STARTS):
        with Run(server, preload=False) as game:
            polling.wait_for(lambda: game.shows("menu_bar", 0, 0), polling.START_TIMEOUT, "the first frame")
            times["game"].append((time.monotonic() - game.started) * 1000)
            game.key("Escape")
            game.wait_exit()
        with Run(server, program=sleeper, preload=False, args=(*model.FIRST_MODE, 60)) as baseline:
            polling.wait_for(lambda: sleeper_shown(server, baseline), polling.START_TIMEOUT,
                         "the sleeper's frame")
            times["sleeper"].append((time.monotonic() - baseline.started) * 1000)
            baseline.kill()
    return times


def tick_phases(count):
    """Seconds to wait before each of `count` inputs. A wait for the screen ends just after a frame
    reached it, and the game shows a frame a tick: an input sent at once would meet every tick at
    the same point. These spread the inputs evenly over the tick, as a player's would be."""
    return [(place + 0.5) * TICK_MS / count / 1000 for place in range(count)]


def latency_for_mode(server, path, w, h):
    """Press-to-pressed and release-to-opened delays in ms over numbered cells of a known board
    in the game at `path`, then with the clock started by those releases, second-to-clock delays
    in ms: the calendar second moved on, until the clock shows one more. Each input comes at its
    own point of the tick."""
    cols, rows, mines = model.LEVELS[1]
    board = model.known_board(PINNED_TIME, cols, rows, mines)
    targets = [(c, r) for r in range(rows) for c in range(cols) if 1 <= board[c][r] <= 8]
    pressed, released, counted = [], [], []
    buttons = xlib.Input(server)  # sent at once, for timing
    folder = tempfile.mkdtemp(prefix="mines-time-")
    try:
        calendar = program.TimeFile(folder, PINNED_TIME)
        with Run(server, program=path, cfg=mode_cfg(w, h), time_file=calendar) as game:
            game.screen_w, game.screen_h = w, h
            game.wait_ready()
            phases = tick_phases(PRESSES_PER_MODE)
            for place, (c, r) in enumerate(targets[:PRESSES_PER_MODE]):
                game.move(*model.cell_pointer(c, r))
                polling.wait_for(lambda: game.shows_cell("cell_covered", c, r), what="a covered cell")
                time.sleep(phases[place])
                start = time.perf_counter()
                buttons.button(1, True)
                pressed.append(shown_after(start, lambda: game.shows_cell("cell_open", c, r),
                                           "the pressed cell"))
                time.sleep(phases[-1 - place])
                start = time.perf_counter()
                buttons.button(1, False)
                opened = model.NUMBER_PICTURES[board[c][r]]
                released.append(shown_after(start, lambda: game.shows_cell(opened, c, r),
                                            "the opened cell"))
            game.park(settle=False)
            x = model.clock_x(cols)
            game.wait_number(0, x)
            for shown, phase in enumerate(tick_phases(CLOCK_SECONDS), 1):
                time.sleep(phase)
                start = time.perf_counter()
                calendar.advance()
                counted.append(shown_after(start, lambda: game.shows_number(shown, x),
                                           "the clock at %d" % shown))
            game.key("Escape")
            game.wait_exit()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return pressed, released, counted


def shown_after(start, condition, what):
    """Milliseconds from `start` (a perf_counter reading) until condition() holds."""
    deadline = time.monotonic() + polling.CONDITION_TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for %s" % what)
        time.sleep(SHOWN_POLL)
    return (time.perf_counter() - start) * 1000


def short_click(buttons, hold_ms):
    """A left press, held `hold_ms`; returns the press's perf_counter reading."""
    start = time.perf_counter()
    buttons.button(1, True)
    time.sleep(hold_ms / 1000)
    buttons.button(1, False)
    return start


def click_latencies(server, hold_ms):
    """Press-to-screen delays in ms of short clicks held `hold_ms`, a row and a cell in turn: on
    the "Best times..." row of the open game menu until its dialog shows, and on a numbered cell
    of the 30x16 field until the cell shows opened."""
    cols, rows, mines = model.LEVELS[3]
    board = model.known_board(PINNED_TIME, cols, rows, mines)
    cells = [(c, r) for r in range(rows) for c in range(cols) if 1 <= board[c][r] <= 8]
    buttons = xlib.Input(server)
    folder = tempfile.mkdtemp(prefix="mines-time-")
    row_times, cell_times = [], []
    try:
        calendar = program.TimeFile(folder, PINNED_TIME)
        with Run(server, cfg=mode_cfg(*model.FIRST_MODE, EXPERT_CFG), time_file=calendar) as game:
            game.wait_ready()
            dialog_x, dialog_y = model.dialog_origin("times", game.screen_w, game.screen_h)
            dialog_shown = lambda: game.shows(TIMES_DIALOG, dialog_x, dialog_y, part=(0, 0, 40, 5))
            for c, r in cells[:CLICKS_PER_HOLD]:
                game.move(*TITLE)
                game.press(1, until=lambda: game.shows(GAME_MENU, 0, 0, part=MENU_BODY,
                                                       masked=True), what="the game menu")
                game.release(1)
                game.move(ROW_X, row_middle("best times"))
                game.sync()
                start = short_click(buttons, hold_ms)
                row_times.append(shown_after(start, dialog_shown, "the best-times dialog"))
                game.move(dialog_x + ACCEPT_IN_DIALOG[0], dialog_y + ACCEPT_IN_DIALOG[1])
                game.press(1)
                game.release(1, until=lambda: not dialog_shown(), what="the dialog closed")

                game.move(*model.cell_pointer(c, r))
                game.sync()
                start = short_click(buttons, hold_ms)
                opened = model.NUMBER_PICTURES[board[c][r]]
                cell_times.append(shown_after(start, lambda: game.shows_cell(opened, c, r),
                                              "the opened cell"))
            game.key("Escape")
            game.wait_exit()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return row_times, cell_times


class BusyProcesses:
    """As many processes spinning as the machine has processors, for as long as the block."""

    def __enter__(self):
        self.processes = [subprocess.Popen([sys.executable, "-c", BUSY_LOOP])
                          for _ in range(os.cpu_count() or 1)]
        time.sleep(LOAD_WARM_UP)
        return len(self.processes)

    def __exit__(self, *exc):
        for process in self.processes:
            process.kill()
            process.wait()


def print_click_latencies(server, load):
    for hold_ms in CLICK_HOLDS_MS:
        row_times, cell_times = click_latencies(server, hold_ms)
        above = statistics.median(row_times) - statistics.median(cell_times)
        print("  %-17s held %2d ms   row %s ms   cell %s ms   row - cell %+5.1f ms%s" %
              (load, hold_ms, figures(row_times), figures(cell_times), above,
               "" if above <= ROW_ABOVE_CLICK_MS else "   (over the target)"))


def figures(values):
    return "median %5.1f  max %5.1f" % (statistics.median(values), max(values))


def against(value, target, form):
    """A figure beside its upper bound, marked when it is over."""
    return form % value + (" (<= %s)" % target if value <= target else " (> %s: MISSED)" % target)


def print_idle(server, paths):
    """The idle programs side by side at each mode; returns each mode's peak memory in kB by
    program."""
    print("Idle with the 30x16 field shown (the sleeper: its white screen) and the pointer parked, "
          "over %d windows of %d s each, in turn: processor time as a share of a core; wake-ups a "
          "second, voluntary and involuntary context switches from /proc" %
          (IDLE_ROUNDS, IDLE_SECONDS))
    print("(targets of the game on our manager: processor time <= %.2f x Allegro's sleeper's, "
          "wake-ups <= %d a second in all; load average %s)" %
          (IDLE_SHARE_TARGET, IDLE_WAKE_UPS_TARGET,
           " ".join("%.2f" % v for v in os.getloadavg())))
    print("(threads by thread id; one named as another of its process is told by its place, "
          "1 the main thread)")
    print("  mode       program                     processor  x sleeper              X server  "
          "wake-ups/s               by thread: wake-ups/s (processor)")
    peaks = []
    for w, h in model.MODES:
        windows = {label: [] for label, _, _ in IDLE_PROGRAMS}
        peak = {label: 0 for label, _, _ in IDLE_PROGRAMS}
        for turn in range(IDLE_ROUNDS):
            for label, key, is_game in IDLE_PROGRAMS[::1 if turn % 2 == 0 else -1]:
                window, kb = idle_and_memory(server, paths[key], is_game, w, h)
                windows[label].append(window)
                peak[label] = max(peak[label], kb)
        runs = {label: idle_figures(windows[label]) for label in windows}
        peaks.append((w, h, peak))
        baseline = runs[IDLE_PROGRAMS[2][0]]["share"]
        for place, (label, _, _) in enumerate(IDLE_PROGRAMS):
            run = runs[label]
            ratio = run["share"] / baseline if baseline > 0 else None
            wake_ups = "%6.1f" % run["wake_ups"]
            if ratio is None:
                ratio_text = "    -"
            elif place == 0:
                ratio_text = against(ratio, IDLE_SHARE_TARGET, "%5.2f")
            else:
                ratio_text = "%5.2f" % ratio
            if place == 0:
                wake_ups = against(run["wake_ups"], IDLE_WAKE_UPS_TARGET, "%6.1f")
            print("  %-9s  %-26s  %7.4f    %-21s  %7.4f   %-23s  %s" %
                  ("%dx%d" % (w, h) if place == 0 else "", label, run["share"], ratio_text,
                   run["x_server"], wake_ups,
                   ", ".join("%s %.1f (%.4f)" % (name, woken, share)
                             for name, share, woken in run["threads"])))
    return peaks


def print_latencies(server, paths):
    """A cell's press and release and the clock's second, before (the game on Allegro's manager)
    and after (on ours), at each mode."""
    print("Button over a covered cell to its new look on the screen, and a new calendar second "
          "to the clock's, before (the game on Allegro's manager) and after (on ours), %d presses "
          "each (targets: <= %d ms; after's medians of press and release no slower than "
          "before's)" % (PRESSES_PER_MODE, 2 * TICK_MS))
    for w, h in model.MODES:
        before = latency_for_mode(server, paths["mines_stock_events"], w, h)
        after = latency_for_mode(server, paths["program"], w, h)
        for name, (pressed, released, counted) in (("before", before), ("after", after)):
            print("  %-9s  %-6s  press -> pressed  %s ms   release -> opened  %s ms   "
                  "second -> clock  %s ms" % ("%dx%d" % (w, h) if name == "before" else "", name,
                                              figures(pressed), figures(released),
                                              figures(counted)))
        gained = [statistics.median(a) - statistics.median(b) for a, b in zip(after, before)]
        print("             after - before, medians: press %s, release %s, clock %+.1f ms" %
              (against(gained[0], 0, "%+.1f ms"), against(gained[1], 0, "%+.1f ms"), gained[2]))


def main():
    paths = load_paths(sys.argv[1])
    server = xserver.XServer()
    try:
        print("Running game under Xvfb (%dx%d screen, X11 fullscreen driver, 8 bits)" %
              (server.width, server.height))
        peaks = print_idle(server, paths)
        print("Peak resident memory, VmHWM (target: game <= 32 MB)")
        for w, h, peak in peaks:
            print("  %4dx%-4d   %s" % (w, h, "   ".join(
                "%s %5.1f MB" % (label, peak[label] / 1024) for label, _, _ in IDLE_PROGRAMS)))

        times = first_frames(server, paths["sleeper"])
        print("Start to first frame on the screen over %d starts, 800x600 (target <= 200 ms)" %
              FIRST_FRAME_STARTS)
        print("  game     %s ms" % figures(times["game"]))
        print("  sleeper  %s ms" % figures(times["sleeper"]))

        print_latencies(server, paths)

        print("A click's press to its result on the screen, 800x600: the \"Best times...\" row "
              "to its dialog, a cell to its number (target: row median <= cell median + %d ms; "
              "%d clicks each)" % (ROW_ABOVE_CLICK_MS, CLICKS_PER_HOLD))
        print_click_latencies(server, "no load")
        with BusyProcesses() as busy:
            print_click_latencies(server, "%d busy processes" % busy)
    finally:
        server.stop()
    print_wine_idle()


if __name__ == "__main__":
    main()
