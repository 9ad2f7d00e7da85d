"""Benchmarks of the running game on a virtual X server, beside a program that only starts Allegro,
sets the mode and sleeps: processor time while idle at each resolution, time to the first frame,
peak memory, the delay from a button press or release over a cell to the cell's new look on the
screen, and from a change of the calendar second to the clock's new value on the screen; then
the press of a short click on a menu row to its command on the screen beside that of a click on
a cell, with no load and beside as many busy processes as the machine has processors; last, the
Windows build's idle game beside its own sleeper under Wine.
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

IDLE_SECONDS = 15
WARM_UP_SECONDS = 1.0
IDLE_TARGET, IDLE_STRETCH = 1.3, 1.15  # the idle game against the sleeper
EXPERT_CFG = "30\n16\n99\n3\n"  # columns, rows, mines, level: the 30x16 field
WHITE = (255, 255, 255)  # the sleeper's first frame
FIRST_FRAME_STARTS = 5
PRESSES_PER_MODE = 8
CLOCK_SECONDS = 8
MODES = [(640, 480), (800, 600), (1024, 768)]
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


def thread_seconds(pid):
    """Processor time so far of each thread of the process, by thread id."""
    times = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            times[int(tid)] = program.cpu_seconds(pid, int(tid))
        except FileNotFoundError:
            continue
    return times


def idle_share(server, pid):
    """Shares of IDLE_SECONDS of wall time: the process, its main thread, and the X server."""
    time.sleep(WARM_UP_SECONDS)
    own, threads = program.cpu_seconds(pid), thread_seconds(pid)
    x_server = program.cpu_seconds(server.process.pid)
    start = time.monotonic()
    time.sleep(IDLE_SECONDS)
    wall = time.monotonic() - start
    main_thread = thread_seconds(pid).get(pid, 0.0) - threads.get(pid, 0.0)
    return ((program.cpu_seconds(pid) - own) / wall, main_thread / wall,
            (program.cpu_seconds(server.process.pid) - x_server) / wall)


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
    """Shares of IDLE_SECONDS of wall time under Wine: the program's wine64 process, the
    wineserver, the prefix's other Wine processes (its services and desktop), and the X server."""
    session = run.session
    time.sleep(WINE_WARM_UP_SECONDS)
    others = [pid for pid in prefix_processes(session, Paths.wine) if pid != run.process.pid]
    groups = [[run.process.pid], prefix_processes(session, wine.wine_program("wineserver64")),
              others, [run.server.process.pid]]
    before = group_seconds(groups)
    start = time.monotonic()
    time.sleep(IDLE_SECONDS)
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
              % (server.width, server.height, IDLE_SECONDS))
        print("(a program's cost: its wine64 process and the wineserver; target: game <= %.2f x "
              "sleeper; load average %s)" %
              (IDLE_TARGET, " ".join("%.2f" % v for v in os.getloadavg())))
        print("  mode        game (wine64, wineserver)    sleeper (wine64, wineserver)    ratio"
              "   X server with game, sleeper   other Wine processes")
        for w, h in MODES:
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


def idle_and_memory(server, sleeper, w, h):
    """Idle shares and peak memory of the game showing the 30x16 field, pointer parked outside
    it, and of the sleeper, both in the mode given."""
    with Run(server, cfg=mode_cfg(w, h, EXPERT_CFG), preload=False) as game:
        game.screen_w, game.screen_h = w, h
        game.wait_shows("menu_bar", 0, 0, timeout=polling.START_TIMEOUT)
        game.park(settle=False)
        game_share = idle_share(server, game.process.pid)
        game_peak = program.status_kb(game.process.pid, "VmHWM")
        game.key("Escape")
        game.wait_exit()
    with Run(server, program=sleeper, preload=False, args=(w, h, 60)) as baseline:
        baseline.screen_w, baseline.screen_h = w, h
        polling.wait_for(lambda: sleeper_shown(server, baseline), polling.START_TIMEOUT, "the sleeper")
        baseline.park(settle=False)
        baseline_share = idle_share(server, baseline.process.pid)
        baseline_peak = program.status_kb(baseline.process.pid, "VmHWM")
        baseline.kill()
    return game_share, baseline_share, game_peak, baseline_peak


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
        with Run(server, program=sleeper, preload=False, args=(800, 600, 60)) as baseline:
            polling.wait_for(lambda: sleeper_shown(server, baseline), polling.START_TIMEOUT,
                         "the sleeper's frame")
            times["sleeper"].append((time.monotonic() - baseline.started) * 1000)
            baseline.kill()
    return times


def latency_for_mode(server, w, h):
    """Press-to-pressed and release-to-opened delays in ms over numbered cells of a known board,
    then with the clock started by those releases, second-to-clock delays in ms: the calendar
    second moved on, until the clock shows one more."""
    cols, rows, mines = model.LEVELS[1]
    board = model.known_board(PINNED_TIME, cols, rows, mines)
    targets = [(c, r) for r in range(rows) for c in range(cols) if 1 <= board[c][r] <= 8]
    pressed, released, counted = [], [], []
    buttons = xlib.Input(server)  # sent at once, for timing
    folder = tempfile.mkdtemp(prefix="mines-time-")
    try:
        calendar = program.TimeFile(folder, PINNED_TIME)
        with Run(server, cfg=mode_cfg(w, h), time_file=calendar) as game:
            game.screen_w, game.screen_h = w, h
            game.wait_ready()
            for c, r in targets[:PRESSES_PER_MODE]:
                game.move(*model.cell_pointer(c, r))
                polling.wait_for(lambda: game.shows_cell("cell_covered", c, r), what="a covered cell")
                start = time.perf_counter()
                buttons.button(1, True)
                polling.wait_for(lambda: game.shows_cell("cell_open", c, r), what="the pressed cell")
                pressed.append((time.perf_counter() - start) * 1000)
                start = time.perf_counter()
                buttons.button(1, False)
                opened = model.NUMBER_PICTURES[board[c][r]]
                polling.wait_for(lambda: game.shows_cell(opened, c, r), what="the opened cell")
                released.append((time.perf_counter() - start) * 1000)
            game.park(settle=False)
            x = model.clock_x(cols)
            game.wait_number(0, x)
            for shown in range(1, CLOCK_SECONDS + 1):
                start = time.perf_counter()
                calendar.advance()
                polling.wait_for(lambda: game.shows_number(shown, x), what="the clock at %d" % shown)
                counted.append((time.perf_counter() - start) * 1000)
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
        with Run(server, cfg=mode_cfg(800, 600, EXPERT_CFG), time_file=calendar) as game:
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


def main():
    paths = load_paths(sys.argv[1])
    server = xserver.XServer()
    try:
        print("Running game under Xvfb (%dx%d screen, X11 fullscreen driver, 8 bits)" %
              (server.width, server.height))
        print("Idle with the 30x16 field shown, processor time over %d s as a share of wall time"
              % IDLE_SECONDS)
        print("(target: game <= %.2f x sleeper, stretch %.2f; load average %s)" %
              (IDLE_TARGET, IDLE_STRETCH, " ".join("%.2f" % v for v in os.getloadavg())))
        print("  mode        game (main thread, others)   sleeper (main thread, others)   ratio"
              "   X server with game, sleeper")
        peaks = []
        for w, h in MODES:
            game, sleeper, game_peak, sleeper_peak = idle_and_memory(server, paths["sleeper"], w, h)
            peaks.append((w, h, game_peak, sleeper_peak))
            ratio = "%5.2f" % (game[0] / sleeper[0]) if sleeper[0] > 0 else "    -"
            print("  %4dx%-4d   %6.3f (%6.3f, %6.3f)      %6.3f (%6.3f, %6.3f)         %s   "
                  "%6.3f, %6.3f" % (w, h, game[0], game[1], game[0] - game[1], sleeper[0],
                                    sleeper[1], sleeper[0] - sleeper[1], ratio, game[2],
                                    sleeper[2]))

        print("Peak resident memory, VmHWM (target: game <= 32 MB)")
        for w, h, game_peak, sleeper_peak in peaks:
            print("  %4dx%-4d   game %5.1f MB   sleeper %5.1f MB" %
                  (w, h, game_peak / 1024, sleeper_peak / 1024))

        times = first_frames(server, paths["sleeper"])
        print("Start to first frame on the screen over %d starts, 800x600 (target <= 200 ms)" %
              FIRST_FRAME_STARTS)
        print("  game     %s ms" % figures(times["game"]))
        print("  sleeper  %s ms" % figures(times["sleeper"]))

        print("Button over a covered cell to its new look on the screen, and a new calendar "
              "second to the clock's (target <= %d ms)" % (2 * TICK_MS))
        for w, h in MODES:
            pressed, released, counted = latency_for_mode(server, w, h)
            print("  %4dx%-4d press -> pressed  %s ms   release -> opened  %s ms" %
                  (w, h, figures(pressed), figures(released)))
            print("            second -> clock   %s ms" % figures(counted))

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
